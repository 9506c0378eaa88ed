#pragma once
#include "reports/delinquency/JanelaDeCarta.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

// The collection letter with the list of overdue months, on the dot-matrix
// printer (two letters to a page) or as a graphic report.
class TREL_AVISO_COB_PELUD_UNIT : public JanelaDeCarta {
    Q_OBJECT
public:
    explicit TREL_AVISO_COB_PELUD_UNIT(QWidget* dono = nullptr);

private:
    void checa() override;
    void imprime(bool visualizar) override;

    QDateEdit* dtpEmissao_ = nullptr;
    QDateEdit* dtp_ = nullptr;
    QLineEdit* editRGM_ = nullptr;
    QRadioButton* rbp4_ = nullptr;
    QRadioButton* RBP2_ = nullptr;
    QRadioButton* RBP3_ = nullptr;
    QDateEdit* dtpIni_ = nullptr;
    QDateEdit* dtpFin_ = nullptr;
    QCheckBox* ckbMatricial_ = nullptr;
    inadimplencia::Linhas matriculas_, titulos_;
};
