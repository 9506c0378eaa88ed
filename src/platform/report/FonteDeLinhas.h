#pragma once
#include "platform/report/Relatorio.h"

#include <QList>

class QSqlQuery;
class QSqlRecord;

namespace relatorio {

// The rows of an executed query, each as a map from column name (as the
// database names it) to value; the query is read to its end.
Linhas linhasDaConsulta(QSqlQuery& consulta);
// The same for rows already read.
Linhas linhasDosRegistros(const QList<QSqlRecord>& registros);

}  // namespace relatorio
