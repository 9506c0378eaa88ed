#pragma once
#include "platform/report/Relatorio.h"

#include <QList>

class QSqlQuery;
class QSqlRecord;

namespace relatorio {

// The rows of an executed query, each as a map from column name (as the
// database names it) to value; the query is read to its end.
Linhas linhasDaConsulta(QSqlQuery& consulta);
// The names of a record's columns, in order.
QStringList nomesDasColunas(const QSqlRecord& registro);
// The same in upper case, as the lists look their columns up.
QStringList nomesDasColunasEmMaiusculas(const QSqlRecord& registro);
// The same for rows already read. The rows share their column names; the
// second form releases each record as soon as its row is made, so a long
// result is never held twice.
Linhas linhasDosRegistros(const QList<QSqlRecord>& registros);
Linhas linhasDosRegistros(QList<QSqlRecord>&& registros);

}  // namespace relatorio
