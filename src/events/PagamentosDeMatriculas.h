#pragma once
#include "db/Consulta.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace matricial {
class Trabalho;
}

// The split-enrolment instalments ("F") of the unit paid within a period,
// of any school year, optionally of one series and class.
namespace eventos {

struct FiltroDeMatriculas {
    QString unidade;
    QDate inicio, fim;
    QString serie, turma;  // a class without a series does not filter
};

db::Resultado pagamentosDeMatriculas(const FiltroDeMatriculas& f);

// The unit's enrolment records, where the listing reads each row's series.
db::Resultado matriculasDaUnidade(const QString& unidade);

// The listing with its grand total; the series of each row is the one of
// the student's enrolment in the year of the due date.
void imprimePagamentosDeMatriculas(matricial::Trabalho& t, const QList<QSqlRecord>& linhas,
                                   const QList<QSqlRecord>& matriculas, const FiltroDeMatriculas& f,
                                   const QString& escola, const QDateTime& emissao);

}  // namespace eventos
