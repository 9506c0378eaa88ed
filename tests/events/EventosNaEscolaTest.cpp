#include "app/Sessao.h"
#include "events/EventosPorTurma.h"
#include "events/Refinanciamento.h"
#include "events/TFrm_EVENTOS_2.h"
#include "reports/finance/ResumoDoFinanceiro.h"
#include "support/NaEscolaDasJanelas.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace eventos;

// Events and refinancing on the school as its clerks make it: two units
// that number their events alike, students saved through the student window.
namespace {

class EventosNaEscola : public NaEscolaDasJanelas {
protected:
    QVariant coluna(const char* nome, const QString& rgm, const QString& parcela)
    {
        return valor(QStringLiteral("SELECT ") + QString::fromLatin1(nome)
                         + QStringLiteral(" FROM XOVDCAR WHERE CARNUMMAT = ? AND CARTIPPAG = 'D' AND CARNUMPAR = ?"),
                     {rgm, parcela});
    }
    // Unit 02's own June festival of 1.250,50, added through the
    // events-per-class window and charged to its 1S A class (F3).
    void cobraFestaDaUnidade02(Evento& festa)
    {
        festa.unidade = QStringLiteral("02");
        festa.descricao = escola_das_janelas::textoCheio(QStringLiteral("FESTA JUNINA"), 30);
        festa.valor = db::Dinheiro::deCentavos(125050);
        festa.dataInicial = QDate(escola->ano.toInt(), 6, 10);
        QString erro;
        ASSERT_TRUE(gravaEvento(festa, Numeracao::DaUnidade, &erro)) << erro.toStdString();
        const auto turma =
            carregaTurma(festa.unidade, escola->ano, QStringLiteral("1S"), QStringLiteral("A"), festa, true, &erro);
        ASSERT_TRUE(turma) << erro.toStdString();
        ASSERT_TRUE(gravaTurma(*turma, festa).ok);
    }
};

// Unit 02 adds an event of its own through the events-per-class window and
// charges its 1S A class: the code is the unit's second, one no title of
// unit 01 carries. The catalogue of unit 02 must refuse to delete it while
// its titles carry it.
TEST_F(EventosNaEscola, CatalogoDaUnidade02RecusaExcluirEventoQueSeusTitulosCarregam)
{
    const QString dois = QStringLiteral("02");
    Evento festa;
    cobraFestaDaUnidade02(festa);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = '02' AND CARCODEVE = ?"),
                    {festa.codigo.toInt()}),
              1);

    sessao().UnidadeAtual = dois;
    TFrm_EVENTOS_2 janela;
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(grade->rowCount(), 2);
    grade->setCurrentCell(grade->findItems(festa.codigo, Qt::MatchExactly).value(0)->row(), 0);
    mensagens.responde(ui::Resposta::Sim);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BTNExcluir")), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Erro ao tentar excluir registro, tente existem carnes com este código."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE WHERE EVENUMUNI = '02' AND EVECODEVE = ?"), {festa.codigo}),
              1);
}

// The events-per-class save charges unit 02's 1S A class (F3) an event of
// 1.250,50: its title is open for that amount, as every generator leaves
// an open title, so the finance summary counts it as generated and unpaid.
TEST_F(EventosNaEscola, TituloDoEventoPorTurmaFicaEmAbertoPeloValorDoEvento)
{
    using namespace financeiro;
    const QString dois = QStringLiteral("02");
    const auto emAberto = [&] {
        const db::Resultado r = buscaResumoDoFinanceiro(dois, escola->ano, FiltroDoResumo::Parcela);
        EXPECT_TRUE(r.ok);
        const QList<GrupoDoResumo> grupos = gruposDoResumo(r.linhas, FiltroDoResumo::Parcela);
        return grupos.isEmpty() ? db::Dinheiro() : grupos.last().totalInadimplencia;
    };
    const db::Dinheiro antes = emAberto();
    Evento festa;
    cobraFestaDaUnidade02(festa);
    if (HasFatalFailure())
        return;
    EXPECT_EQ((emAberto() - antes).unidades(), festa.valor.unidades());
}

// A unit-02 student's debt refinanced in three parcels over 1.000,00. The
// clerk agrees a lower second parcel; later, moving the first parcel's due
// date, saves again from the reloaded grid, which shows each title's value
// as issued: the agreed amount of the untouched parcel must stay.
TEST_F(EventosNaEscola, RegravarSemRedigitarOValorMantemOValorAcordado)
{
    const QString dois = QStringLiteral("02"), rgm = escola->rgm.value(QStringLiteral("OUTRO"));
    const Proposta proposta = propoePlano(Especie::Mensalidade, QStringLiteral("4.500,01"), QStringLiteral("03"),
                                          QStringLiteral("10/03/") + escola->ano, escola->ano);
    ASSERT_TRUE(proposta.mensagem.isEmpty()) << proposta.mensagem.toStdString();
    ASSERT_TRUE(gravaPlano(dois, escola->ano, rgm, Especie::Mensalidade, proposta.plano).ok);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT SUM(CARVALCAR) FROM XOVDCAR WHERE CARNUMMAT = ? AND CARTIPPAG = 'D'"),
                           {rgm})
                         .toDouble(),
                     4500.01);

    bool ok = false;
    Plano plano = carregaPlano(dois, escola->ano, rgm, Especie::Mensalidade, &ok);
    ASSERT_TRUE(ok);
    plano[1].valor = QStringLiteral("1.200,00");
    ASSERT_TRUE(gravaPlano(dois, escola->ano, rgm, Especie::Mensalidade, plano).ok);
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", rgm, QStringLiteral("02")).toDouble(), 1200);

    plano = carregaPlano(dois, escola->ano, rgm, Especie::Mensalidade, &ok);
    ASSERT_TRUE(ok);
    plano[0].vencimento = QStringLiteral("15/03/") + escola->ano;
    const GravacaoDoPlano r = gravaPlano(dois, escola->ano, rgm, Especie::Mensalidade, plano);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(coluna("CARDATVEN", rgm, QStringLiteral("01")).toDate(), QDate(escola->ano.toInt(), 3, 15));
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", rgm, QStringLiteral("02")).toDouble(), 1200);
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", rgm, QStringLiteral("01")).toDouble(), 1500);
}

}  // namespace
