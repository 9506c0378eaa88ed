/*
 * Declares the dialog that searches, lists and prints these titles, keeping the last result
 * between the search and the report.
 */
#pragma once
#include "reports/finance/PosicaoPeriodica.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Posição de Pagamentos Periódico": one student's titles over a range of
// school years.
class TfrmPosPagPer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPosPagPer(QWidget* dono = nullptr);

    // Callable by name through Qt's meta-object system; it reads the session's selected student.
    Q_INVOKABLE void CarregaAluno();
    void btPesqClick();
    void BTNPesquisarClick();
    void btImpClick();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QString unidade_;
    QLineEdit* mkrgm = nullptr;
    QLabel* MKNOM = nullptr;
    QLabel* lser = nullptr;
    QLabel* lres = nullptr;
    QLineEdit* eAno1 = nullptr;
    QLineEdit* eAno2 = nullptr;
    QPushButton* BTNPesquisar = nullptr;
    QPushButton* btImp = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    // Emptied at the start of each search; filled only when the query succeeds.
    QList<financeiro::TituloPeriodico> titulos_;
};
