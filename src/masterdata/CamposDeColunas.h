#pragma once
#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace masterdata {

// Boxes bound to columns of one row (the family editors): each box shows its
// column, and the values are read back converted, a date box that does not
// hold a date refusing with a message naming the field.
class CamposDeColunas {
public:
    enum class Tipo { Texto, Data, Inteiro };
    enum class Caixa { Livre, Alta, Baixa };

    // Adds a label and a box (objectName = the column) at the grid position.
    QLineEdit* adiciona(QGridLayout* grade, int linha, int coluna, const QString& rotulo, const QString& nomeDaColuna,
                        int largura, Tipo tipo = Tipo::Texto, Caixa caixa = Caixa::Alta);
    void mostra(const QSqlRecord& registro);
    void limpa();
    std::optional<QList<QPair<QString, QVariant>>> valores() const;

private:
    struct Campo {
        QLineEdit* caixa;
        QString rotulo;
        QString coluna;
        Tipo tipo;
    };
    QList<Campo> campos_;
};

}  // namespace masterdata
