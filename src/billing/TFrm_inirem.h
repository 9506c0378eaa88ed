#pragma once
#include "billing/ContasDeRemessa.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

// The remittance counter: sets by hand the number of the last remittance of
// the bank account chosen in the grid; the next Bradesco file gets it + 1.
class TFrm_inirem : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_inirem(QWidget* dono = nullptr);

private:
    void carregaContas(int chaveAtual = -1);
    void grava();

    QLineEdit* ectc_ = nullptr;
    QTableWidget* grade_ = nullptr;
    QList<billing::ContaDeRemessa> contas_;
};
