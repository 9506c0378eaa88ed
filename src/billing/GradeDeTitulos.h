#pragma once
#include <QList>
#include <QSqlRecord>
#include <QTableWidget>

// The grid of a student's titles in the title windows: chosen columns with
// their captions, dates and amounts the Brazilian way; the rows read stay
// at hand for the window's current title.
namespace billing {

struct ColunaDeTitulo {
    const char* titulo;
    const char* campo;
};

class GradeDeTitulos : public QTableWidget {
    Q_OBJECT
public:
    GradeDeTitulos(QList<ColunaDeTitulo> colunas, QWidget* pai);

    void mostra(const QList<QSqlRecord>& linhas);
    void limpa() { mostra({}); }
    const QList<QSqlRecord>& linhas() const { return linhas_; }
    // The row of the current line (empty when there is none).
    QSqlRecord atual() const;

private:
    QList<ColunaDeTitulo> colunas_;
    QList<QSqlRecord> linhas_;
};

// "DBGrid1" of the individual generation windows: unit, year, RGM, type,
// parcel, due date, event, discount and amount of the student's titles.
GradeDeTitulos* gradeDosTitulosGerados(QWidget* pai);
// "DBGrid1" of the title maintenance windows: type, due date, payment date,
// title amount, fine and amount paid.
GradeDeTitulos* gradeDaManutencao(QWidget* pai);

// Down arrow moves the focus from a box to the next control, Up arrow to
// the previous one.
void setasAvancam(QWidget* janela);

}  // namespace billing
