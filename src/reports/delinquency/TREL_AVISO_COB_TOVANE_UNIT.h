#pragma once
#include "reports/delinquency/JanelaDeCarta.h"

class QDateEdit;
class QRadioButton;

// The collection letter in two models: a graphic letter or text pages that
// ask the parents to come to the school's second unit.
class TREL_AVISO_COB_TOVANE_UNIT : public JanelaDeCarta {
    Q_OBJECT
public:
    explicit TREL_AVISO_COB_TOVANE_UNIT(QWidget* dono = nullptr);

private:
    void checa() override;
    void imprime(bool visualizar) override;

    QDateEdit* dtpEmissao_ = nullptr;
    QDateEdit* DTP1_ = nullptr;
    QDateEdit* dtp_ = nullptr;
    QRadioButton* RBP2_ = nullptr;
    QRadioButton* RBP3_ = nullptr;
    QRadioButton* rbp4_ = nullptr;
    QRadioButton* RB1_ = nullptr;
    QRadioButton* RB2_ = nullptr;
    inadimplencia::Linhas matriculas_, titulos_;
};
