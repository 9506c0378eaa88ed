#pragma once
#include "reports/delinquency/Inadimplencia.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// The collection letter of a series or a student with the tables of unpaid
// fees, material and reservation parcels of a due-date period.
class TRel_FINA4_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TRel_FINA4_Unit(QWidget* dono = nullptr);

protected:
    void done(int resultado) override;

private:
    void checa();
    void imprime(bool visualizar);

    inadimplencia::Contexto contexto_;
    QComboBox* ANOBOX_ = nullptr;
    QComboBox* serbox_ = nullptr;
    QLineEdit* mkrgm_ = nullptr;
    QDateEdit* DATAINICIAL_ = nullptr;
    QDateEdit* DATAFINAL_ = nullptr;
    QPushButton* PRINT1_ = nullptr;
    QPushButton* PRINT2_ = nullptr;
    inadimplencia::Linhas alunos_, titulos_;
    QString anoDaBusca_;
    QDate fimDaBusca_;
};
