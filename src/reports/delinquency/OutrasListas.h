#pragma once
#include "reports/delinquency/Inadimplencia.h"

#include <QHash>
#include <memory>

namespace matricial {
class Trabalho;
}

// The lists of late payments and of delinquents by due-date range.
namespace inadimplencia {

// Refinanced-debt instalments of the school year paid in the month (of
// whichever calendar year the school year's payments fall in) although due
// in an earlier calendar month: 10/12/2027 paid 05/01/2028 is late.
db::Lido<Linhas> buscaPagosEmAtraso(const QString& unidade, const QString& anoLetivo, int mes);
struct CabecalhoSimples {
    QString anoLetivo, escola;
    QDate hoje;
    QString mes;
};
// The list pages; returns the total paid.
double imprimePagosEmAtraso(matricial::Trabalho& t, const CabecalhoSimples& cabecalho, const Linhas& linhas);

// ---- Delinquents by due-date range.
enum class TipoDaFaixa { Material, Mensalidades, Reserva };
struct BuscaPorFaixa {
    QString unidade, anoLetivo, serie, turma;
    TipoDaFaixa tipo = TipoDaFaixa::Mensalidades;
    QDate inicio, fim;
};
// The enrolments of the year (not transferred) by "year|RGM", and the
// unpaid titles of the kind due in the range.
db::Lido<QHash<QString, Linha>> buscaAlunosDaFaixa(const BuscaPorFaixa& busca);
db::Lido<Linhas> buscaTitulosDaFaixa(const BuscaPorFaixa& busca);
// The two outputs of the titles; each takes the titles over and adds the
// student's columns to them in place (a caller that keeps its titles hands a
// copy, and pays for it). A title of the year whose record was deleted is
// listed under a blank series in the report, and in the dot-matrix list as
// "Matric não localizado : " and its RGM, with no value.
std::unique_ptr<relatorio::Relatorio> relatorioDaFaixa(Linhas titulos, const QHash<QString, Linha>& alunos,
                                                       const CabecalhoSimples& cabecalho, const QImage& logo);
double imprimeFaixa(matricial::Trabalho& t, const CabecalhoSimples& cabecalho, Linhas titulos,
                    const QHash<QString, Linha>& alunos);
// The class letters of XOVDSES, distinct and ordered.
db::Lido<QStringList> turmasCadastradas();

}  // namespace inadimplencia
