#pragma once
#include "reports/delinquency/Inadimplencia.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class QRadioButton;

// The collection letter in two models: a graphic letter or text pages that
// ask the parents to come to the school's second unit.
class TREL_AVISO_COB_TOVANE_UNIT : public QDialog {
    Q_OBJECT
public:
    explicit TREL_AVISO_COB_TOVANE_UNIT(QWidget* dono = nullptr);

protected:
    void done(int resultado) override;

private:
    void checa();
    void imprime(bool visualizar);

    inadimplencia::Contexto contexto_;
    QDateEdit* dtpEmissao_ = nullptr;
    QDateEdit* DTP1_ = nullptr;
    QDateEdit* dtp_ = nullptr;
    QRadioButton* RBP2_ = nullptr;
    QRadioButton* RBP3_ = nullptr;
    QRadioButton* rbp4_ = nullptr;
    QRadioButton* RB1_ = nullptr;
    QRadioButton* RB2_ = nullptr;
    QPushButton* PRINT1_ = nullptr;
    QPushButton* PRINT2_ = nullptr;
    inadimplencia::Linhas matriculas_, titulos_;
};
