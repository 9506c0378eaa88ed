#pragma once
#include "reports/delinquency/Inadimplencia.h"

#include <memory>

// Payments or delinquents of one title kind by series and period.
namespace inadimplencia {

enum class TipoDePagamento { Mensalidade, Reserva, Adiantamento, Matricula, Material };
enum class Ciclo { Nenhum, Fundamental1, Fundamental2, FundamentalGeral, Medio };
struct FiltroPorSerie {
    QString unidade;
    bool porPeriodo = true;
    QDate inicio, fim;
    TipoDePagamento tipo = TipoDePagamento::Mensalidade;
    bool inadimplentes = false;   // else payments
    QDate hoje;
    QString ano;                  // without a period: CARANOLET when a number
    bool porSerie = false;
    QString serie, turma;
    Ciclo ciclo = Ciclo::Nenhum;
    bool porVencimento = false;   // else by RGM
};
db::Lido<Linhas> buscaPorSerie(const FiltroPorSerie& filtro);

struct CabecalhoPorSerie {
    QString escola, ano, periodo, serie;
    QDate hoje;
    QImage logo;
};
std::unique_ptr<relatorio::Relatorio> relatorioDePagamentos(const Linhas& linhas, const CabecalhoPorSerie& c);
std::unique_ptr<relatorio::Relatorio> relatorioDeInadimplentes(const Linhas& linhas, const CabecalhoPorSerie& c);

}  // namespace inadimplencia
