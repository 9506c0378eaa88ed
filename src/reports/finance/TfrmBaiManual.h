#pragma once
#include "reports/common/Listas.h"
#include "reports/finance/BaixasENossoNumero.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace matricial {
class Trabalho;
}

// "RELAÇÃO DE BAIXAS MANUAIS": the monthly fees settled by hand in a period,
// by the way they were paid. Tfrm_NossoNum lists the titles due in a period
// with their nosso número.
class TfrmBaiManual : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBaiManual(QWidget* dono = nullptr) : TfrmBaiManual(dono, false) {}
    ~TfrmBaiManual() override;

    void btBuscarClick();
    void btVisClick();
    void btImpClick();

protected:
    TfrmBaiManual(QWidget* dono, bool nossoNumero);

private:
    void imprime(bool visualizar);

    bool nossoNumero_;
    listas::Contexto contexto_;
    QDateEdit* dtpIni = nullptr;
    QDateEdit* dtpFin = nullptr;
    QComboBox* cbSer = nullptr;
    QComboBox* cbTur = nullptr;
    QPushButton* btVis = nullptr;
    QPushButton* btImp = nullptr;
    // The pages the search laid out, its header saying what it searched
    // with; printed or previewed as they stand.
    std::unique_ptr<matricial::Trabalho> impresso_;
};

class Tfrm_NossoNum : public TfrmBaiManual {
    Q_OBJECT
public:
    explicit Tfrm_NossoNum(QWidget* dono = nullptr) : TfrmBaiManual(dono, true) {}
};
