#pragma once
#include "events/JanelaDeListagem.h"

#include <QList>
#include <QSqlRecord>

class QCheckBox;
class QDateEdit;
class QLineEdit;

// The twin listings of the refinancing instalments over a date range:
// Tfrm_RelPgtoDiv the instalments paid, Tfrm_InadimDiv the unpaid ones due.
class Tfrm_RelPgtoDiv : public JanelaDeListagem {
    Q_OBJECT
public:
    explicit Tfrm_RelPgtoDiv(QWidget* dono = nullptr) : Tfrm_RelPgtoDiv(dono, false) {}

protected:
    Tfrm_RelPgtoDiv(QWidget* dono, bool inadimplencia);
    int busca() override;
    void imprime(matricial::Trabalho& trabalho) override;

private:
    bool inadimplencia_;
    QDateEdit* dtpIni = nullptr;
    QDateEdit* dtpFin = nullptr;
    QLineEdit* EDresp = nullptr;
    QCheckBox* CHBvenc = nullptr;
    QList<QSqlRecord> linhas_, matriculas_;
};

class Tfrm_InadimDiv : public Tfrm_RelPgtoDiv {
    Q_OBJECT
public:
    explicit Tfrm_InadimDiv(QWidget* dono = nullptr) : Tfrm_RelPgtoDiv(dono, true) {}
};
