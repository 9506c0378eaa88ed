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

// The listing with its grand total; the series and class of each row are
// those of the instalment's own enrolment (its unit, school year and RGM),
// blank when that record is gone.
void imprimePagamentosDeMatriculas(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const FiltroDeMatriculas& f,
                                   const QString& escola, const QDateTime& emissao);

}  // namespace eventos
