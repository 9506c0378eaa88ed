/*
 * Fills search filters for one unit and school year from a moment of the history; the first two
 * functions hand the filter back for the caller to run, while the last runs its two searches
 * itself and returns their rows.
 */
#include "ListasDoMomento.h"

namespace escolas {

inadimplencia::FiltroDeAtrasados vencidosDoAno(const Momento& m, const QString& unidade, const QString& ano)
{
    inadimplencia::FiltroDeAtrasados f;
    f.unidade = unidade;
    f.inicio = m.desdeSempre();
    f.fim = m.paraSempre();
    f.tiposExcluidos = {QStringLiteral("D")};
    f.vencidoAntesDe = m.hoje;
    f.corte = inadimplencia::Corte::Antes1950;
    f.anoLetivo = ano;
    return f;
}

inadimplencia::FiltroPorSerie porSerieDoAno(const Momento& m, const QString& unidade, const QString& ano, bool inadimplentes)
{
    inadimplencia::FiltroPorSerie f;
    f.unidade = unidade;
    // No period dates are filled in here: the year set next bounds the search.
    f.porPeriodo = false;
    f.ano = ano;
    f.inadimplentes = inadimplentes;
    f.hoje = m.hoje;
    return f;
}

std::optional<FaixaLida> faixaDoAno(const Momento& m, const QString& unidade, const QString& ano, QString* erro)
{
    inadimplencia::BuscaPorFaixa b;
    b.unidade = unidade;
    b.anoLetivo = ano;
    b.inicio = m.desdeSempre();
    b.fim = m.paraSempre();
    auto alunos = inadimplencia::buscaAlunosDaFaixa(b);
    auto titulos = inadimplencia::buscaTitulosDaFaixa(b);
    // Either search failing discards both results; erro is written only on this path and must not
    // be null.
    if (!alunos || !titulos) {
        *erro = db::primeiraFalha(alunos, titulos).texto;
        return std::nullopt;
    }
    return FaixaLida{std::move(*alunos), std::move(*titulos)};
}

}  // namespace escolas
