#pragma once
#include "db/Consulta.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace matricial {
class Trabalho;
}

// The titles of a school year listed by due date, with the amount to pay
// and the amount paid, a total per due date and, for one month, a total
// for the month.
namespace financeiro {

struct FiltroPorVencimento {
    QString unidade, ano;
    QString mes;           // "01" to "12", or empty for the whole year
    QString serie, turma;  // empty: every series / class
};

// The titles of the filter ordered by due date, series and class; a failed
// result when the query failed or the month does not form a period.
db::Resultado buscaPorVencimento(const FiltroPorVencimento& filtro);

// Prints the rows into an open 66 x 80 job.
void imprimePorVencimento(matricial::Trabalho& trabalho, const QList<QSqlRecord>& linhas, const QString& ano,
                          const QString& escola, bool totalDoMes, const QDateTime& agora);

// The search and its printout in one pass: each title laid out into the job
// (emptied first) as it is read, none kept; the month's total when the
// filter names a month. titulos gets how many were listed.
db::Resultado listaPorVencimento(matricial::Trabalho& trabalho, const FiltroPorVencimento& filtro,
                                 const QString& escola, const QDateTime& agora, qsizetype* titulos);

}  // namespace financeiro
