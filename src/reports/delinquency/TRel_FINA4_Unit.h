#pragma once
#include "reports/delinquency/JanelaDeCarta.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

// The collection letter of a series or a student with the tables of unpaid
// fees, material and reservation parcels of a due-date period.
class TRel_FINA4_Unit : public JanelaDeCarta {
    Q_OBJECT
public:
    explicit TRel_FINA4_Unit(QWidget* dono = nullptr);

private:
    void checa() override;
    void imprime(bool visualizar) override;

    QComboBox* ANOBOX_ = nullptr;
    QComboBox* serbox_ = nullptr;
    QLineEdit* mkrgm_ = nullptr;
    QDateEdit* DATAINICIAL_ = nullptr;
    QDateEdit* DATAFINAL_ = nullptr;
    inadimplencia::Linhas alunos_, titulos_;
    QString anoDaBusca_;
    QDate fimDaBusca_;
};
