#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>

// The paid titles of a payment list as a ";"-separated file for a
// spreadsheet: "relcarpag.txt" (model 2: "relcarpag2.txt") in the folder,
// written whole or not at all. The payment lists and the split-enrolment
// payments list write it.
namespace billing {

bool exportaPagamentos(const QList<QSqlRecord>& linhas, int modelo, const QString& pasta, QString* erro = nullptr);

}  // namespace billing
