#pragma once
#include "reports/common/Listas.h"

#include <QDateTime>

namespace matricial {
class Trabalho;
}

// The new students of a year (text pages) and the enrolment summary per
// class and period (graphic).
namespace novosEResumo {

using listas::Linha;
using listas::Linhas;

// The enrolments of the year whose RGM had none the year before, in RGM
// order; nothing when a query failed.
db::Lido<Linhas> alunosNovos(const QString& unidade, int ano);
void imprimeAlunosNovos(matricial::Trabalho& t, const Linhas& novos, int ano, const QString& escola,
                        const QDateTime& agora = QDateTime::currentDateTime());

// The active enrolments with a series, in the order period, series, class,
// with the columns PERIODOTXT, CLASSE and DESCRICAO added.
db::Lido<Linhas> matriculasDoResumo(const QString& unidade, const QString& ano);
void montaResumo(relatorio::Relatorio& r, const Linhas& matriculas);

}  // namespace novosEResumo
