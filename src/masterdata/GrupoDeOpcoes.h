#pragma once
#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

namespace masterdata {

// A titled group of radio items of which one or none is chosen (a stored
// letter that matches no item shows no choice).
class GrupoDeOpcoes : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
public:
    GrupoDeOpcoes(const QString& titulo, const QStringList& itens, int colunas, QWidget* pai = nullptr);
    int itemIndex() const;
    void setItemIndex(int indice);  // -1: no choice
    int quantidade() const { return static_cast<int>(botoes_.size()); }
    QRadioButton* botao(int indice) const { return botoes_.value(indice); }

signals:
    void clicado(int indice);

private:
    QButtonGroup* grupo_;
    QList<QRadioButton*> botoes_;
};

}  // namespace masterdata
