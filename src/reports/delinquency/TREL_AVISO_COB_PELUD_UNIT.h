#pragma once
#include "reports/delinquency/Inadimplencia.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The collection letter with the list of overdue months, on the dot-matrix
// printer (two letters to a page) or as a graphic report.
class TREL_AVISO_COB_PELUD_UNIT : public QDialog {
    Q_OBJECT
public:
    explicit TREL_AVISO_COB_PELUD_UNIT(QWidget* dono = nullptr);

protected:
    void done(int resultado) override;

private:
    void checa();
    void imprime(bool visualizar);

    inadimplencia::Contexto contexto_;
    QDateEdit* dtpEmissao_ = nullptr;
    QDateEdit* dtp_ = nullptr;
    QLineEdit* editRGM_ = nullptr;
    QRadioButton* rbp4_ = nullptr;
    QRadioButton* RBP2_ = nullptr;
    QRadioButton* RBP3_ = nullptr;
    QDateEdit* dtpIni_ = nullptr;
    QDateEdit* dtpFin_ = nullptr;
    QCheckBox* ckbMatricial_ = nullptr;
    QPushButton* PRINT1_ = nullptr;
    QPushButton* PRINT2_ = nullptr;
    inadimplencia::Linhas matriculas_, titulos_;
};
