#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Resumo Financeiro Reservas": the students of the year with their fee,
// discount and net value, or the listing of the titles paid among those due
// in a date range.
class Trel_fina_resumo_res : public QDialog {
    Q_OBJECT
public:
    explicit Trel_fina_resumo_res(QWidget* dono = nullptr);
    ~Trel_fina_resumo_res() override;

    void CHECAClick();
    void PRINT1Click();
    void PRINT2Click();

private:
    void imprime(bool visualizar);

    QString unidade_, ano_, tipo_;
    QLineEdit* DATAINICIAL = nullptr;
    QLineEdit* DATAFINAL = nullptr;
    QComboBox* anobox = nullptr;
    QRadioButton* matricula_ = nullptr;
    QCheckBox* cbm = nullptr;
    QPushButton* PRINT1 = nullptr;
    QPushButton* PRINT2 = nullptr;
    QList<QSqlRecord> alunos_, titulos_;
};
