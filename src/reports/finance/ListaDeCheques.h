#pragma once
#include "reports/finance/RelacoesDePagamento.h"

// The titles paid by cheque in a period, student by student, each followed
// by the cheques recorded for it.
namespace financeiro {

struct FiltroDeCheques : listas::PeriodoETurma {
    QString unidade;
    QString anoLetivo;  // the main window's school year
    bool belmoro = false;  // cheques only ("S"), refinanced instalments included
};

// "Selecione datas apenas entre o mesmo ano." for two years (not in Belmoro).
QString validaFiltroDeCheques(const FiltroDeCheques& filtro);
// The school year of the titles the search reads, and of their cheques:
// the main window's, whichever calendar year the payments fall in
// (db/AnoLetivo.h); the period only narrows them.
QString anoDosTitulos(const FiltroDeCheques& filtro);
db::Lido<Linhas> buscaPagamentosComCheque(const FiltroDeCheques& filtro);

// The cheques of the unit and school year, for every title (the cheques of
// a title are filed under the title's unit and school year).
class ChequesDosTitulos {
public:
    static db::Lido<ChequesDosTitulos> carrega(const QString& unidade, const QString& ano);
    // The cheques of a title; with asterisco only those whose note begins with "*".
    Linhas doTitulo(const Linha& titulo, bool asterisco) const;

private:
    QHash<QString, Linhas> cheques_;
};

CabecalhoDaRelacao cabecalhoDosCheques();
void imprimeCheques(matricial::Trabalho& trabalho, const Linhas& titulos, const ChequesDosTitulos& cheques,
                    const CabecalhoDaRelacao& cabecalho, bool asterisco);

}  // namespace financeiro
