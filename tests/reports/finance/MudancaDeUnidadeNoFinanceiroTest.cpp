#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "reports/finance/Faturamento.h"
#include "reports/finance/ListaParaContabilidade.h"
#include "support/MudancaDeUnidade.h"
#include "support/NaEscolaDasJanelas.h"

#include <gtest/gtest.h>

// A child who changes units, in the finance reports: F1 of the school the
// windows make leaves unit 01's 1S A for unit 02. A payment stays in the
// lists of the unit that received it, and each month of his is in the
// monthly billing of the unit that bills it.
using escola_das_janelas::pagaJaneiroDeF1;
using escola_das_janelas::transfereF1;

namespace {

const QString k01 = QStringLiteral("01"), k02 = QStringLiteral("02");

class MudancaDeUnidadeNoFinanceiro : public NaEscolaDasJanelas {
protected:
    QString f1() const { return escola->rgm.value(QStringLiteral("F1")); }
};

// His January payment, made in unit 01 before he left, is in unit 01's list
// for the accountant.
TEST_F(MudancaDeUnidadeNoFinanceiro, OPagamentoFeitoAntesDaMudancaEstaNaListaDoContador)
{
    const int ano = escola->ano.toInt();
    ASSERT_EQ(pagaJaneiroDeF1(*escola), QString());
    ASSERT_FALSE(transfereF1(*escola, QDate(ano, 3, 15), false).isEmpty());
    for (const bool porPagamento : {true, false}) {
        financeiro::FiltroDaContabilidade f;
        f.unidade = k01;
        f.anoLetivo = escola->ano;
        f.serie = QStringLiteral("1S");
        f.turma = QStringLiteral("A");
        f.mes = 1;
        f.porPagamento = porPagamento;
        const auto lidas = financeiro::buscaContabilidade(f);
        ASSERT_TRUE(lidas);
        QStringList rgms;
        for (const listas::Linha& l : *lidas)
            rgms << listas::texto(l, "CARNUMMAT");
        EXPECT_TRUE(rgms.contains(f1())) << rgms.join(QLatin1Char(' ')).toStdString();
    }
}

// Whether the monthly billing of the parcel of the month shows the child
// of the RGM in the unit, each way it prints a class: the list and the
// graphic report of the regular edition and the Quelm edition's modes
// (class, series, summary). The summary names no one: it counts him when
// its grand count drops by one without his row.
struct SaidaDoFaturamento {
    const char* nome;
    financeiro::ModoDoFaturamento modo;
    bool quelm;
    enum { Lista, Grafico, Resumo } como;
};

int alunosDoResumo(const listas::Linhas& linhas, const financeiro::OpcoesDoFaturamento& o)
{
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::imprimeResumoDoFaturamento(t, linhas, o);
    const QStringList ultima = t.linhasDaPagina(t.paginas());
    for (qsizetype i = ultima.size() - 1; i >= 0; --i)
        if (!ultima.at(i).trimmed().isEmpty())
            return ultima.at(i).simplified().section(QLatin1Char(' '), 0, 0).toInt();
    return -1;
}

bool faturado(const SaidaDoFaturamento& s, const QString& unidade, const QString& ano, const QString& rgm, int mes)
{
    financeiro::FiltroDoFaturamento filtro;
    filtro.unidade = unidade;
    filtro.ano = ano;
    filtro.modo = s.modo;
    if (s.quelm) {
        filtro.serie = QStringLiteral("1S");
        filtro.turma = QStringLiteral("A");
    }
    const auto linhas = financeiro::buscaFaturamento(filtro);
    EXPECT_TRUE(linhas);
    if (!linhas)
        return false;
    financeiro::OpcoesDoFaturamento o;
    o.ano = ano;
    o.parcela = ui::doisDigitos(mes);
    o.quelm = s.quelm;
    switch (s.como) {
    case SaidaDoFaturamento::Lista: {
        matricial::Trabalho t(matricial::formato66x80());
        financeiro::imprimeFaturamento(t, *linhas, o);
        for (int p = 1; p <= t.paginas(); ++p)
            for (const QString& linha : t.linhasDaPagina(p))
                if (linha.mid(1).startsWith(rgm + (s.quelm ? QLatin1Char(' ') : QLatin1Char('-'))))
                    return true;
        return false;
    }
    case SaidaDoFaturamento::Grafico: {
        relatorio::Relatorio r;
        financeiro::montaRelatorioDoFaturamento(r, *linhas, o, {});
        for (const auto& pagina : r.monta().paginas)
            for (const auto& item : pagina.doElemento(QStringLiteral("RGM")))
                if (item.texto.trimmed() == rgm)
                    return true;
        return false;
    }
    case SaidaDoFaturamento::Resumo: {
        listas::Linhas semEle;
        for (const listas::Linha& l : *linhas)
            if (listas::texto(l, "HISNUMMAT") != rgm)
                semEle << l;
        return alunosDoResumo(*linhas, o) - alunosDoResumo(semEle, o) == 1;
    }
    }
    return false;
}

// Every way of the monthly billing shows him in unit 01 for the months
// before he left and in unit 02 from the month he arrived: every month in
// one unit.
TEST_F(MudancaDeUnidadeNoFinanceiro, OFaturamentoMensalMostraCadaMesNaUnidadeQueOCobra)
{
    using financeiro::ModoDoFaturamento;
    const int ano = escola->ano.toInt();
    const QString novo = transfereF1(*escola, QDate(ano, 4, 10), false);
    ASSERT_FALSE(novo.isEmpty());
    const SaidaDoFaturamento saidas[] = {
        {"lista", ModoDoFaturamento::AnoAtual, false, SaidaDoFaturamento::Lista},
        {"resumo", ModoDoFaturamento::AnoAtual, false, SaidaDoFaturamento::Resumo},
        {"relatório gráfico", ModoDoFaturamento::AnoAtual, false, SaidaDoFaturamento::Grafico},
        {"Quelm, turma", ModoDoFaturamento::Turma, true, SaidaDoFaturamento::Lista},
        {"Quelm, série", ModoDoFaturamento::Serie, true, SaidaDoFaturamento::Lista},
        {"Quelm, turma no relatório gráfico", ModoDoFaturamento::Turma, true, SaidaDoFaturamento::Grafico},
        {"Quelm, resumo", ModoDoFaturamento::Resumo, true, SaidaDoFaturamento::Resumo},
    };
    for (const SaidaDoFaturamento& s : saidas)
        for (int mes = 1; mes <= 12; ++mes) {
            SCOPED_TRACE(std::string(s.nome) + ", parcela " + std::to_string(mes));
            EXPECT_EQ(faturado(s, k01, escola->ano, f1(), mes), mes < 4);
            EXPECT_EQ(faturado(s, k02, escola->ano, novo, mes), mes >= 4);
        }
}

}  // namespace
