#pragma once
#include <QDate>
#include <QString>

namespace db {

struct OpcoesDaDemo {
    int edicao = 3;                       // UNIESCOLA of both units: the client menu shown
    QDate hoje = QDate::currentDate();    // the demo's dates are placed around this day
};

// Fills an empty, up-to-date database with the demo school: the rows of
// demo/*.sql, whose {ANO}, {ANO_ANTERIOR}, {HOJE}, {INICIO_DO_MES} and
// {EDICAO} take the options' values, and the user "ADMIN" of units 01 and 02
// with every right, whose password is generated here and returned in senha.
bool preencheDemo(QString* senha, QString* erro = nullptr, const OpcoesDaDemo& opcoes = {});

}  // namespace db
