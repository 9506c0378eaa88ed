#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

// The paid titles of a payment list as a ";"-separated file for a
// spreadsheet: "relcarpag.txt" (model 2: "relcarpag2.txt") in the folder,
// written whole or not at all. The payment lists and the split-enrolment
// payments list write it.
namespace billing {

bool exportaPagamentos(const QList<QSqlRecord>& linhas, int modelo, const QString& pasta, QString* erro = nullptr);

// What the payment files share. A value as they write it: a date
// "dd/mm/yyyy", a decimal with a comma, a null empty.
QString campoDePagamentos(const QVariant& valor);
// The file at caminho, whole or not at all: the heading, then a line of
// ";"-separated fields per row, each line ending in CR LF. False with the
// reason in erro when it could not be created or written.
bool gravaArquivoDePagamentos(const QString& caminho, const QByteArray& cabecalho, const QList<QStringList>& linhas,
                              QString* erro);

}  // namespace billing
