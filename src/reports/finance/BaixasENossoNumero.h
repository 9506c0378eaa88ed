#pragma once
#include "reports/finance/RelacoesDePagamento.h"

// The monthly fees settled by hand in a period, grouped by the way they were
// paid; and the titles due in a period with their nosso número.
namespace financeiro {

// The titles of the main window's school year, whichever calendar year
// their dates fall in (db/AnoLetivo.h): the period only narrows them.
struct FiltroDoPeriodo : listas::PeriodoETurma {
    QString unidade;
    QString anoLetivo;  // the main window's school year
};

// "Selecione datas apenas entre o mesmo ano." when the dates fall in two years.
QString validaPeriodo(const FiltroDoPeriodo& filtro);

db::Lido<Linhas> buscaBaixasManuais(const FiltroDoPeriodo& filtro);
// The statement of that search as text, its values written in, for the
// clipboard (it is never run from there).
QString textoDaBuscaDeBaixasManuais(const FiltroDoPeriodo& filtro);
CabecalhoDaRelacao cabecalhoDasBaixasManuais();
void imprimeBaixasManuais(matricial::Trabalho& trabalho, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho);

db::Lido<Linhas> buscaNossoNumero(const FiltroDoPeriodo& filtro);
CabecalhoDaRelacao cabecalhoDoNossoNumero();
void imprimeNossoNumero(matricial::Trabalho& trabalho, const Linhas& linhas, const CabecalhoDaRelacao& cabecalho);
// The search and its printout in one pass: each title laid out into the job
// (emptied first) as it is read, none kept; how many were listed.
db::Lido<qsizetype> listaNossoNumero(matricial::Trabalho& trabalho, const FiltroDoPeriodo& filtro,
                                     const CabecalhoDaRelacao& cabecalho);

}  // namespace financeiro
