#pragma once
#include "platform/report/Relatorio.h"

class QSqlQuery;

namespace relatorio {

// The rows of an executed query, each as a map from column name (as the
// database names it) to value; the query is read to its end.
Linhas linhasDaConsulta(QSqlQuery& consulta);

}  // namespace relatorio
