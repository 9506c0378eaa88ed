#pragma once
#include "platform/ui/EscolhasDaBusca.h"
#include "reports/common/Listas.h"
#include "reports/finance/ListaDeCheques.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

// "RELAÇÃO DE PAGAMENTOS COM CHEQUE": the titles paid by cheque in a period
// with the cheques of each. Tfrm_lis_cheque_belmoro lists cheques only of the
// selected school year and may keep just the cheques noted with "*".
class Tfrm_lis_cheque : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_lis_cheque(QWidget* dono = nullptr) : Tfrm_lis_cheque(dono, false) {}

    void btBuscarClick();
    void btVisClick();
    void btImpClick();

protected:
    Tfrm_lis_cheque(QWidget* dono, bool belmoro);

private:
    void imprime(bool visualizar);

    bool belmoro_;
    listas::Contexto contexto_;
    QDateEdit* dtpIni = nullptr;
    QDateEdit* dtpFin = nullptr;
    QComboBox* cbSer = nullptr;
    QComboBox* cbTur = nullptr;
    QCheckBox* CBast = nullptr;
    QPushButton* btVis = nullptr;
    QPushButton* btImp = nullptr;
    std::optional<listas::Linhas> linhas_;
    financeiro::FiltroDeCheques busca_;  // what the rows were searched with: the page header says it
    std::optional<financeiro::ChequesDosTitulos> cheques_;  // under the main window's year at the search
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the print reads these
};

class Tfrm_lis_cheque_belmoro : public Tfrm_lis_cheque {
    Q_OBJECT
public:
    explicit Tfrm_lis_cheque_belmoro(QWidget* dono = nullptr) : Tfrm_lis_cheque(dono, true) {}
};
