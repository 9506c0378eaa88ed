#pragma once
#include "platform/ui/EscolhasDaBusca.h"
#include "reports/common/Listas.h"
#include "reports/finance/RelacoesDePagamento.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

// "Relação de Mensalidades Atrasados": the titles paid in a period, per
// student, by due date or only the differences, on dot-matrix pages or
// exported to "relcarpag.txt". Tfrm_Pag_qb adds the bank filter and the
// tax-number columns.
class Tfrm_Pag_Pelud : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Pag_Pelud(QWidget* dono = nullptr) : Tfrm_Pag_Pelud(dono, false) {}

    void btBuscarClick();
    void btVisClick();
    void btImpClick();
    void BtarqClick();

protected:
    Tfrm_Pag_Pelud(QWidget* dono, bool comBanco);

private:
    void mostraSaidas(bool sim);
    void imprime(bool visualizar);
    QString banco() const;

    bool comBanco_;
    listas::Contexto contexto_;
    QDateEdit* dtpIni = nullptr;
    QDateEdit* dtpFin = nullptr;
    QComboBox* cbSer = nullptr;
    QComboBox* cbTur = nullptr;
    QComboBox* cbtip = nullptr;
    QRadioButton* ckbDif = nullptr;
    QRadioButton* ckbMes = nullptr;
    QRadioButton* ckbPag = nullptr;
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QRadioButton* rb3 = nullptr;
    QCheckBox* ckbLiq = nullptr;
    QCheckBox* CBarq = nullptr;
    QPushButton* btVis = nullptr;
    QPushButton* btImp = nullptr;
    QPushButton* Btarq = nullptr;
    QLabel* llin = nullptr;
    std::optional<listas::Linhas> linhas_;
    financeiro::FiltroDaRelacao busca_;  // what the rows were searched with: the page header says it
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the print reads these
};

class Tfrm_Pag_qb : public Tfrm_Pag_Pelud {
    Q_OBJECT
public:
    explicit Tfrm_Pag_qb(QWidget* dono = nullptr) : Tfrm_Pag_Pelud(dono, true) {}
};
