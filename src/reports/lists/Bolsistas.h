#pragma once
#include "reports/common/Listas.h"

#include <QDateTime>

namespace matricial {
class Trabalho;
}

// The scholarship lists: by discount percentage (with a summary per
// percentage) and by enrolment type (gross, discount and net fee).
namespace bolsistas {

using listas::Linha;
using listas::Linhas;

// ---- by discount percentage ----
struct Filtro {
    QString unidade, ano, serie, turma;
    QString tipo;  // the last ticked of N, B, D, F, S, T, I; empty: every type
};
// The work table in output order: one row per student with a discount
// (SERIE, TURMA, RGM, NOME, DESCONTO, VALOR) and the summary rows with
// SERIE and TURMA "ZZ"; nothing when a query failed.
db::Lido<Linhas> listaDeBolsistas(const Filtro& f);
// The summary lines of the rows with a discount.
QStringList resumoPorPercentual(const Linhas& comDesconto);
// The page header names the series and class boxes' texts when they are not blank.
void montaListaDeBolsistas(relatorio::Relatorio& r, const Linhas& linhas, const QString& ano,
                           const listas::Contexto& contexto, const QString& serie = {}, const QString& turma = {});
void imprimeListaDeBolsistas(matricial::Trabalho& t, const Linhas& linhas, const QString& ano,
                             const QString& captionDaUnidade, const QDate& hoje = QDate::currentDate());

// ---- by enrolment type ----
db::Lido<Linhas> alunosPorTipo(const QString& unidade, const QString& ano, const QString& serie,
                                    const QString& turma);
void imprimeBolsistasPorTipo(matricial::Trabalho& t, const Linhas& alunos, const QStringList& tipos,
                             const QString& ano, const QString& escola,
                             const QDateTime& agora = QDateTime::currentDateTime());

}  // namespace bolsistas
