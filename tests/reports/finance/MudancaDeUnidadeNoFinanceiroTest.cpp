#include "app/Sessao.h"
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

// The monthly billing lists him in unit 01 for the months before he left
// and in unit 02 from the month he arrived: every month in one unit.
TEST_F(MudancaDeUnidadeNoFinanceiro, OFaturamentoMensalListaCadaMesNaUnidadeQueOCobra)
{
    const int ano = escola->ano.toInt();
    const QString novo = transfereF1(*escola, QDate(ano, 4, 10), false);
    ASSERT_FALSE(novo.isEmpty());
    const auto listado = [&](const QString& unidade, const QString& rgm, int mes) {
        financeiro::FiltroDoFaturamento filtro;
        filtro.unidade = unidade;
        filtro.ano = escola->ano;
        const auto linhas = financeiro::buscaFaturamento(filtro);
        EXPECT_TRUE(linhas);
        financeiro::OpcoesDoFaturamento o;
        o.ano = escola->ano;
        o.parcela = ui::doisDigitos(mes);
        matricial::Trabalho t(matricial::formato66x80());
        financeiro::imprimeFaturamento(t, linhas ? *linhas : listas::Linhas{}, o);
        for (int p = 1; p <= t.paginas(); ++p)
            for (const QString& linha : t.linhasDaPagina(p))
                if (linha.contains(rgm + QLatin1Char('-')))
                    return true;
        return false;
    };
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        EXPECT_EQ(listado(k01, f1(), mes), mes < 4);
        EXPECT_EQ(listado(k02, novo, mes), mes >= 4);
    }
}

}  // namespace
