#include "billing/GeracaoDasEdicoes.h"
#include "db/Consulta.h"
#include "reports/finance/ResumoDoFinanceiro.h"
#include "support/NaEscolaDasJanelas.h"

// An open title is open for what it bills: CARVALPAG holds CARVALCAR until
// it is settled, whoever wrote it, and the financial summary, which adds
// CARVALPAG, prints per parcel the cents the open titles bill.
namespace billing {
// The edition a case runs, listed by its name.
void PrintTo(Edicao edicao, std::ostream* os) { *os << (edicao == Edicao::Itau ? "Itau" : "BancoDoBrasil"); }
}  // namespace billing

namespace {

class ValorEmAberto : public NaEscolaDasJanelas,
                      public ::testing::WithParamInterface<billing::Edicao> {};

}  // namespace

TEST_P(ValorEmAberto, TheEditionsTitlesAreOpenForWhatTheyBillAndTheSummaryAddsThat)
{
    // A student of unit 01 with 15 % off, saved through the student window.
    ASSERT_EQ(escola_das_janelas::matriculaComDesconto(*escola, QStringLiteral("01"), QStringLiteral("DESCONTADO")),
              QString());
    sessao().UnidadeAtual = QStringLiteral("01");
    billing::PedidoDaEdicao p;
    p.edicao = GetParam();
    p.unidade = QStringLiteral("01");
    p.ano = escola->ano;
    p.tipo = QStringLiteral("P");
    p.parcela = QStringLiteral("05");
    p.mes = 5;
    p.dia = 10;
    const billing::ResultadoDaEdicao r = billing::GeracaoDasEdicoes(p).executa();
    ASSERT_EQ(r.situacao, billing::ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
    ASSERT_GT(r.novos, 0);

    const db::Resultado titulos = db::executa(
        QStringLiteral("SELECT CARNUMMAT, CARVALCAR, CARVALPAG FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARANOLET = ? AND CARNUMPAR = '05'"),
        {escola->ano});
    ASSERT_FALSE(titulos.linhas.isEmpty());
    db::Dinheiro cobrado;
    for (const QSqlRecord& t : titulos.linhas) {
        const db::Dinheiro valor = db::Dinheiro::deValor(t.value(1));
        EXPECT_EQ(db::Dinheiro::deValor(t.value(2)), valor) << t.value(0).toString().toStdString();
        EXPECT_EQ(valor, valor.comoImpresso()) << t.value(0).toString().toStdString();
        cobrado += valor;
    }

    const auto linhas = financeiro::buscaResumoDoFinanceiro(QStringLiteral("01"), escola->ano,
                                                            financeiro::FiltroDoResumo::Parcela);
    ASSERT_TRUE(linhas);
    bool achou = false;
    for (const financeiro::GrupoDoResumo& g : financeiro::gruposDoResumo(*linhas, financeiro::FiltroDoResumo::Parcela))
        if (g.texto == QLatin1String("05")) {
            achou = true;
            EXPECT_EQ(g.gerado, cobrado);
            EXPECT_EQ(g.inadimplencia, cobrado);
        }
    EXPECT_TRUE(achou);
}

INSTANTIATE_TEST_SUITE_P(Edicoes, ValorEmAberto, ::testing::Values(billing::Edicao::BancoDoBrasil, billing::Edicao::Itau),
                         [](const ::testing::TestParamInfo<billing::Edicao>& i) {
                             return i.param == billing::Edicao::Itau ? std::string("Itau") : std::string("BancoDoBrasil");
                         });
