#include "app/Sessao.h"
#include "bank/GeracaoCobreBem.h"
#include "billing/CarnesPorFamilia.h"
#include "billing/GeracaoDasEdicoes.h"
#include "billing/GeracaoDeRemessa.h"
#include "billing/TitulosIndividuais.h"
#include "db/Consulta.h"
#include "events/Catalogo.h"
#include "events/GeracaoDeEventos.h"
#include "platform/ui/Formatos.h"
#include "reports/finance/ControleDePagamentos.h"
#include "reports/finance/Faturamento.h"
#include "reports/lists/Recibos.h"
#include "support/NaEscolaDasJanelas.h"
#include "support/PastaTemporaria.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

// A school year 2029 billed from August to July: a child enrolled on
// 01/08/2029 whose plan rows date parcel 01 on 10/08/2029 up to parcel 12
// on 10/07/2030, and a 13th parcel on 31/07/2030; an event of the unit
// dated in February 2030. Every run that dates a month of his year dates it
// in his own calendar (February is February 2030), bills him, and every
// page names a title's month by its due date.
namespace {

using namespace billing;

const QString k01 = QStringLiteral("01");
const QString k2029 = QStringLiteral("2029");

class AnoDeAgostoAJulho : public NaEscolaDasJanelas {
protected:
    void SetUp() override
    {
        NaEscolaDasJanelas::SetUp();
        if (HasFatalFailure())
            return;
        QString erro;
        ASSERT_TRUE(escola_das_janelas::cadastraParametros(k01, k2029, &erro)) << erro.toStdString();
        masterdata::FichaDoAluno f = escola_das_janelas::ficha(QStringLiteral("AGOSTO A JULHO"), QStringLiteral("1S"),
                                                              QStringLiteral("A"), QStringLiteral("30"), QStringLiteral("N"), {});
        f.dataMatricula = QStringLiteral("01/08/2029");
        f.qtdParcelas = QStringLiteral("13");
        const masterdata::ResultadoDaGravacao g =
            escola_das_janelas::salvaAluno(f, k01, k2029, {k2029}, masterdata::kModoInclusao);
        ASSERT_TRUE(g.gravado);
        rgm = g.rgm;
        familia = g.codigoFamilia;
        ASSERT_TRUE(escola_das_janelas::gravaPlanoDoAno(
            k01, k2029, rgm, 13, [](int k) { return k <= 12 ? QDate(2029, 8, 10).addMonths(k - 1) : QDate(2030, 7, 31); }, &erro))
            << erro.toStdString();
        sessao().UnidadeAtual = k01;
        sessao().AnoLetivo = k2029;
    }

    // His title of the type and parcel: its due date; invalid when there is none.
    QDate vencimento(const QString& tipo, const QString& parcela)
    {
        const db::Resultado r = db::executa(
            QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? "
                           "AND CARTIPPAG = ? AND CARNUMPAR = ?"),
            {k01, k2029, rgm, tipo, parcela});
        EXPECT_TRUE(r.ok) << r.mensagem().toStdString();
        EXPECT_LE(r.linhas.size(), 1);
        return r.valor().toDate();
    }

    // His parcel billed by the individual generation ("Gera Carne Individual").
    Geracao geraIndividual(const QString& mes, const QString& parcela)
    {
        const auto alunos = alunosParaGeracao(k01, k2029, rgm, true);
        EXPECT_TRUE(alunos && alunos->size() == 1);
        if (!alunos || alunos->size() != 1)
            return Geracao::Recusado;
        return geraTituloDaParcela(alunos->first(), {k01, k2029, QStringLiteral("P"), QStringLiteral("15"), mes, parcela},
                                   QDate(2029, 8, 1));
    }

    QString rgm, familia;
    PastaTemporaria pasta;
};

// Parcel 07 is February 2030: the family run bills him on his plan's day.
TEST_F(AnoDeAgostoAJulho, FamilyBookletsBillFebruaryOfHisCalendar)
{
    PedidoPorFamilia p;
    p.unidade = k01;
    p.ano = p.anoPrincipal = k2029;
    p.responsavel = familia;
    p.dia = 10;
    p.mes = 2;
    p.parcela = QStringLiteral("07");
    p.chaveConta = escola->chaveDaConta;
    p.arquivoDeRemessa = pasta.arquivo(QStringLiteral("familia.rem"));
    p.hoje = QDate(2030, 1, 20);
    const ResultadoPorFamilia r = geraCarnesPorFamilia(p, {});
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 1) << mensagemDeConclusao(r).toStdString();
    EXPECT_TRUE(r.foraDaMatricula.isEmpty()) << mensagemDeConclusao(r).toStdString();
    EXPECT_EQ(vencimento(QStringLiteral("P"), QStringLiteral("07")), QDate(2030, 2, 10));
}

// The editions date the typed month in his calendar: April is April 2030.
TEST_F(AnoDeAgostoAJulho, EditionRunBillsAprilOfTheNextCalendarYear)
{
    PedidoDaEdicao p;
    p.edicao = Edicao::Itau;
    p.unidade = k01;
    p.ano = k2029;
    p.tipo = QStringLiteral("P");
    p.parcela = QStringLiteral("09");
    p.mes = 4;
    p.dia = 15;
    p.rgm = rgm;
    const ResultadoDaEdicao r = GeracaoDasEdicoes(p).gera();
    ASSERT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
    EXPECT_EQ(r.novos, 1) << GeracaoDasEdicoes::mensagemDeConclusao(r).toStdString();
    EXPECT_TRUE(r.foraDaMatricula.isEmpty()) << GeracaoDasEdicoes::mensagemDeConclusao(r).toStdString();
    EXPECT_EQ(vencimento(QStringLiteral("P"), QStringLiteral("09")), QDate(2030, 4, 15));
}

// A month before his enrolment of a child with no plan rows is named, never
// passed over in silence.
TEST_F(AnoDeAgostoAJulho, EditionRunNamesAChildItDoesNotBill)
{
    masterdata::FichaDoAluno f = escola_das_janelas::ficha(QStringLiteral("SEM PLANO"), QStringLiteral("1S"),
                                                          QStringLiteral("A"), QStringLiteral("31"), QStringLiteral("N"), {});
    f.dataMatricula = QStringLiteral("01/08/2029");
    const masterdata::ResultadoDaGravacao g = escola_das_janelas::salvaAluno(f, k01, k2029, {k2029}, masterdata::kModoInclusao);
    ASSERT_TRUE(g.gravado);
    PedidoDaEdicao p;
    p.edicao = Edicao::Itau;
    p.unidade = k01;
    p.ano = k2029;
    p.tipo = QStringLiteral("P");
    p.parcela = QStringLiteral("04");
    p.mes = 4;
    p.dia = 15;
    p.rgm = g.rgm;
    const ResultadoDaEdicao r = GeracaoDasEdicoes(p).gera();
    ASSERT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
    EXPECT_EQ(r.novos, 0);
    ASSERT_EQ(r.foraDaMatricula.size(), 1);
    EXPECT_EQ(r.foraDaMatricula.first().rgm, g.rgm);
    EXPECT_TRUE(GeracaoDasEdicoes::mensagemDeConclusao(r).contains(QStringLiteral("ALUNOS SEM COBRANÇA NESTA UNIDADE:")));
}

// The individual generation dates the typed month in his calendar.
TEST_F(AnoDeAgostoAJulho, IndividualGenerationDatesTheMonthInHisCalendar)
{
    EXPECT_EQ(geraIndividual(QStringLiteral("02"), QStringLiteral("07")), Geracao::Gravado);
    EXPECT_EQ(vencimento(QStringLiteral("P"), QStringLiteral("07")), QDate(2030, 2, 15));
    EXPECT_EQ(geraIndividual(QStringLiteral("07"), QStringLiteral("13")), Geracao::Gravado);
    EXPECT_EQ(vencimento(QStringLiteral("P"), QStringLiteral("13")), QDate(2030, 7, 15));
}

// The generation with remittance of the month and parcel, for one RGM.
PedidoDeGeracao remessaDe(const QString& rgm, int mes, const QString& parcela, int chaveDaConta, const QString& caminho)
{
    PedidoDeGeracao p;
    p.unidade = k01;
    p.ano = k2029;
    p.dia = 10;
    p.mes = mes;
    p.parcela = parcela;
    p.tipo = QStringLiteral("P");
    p.rgm = rgm;
    p.caminho = caminho;
    bool ok = false;
    for (const HeaderDeRemessa& h : leHeadersDeRemessa(&ok))
        if (h.CHAVE_CTC == chaveDaConta)
            p.header = h;
    p.conta = leContaDeRemessa(chaveDaConta, &ok);
    p.dataDeGravacao = QDate(2030, 1, 20);
    p.constantes = ConstantesDeRemessa{QStringLiteral("00000000000004540691"),
                                       QStringLiteral("RUA DA ESCOLA, 100").leftJustified(40, QLatin1Char(' ')),
                                       QStringLiteral("13010"), QStringLiteral("12345")};
    return p;
}

// The generation with remittance dates February in his calendar.
TEST_F(AnoDeAgostoAJulho, GenerationWithRemittanceBillsFebruaryOfHisCalendar)
{
    const ResultadoDaGeracao r =
        GeracaoDeRemessa(remessaDe(rgm, 2, QStringLiteral("07"), escola->chaveDaConta, pasta.arquivo(QStringLiteral("remessa.rem"))))
            .executa();
    ASSERT_EQ(r.situacao, ResultadoDaGeracao::Situacao::Concluida) << r.erro.toStdString();
    EXPECT_EQ(vencimento(QStringLiteral("P"), QStringLiteral("07")), QDate(2030, 2, 10));
}

// A child with no plan rows enrolled in August is not billed April 2029 by
// the generation with remittance, and its closing message names him.
TEST_F(AnoDeAgostoAJulho, GenerationWithRemittanceNamesAChildItDoesNotBill)
{
    masterdata::FichaDoAluno f = escola_das_janelas::ficha(QStringLiteral("SEM PLANO"), QStringLiteral("1S"),
                                                          QStringLiteral("A"), QStringLiteral("31"), QStringLiteral("N"), {});
    f.dataMatricula = QStringLiteral("01/08/2029");
    const masterdata::ResultadoDaGravacao g = escola_das_janelas::salvaAluno(f, k01, k2029, {k2029}, masterdata::kModoInclusao);
    ASSERT_TRUE(g.gravado);
    const PedidoDeGeracao p = remessaDe(g.rgm, 4, QStringLiteral("04"), escola->chaveDaConta, pasta.arquivo(QStringLiteral("abril.rem")));
    const ResultadoDaGeracao r = GeracaoDeRemessa(p).executa();
    ASSERT_EQ(r.situacao, ResultadoDaGeracao::Situacao::Concluida) << r.erro.toStdString();
    EXPECT_EQ(r.titulos, 0);
    ASSERT_EQ(r.foraDaMatricula.size(), 1);
    EXPECT_EQ(r.foraDaMatricula.first().rgm, g.rgm);
    EXPECT_TRUE(GeracaoDeRemessa::mensagemDeConclusao(p, r).contains(QStringLiteral("ALUNOS SEM COBRANÇA NESTA UNIDADE:")));
}

// The boleto-component run of an enrolment fee ("M": no plan row gives its
// date) dates February in his calendar, never a year before the school year
// began.
TEST_F(AnoDeAgostoAJulho, BoletoComponentRunDatesFebruaryOfHisCalendar)
{
    bank::PedidoCobreBem p;
    p.unidade = k01;
    p.ano = p.anoPrincipal = k2029;
    p.rgm = rgm;
    p.tipo = QStringLiteral("M");
    p.dia = 20;
    p.mes = 2;
    p.parcela = QStringLiteral("07");
    p.remessa = false;
    p.chaveConta = escola->chaveDaConta;
    p.banco = QStringLiteral("341");
    p.hoje = QDate(2030, 1, 20);
    const bank::ResultadoCobreBem r = bank::geraTitulosBoleto(p);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_TRUE(r.foraDaMatricula.isEmpty());
    // He is marked for the remittance file: his title waits for its slip.
    ASSERT_EQ(r.documentos.size(), 1);
    EXPECT_EQ(r.documentos.first().novo.vencimento, QDate(2030, 2, 20));
}

// An event of February 2030 in school year 2029: its title falls due then.
TEST_F(AnoDeAgostoAJulho, EventOfTheNextCalendarYearFallsDueInItsMonth)
{
    eventos::Evento e;
    e.unidade = k01;
    e.descricao = QStringLiteral("PASSEIO DE FEVEREIRO");
    e.valor = db::Dinheiro::deCentavos(8550);
    e.dataInicial = QDate(2030, 2, 1);
    e.dataFinal = QDate(2030, 2, 28);
    QString erro;
    ASSERT_TRUE(eventos::gravaEvento(e, eventos::Numeracao::DaUnidade, &erro)) << erro.toStdString();
    eventos::PedidoDeGeracao p;
    p.unidade = k01;
    p.ano = k2029;
    p.rgm = rgm;
    p.tipo = QStringLiteral("E - Eventos");
    p.evento = e.codigo + QStringLiteral(" - PASSEIO");
    p.dia = QStringLiteral("05");
    p.mes = QStringLiteral("02");
    p.parcela = QStringLiteral("07");
    const eventos::ResultadoDaGeracao r = eventos::geraTitulos(p);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.inseridos, 1);
    EXPECT_EQ(vencimento(QStringLiteral("E"), QStringLiteral("07")), QDate(2030, 2, 5));
}

// The receipt names the month of the fee's due date: parcel 01 is August.
TEST_F(AnoDeAgostoAJulho, ReceiptNamesTheMonthOfTheDueDate)
{
    ASSERT_EQ(geraIndividual(QStringLiteral("08"), QStringLiteral("01")), Geracao::Gravado);
    recibos::BuscaDeParcela b;
    b.unidade = k01;
    b.ano = k2029;
    b.parcela = 1;
    b.chave = recibos::Chave::RGM;
    b.todasAsOcorrencias = false;
    b.texto = rgm;
    const auto titulos = recibos::buscaParcela(b, false);
    ASSERT_TRUE(titulos);
    ASSERT_EQ(titulos->size(), 1);
    EXPECT_TRUE(recibos::corpoDoRecibo(titulos->first(), 1250).contains(QStringLiteral("mensalidade  de AGOSTO,")))
        << recibos::corpoDoRecibo(titulos->first(), 1250).toStdString();
}

// The monthly billing of February counts him (enrolled before February
// 2030 ends); the payment control of month 02 holds his February 2030 fee.
TEST_F(AnoDeAgostoAJulho, MonthlyBillingAndPaymentControlReadFebruaryOfHisCalendar)
{
    ASSERT_EQ(geraIndividual(QStringLiteral("02"), QStringLiteral("07")), Geracao::Gravado);
    const auto linhas = financeiro::buscaFaturamento({k01, k2029, {}, {}, financeiro::ModoDoFaturamento::AnoAtual});
    ASSERT_TRUE(linhas);
    bool achou = false;
    for (const listas::Linha& l : *linhas) {
        if (listas::texto(l, "HISNUMMAT") != rgm)
            continue;
        achou = true;
        EXPECT_EQ(financeiro::dataDeCorte(QStringLiteral("02"), k2029, l), QDate(2030, 2, 28));
        EXPECT_TRUE(financeiro::faturadoNoMes(l, financeiro::dataDeCorte(QStringLiteral("02"), k2029, l)));
    }
    EXPECT_TRUE(achou);

    const auto controle = financeiro::buscaControle(k01, k2029, 2);
    ASSERT_TRUE(controle);
    ASSERT_EQ(controle->size(), 1);
    EXPECT_EQ(controle->first().value(QStringLiteral("CARDATVEN")).toDate(), QDate(2030, 2, 15));
}

}  // namespace
