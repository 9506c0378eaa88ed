#pragma once
#include "reports/delinquency/Inadimplencia.h"

#include <QDialog>
#include <QHash>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The collection letter with the corrected debts, the students of a family
// one after the other, in two text models.
class TREL_AVISO_COB_osko_UNIT : public QDialog {
    Q_OBJECT
public:
    explicit TREL_AVISO_COB_osko_UNIT(QWidget* dono = nullptr);

protected:
    void done(int resultado) override;

private:
    void checa();
    void imprime(bool visualizar);

    inadimplencia::Contexto contexto_;
    QDateEdit* dtpEmissao_ = nullptr;
    QLineEdit* editRGM_ = nullptr;
    QRadioButton* rbp4_ = nullptr;
    QRadioButton* RBP2_ = nullptr;
    QRadioButton* RBP3_ = nullptr;
    QRadioButton* RBP1_ = nullptr;
    QRadioButton* rbm1_ = nullptr;
    QRadioButton* rbm2_ = nullptr;
    QPushButton* PRINT1_ = nullptr;
    QPushButton* PRINT2_ = nullptr;
    QHash<QString, QString> eventos_;
    inadimplencia::Linhas matriculas_, titulos_;
};
