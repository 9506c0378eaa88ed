#include "app/ImpressosMatriciais.h"
#include "app/Sessao.h"
#include "app/UtilitariosDoAno.h"
#include "billing/CarnesPorFamilia.h"
#include "billing/GeracaoDasEdicoes.h"
#include "billing/GeracaoDeCarnes.h"
#include "billing/ManutencaoDeTitulos.h"
#include "billing/TitulosIndividuais.h"
#include "db/Consulta.h"
#include "masterdata/CadastroDeAlunos.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "settlement/Baixa.h"
#include "support/MudancaDeUnidade.h"
#include "support/NaEscolaDasJanelas.h"

#include <QSqlRecord>
#include <gtest/gtest.h>
#include <ostream>

// Each month of a child who moves is billed once, by one unit: F1 of unit
// 01's 1S A (family F, with F2 in 2S A) moves to unit 02; the unit he left
// billed his year ahead, the family booklets billed him under F2's RGM, a
// family title is deleted, and the year-end utility runs after the move.
using escola_das_janelas::fichaDeF1;
using escola_das_janelas::mensalidades;
using escola_das_janelas::salvaF1NaUnidade01;
using escola_das_janelas::transfereF1;

namespace {

const QString k01 = QStringLiteral("01"), k02 = QStringLiteral("02");

QStringList parcelas(int de, int ate)
{
    QStringList p;
    for (int m = de; m <= ate; ++m)
        p << ui::doisDigitos(m);
    return p;
}

QStringList nomeados(const QList<billing::AlunoSemTitulo>& alunos)
{
    QStringList n;
    for (const billing::AlunoSemTitulo& a : alunos)
        n << a.rgm + QLatin1Char('/') + a.parcela;
    return n;
}

class MesesDeQuemMuda : public NaEscolaDasJanelas {
protected:
    int ano() const { return escola->ano.toInt(); }
    QString f1() const { return escola->rgm.value(QStringLiteral("F1")); }
    QString f2() const { return escola->rgm.value(QStringLiteral("F2")); }

    // The batch run of the unit for one RGM: his whole year ("Anual").
    billing::ResultadoDeCarnes cobraOAno(const QString& unidade, const QString& rgm)
    {
        sessao().UnidadeAtual = unidade;
        billing::PedidoDeCarnes p = escola_das_janelas::pedidoDaParcelaEmLote(*escola, unidade, 1, QLatin1Char('G'));
        p.anual = true;
        p.rgm = rgm;
        return billing::geraCarnes(p, {});
    }
    // The family booklets of the unit for the parcel (its month).
    billing::ResultadoPorFamilia porFamilia(const QString& unidade, int parcela)
    {
        sessao().UnidadeAtual = unidade;
        billing::PedidoPorFamilia p;
        p.unidade = unidade;
        p.ano = p.anoPrincipal = escola->ano;
        p.dia = 10;
        p.mes = parcela;
        p.parcela = ui::doisDigitos(parcela);
        p.chaveConta = escola->chaveDaConta;
        p.remessa = false;
        p.hoje = QDate(ano(), 1, 2);
        return billing::geraCarnesPorFamilia(p, {}, {});
    }
    // The monthly fee of the parcel paid at the counter of the unit.
    void paga(const QString& unidade, const QString& rgm, const QString& parcela, const QDate& dia)
    {
        sessao().UnidadeAtual = unidade;
        QString erro;
        QList<baixa::LinhaDeBaixa> linhas = baixa::carregaTitulos(unidade, escola->ano, rgm, 0, &erro);
        for (baixa::LinhaDeBaixa& l : linhas)
            if (l.tipo == QLatin1String("P") && l.parcela == parcela) {
                l.dataPagto = dia;
                l.flag = QStringLiteral("S");
                ASSERT_TRUE(baixa::recalculaLinha(l, 0, QStringLiteral("1S"), dia, &erro) && baixa::gravaLinha(l, &erro))
                    << erro.toStdString();
                return;
            }
        FAIL() << "no title " << parcela.toStdString() << " " << erro.toStdString();
    }
    // The individual generation of the parcel of the unit for the RGM.
    billing::Geracao geraIndividual(const QString& unidade, const QString& rgm, int mes)
    {
        sessao().UnidadeAtual = unidade;
        const auto alunos = billing::alunosParaGeracao(unidade, escola->ano, rgm, true);
        EXPECT_TRUE(alunos && alunos->size() == 1);
        if (!alunos || alunos->isEmpty())
            return billing::Geracao::Falhou;
        return billing::geraTituloDaParcela(alunos->first(),
                                            {unidade, escola->ano, QStringLiteral("P"), QStringLiteral("10"),
                                             QString::number(mes), ui::doisDigitos(mes)},
                                            QDate(ano(), 1, 5));
    }
    QString tipoDoAnoEm01(const QString& rgm)
    {
        const db::Resultado r = db::executa(
            QStringLiteral("SELECT HISTIPMAT FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"),
            {k01, escola->ano, rgm});
        return r.ok ? r.valor().toString().trimmed() : r.mensagem();
    }
};

// ---- The save that records the move

// Unit 01 billed his whole year in January and he paid July ahead; he
// leaves on 15/06 for unit 02 keeping his RGM. The save names June to
// December in unit 01 and, on the clerk's Yes, deletes the open ones: July,
// paid, stays and is named. Unit 02's whole-year run then bills June and
// August to December, and names July as billed in 01.
TEST_F(MesesDeQuemMuda, ASaidaExcluiOsTitulosEmAbertoDosMesesDaUnidadeQueORecebeu)
{
    const billing::ResultadoDeCarnes ano01 = cobraOAno(k01, f1());
    ASSERT_TRUE(ano01.certo) << ano01.erro.toStdString();
    ASSERT_EQ(mensalidades(k01, escola->ano, f1()).keys(), parcelas(1, 12));
    paga(k01, f1(), QStringLiteral("07"), QDate(ano(), 2, 3));

    mensagens.mostradas.clear();
    mensagens.responde(ui::Resposta::Sim);
    ASSERT_EQ(transfereF1(*escola, QDate(ano(), 6, 15), true), f1());
    ASSERT_GE(mensagens.mostradas.size(), 2);
    const QString pergunta = mensagens.mostradas[0].texto;
    for (const QString& p : parcelas(6, 12))
        EXPECT_TRUE(pergunta.contains(QStringLiteral("P ") + p + QStringLiteral(" - venc. 10/") + p)) << pergunta.toStdString();
    EXPECT_FALSE(pergunta.contains(QStringLiteral("P 05"))) << pergunta.toStdString();
    EXPECT_TRUE(pergunta.contains(QStringLiteral("P 07 - venc. 10/07/%1 - 1.250,00: pago em 03/02/%1, fica").arg(ano())))
        << pergunta.toStdString();
    const QString aviso = mensagens.mostradas[1].texto;
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("Títulos excluídos da unidade 01:"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("P 07 - venc. 10/07/%1 - 1.250,00: pago em 03/02/%1, fica").arg(ano())));

    EXPECT_EQ(mensalidades(k01, escola->ano, f1()).keys(), parcelas(1, 5) << QStringLiteral("07"));
    const billing::ResultadoDeCarnes ano02 = cobraOAno(k02, f1());
    ASSERT_TRUE(ano02.certo) << ano02.erro.toStdString();
    EXPECT_EQ(mensalidades(k02, escola->ano, f1()).keys(),
              QStringList{QStringLiteral("06")} << parcelas(8, 12));
    // January to May are his in 01 (billed there), and July stays there paid.
    QStringList emOutra;
    const QStringList deixadas = parcelas(1, 5) << QStringLiteral("07");
    for (const QString& p : deixadas)
        emOutra << f1() + QLatin1Char('/') + p;
    EXPECT_EQ(nomeados(ano02.cobradosEmOutraUnidade), emOutra);
}

// Unit 02 enrols him on 15/06 under a new RGM, naming the one he had in
// unit 01 ("RGM anterior"), before unit 01 records that he left; unit 01
// had billed his whole year. The save names June to December in unit 01.
// On Yes they go, and unit 02's whole-year run bills them; on No they stay,
// and unit 02's run bills none of them again, naming each as billed in 01.
class RgmNovo : public MesesDeQuemMuda, public ::testing::WithParamInterface<bool> {};

TEST_P(RgmNovo, AUnidadeQueORecebeComRgmNovoNaoCobraDeNovoOsMesesDaOutra)
{
    const bool exclui = GetParam();
    ASSERT_TRUE(cobraOAno(k01, f1()).certo);
    masterdata::FichaDoAluno f = fichaDeF1(*escola, QStringLiteral("N"));
    f.rgm.clear();
    f.rgmAnterior = f1().toInt() > 0 ? QString::number(f1().toInt()) : f1();  // typed without its zeros
    f.chamada = QStringLiteral("07");
    f.dataMatricula = QStringLiteral("15/06/%1").arg(ano());
    mensagens.mostradas.clear();
    mensagens.responde(exclui ? ui::Resposta::Sim : ui::Resposta::Nao);
    const masterdata::ResultadoDaGravacao r =
        escola_das_janelas::salvaAluno(f, k02, escola->ano, {escola->anoAnterior, escola->ano}, masterdata::kModoInclusao);
    ASSERT_TRUE(r.gravado);
    ASSERT_FALSE(mensagens.mostradas.isEmpty());
    const QString pergunta = mensagens.mostradas[0].texto;
    EXPECT_TRUE(pergunta.contains(QStringLiteral("Títulos em aberto desses meses na unidade 01:"))) << pergunta.toStdString();
    for (const QString& p : parcelas(6, 12))
        EXPECT_TRUE(pergunta.contains(QStringLiteral("P ") + p + QStringLiteral(" - venc. 10/") + p)) << pergunta.toStdString();

    EXPECT_EQ(mensalidades(k01, escola->ano, f1()).keys(), exclui ? parcelas(1, 5) : parcelas(1, 12));
    const billing::ResultadoDeCarnes ano02 = cobraOAno(k02, r.rgm);
    ASSERT_TRUE(ano02.certo) << ano02.erro.toStdString();
    EXPECT_EQ(mensalidades(k02, escola->ano, r.rgm).keys(), exclui ? parcelas(6, 12) : QStringList());
    // January to May stay billed in 01 under the RGM he had.
    QStringList emOutra;
    for (const QString& p : exclui ? parcelas(1, 5) : parcelas(1, 12))
        emOutra << r.rgm + QLatin1Char('/') + p;
    EXPECT_EQ(nomeados(ano02.cobradosEmOutraUnidade), emOutra);
}

INSTANTIATE_TEST_SUITE_P(Resposta, RgmNovo, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Exclui" : "Mantem"); });

// The clerk answers No: the move is saved and the titles stay, named.
TEST_F(MesesDeQuemMuda, ASaidaSemOConsentimentoMantemOsTitulos)
{
    ASSERT_TRUE(cobraOAno(k01, f1()).certo);
    mensagens.responde(ui::Resposta::Nao);
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, escola->ano, fichaDeF1(*escola, QStringLiteral("T"), QDate(ano(), 6, 15))));
    EXPECT_EQ(tipoDoAnoEm01(f1()), QStringLiteral("T"));
    EXPECT_EQ(mensalidades(k01, escola->ano, f1()).keys(), parcelas(1, 12));
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Títulos mantidos em aberto na unidade 01:"))) << mensagens.ultimo().toStdString();
}

// A title the save cannot delete (the database refuses it, as it would a
// title another workstation holds) stores nothing: the record stays "N"
// and every title stays.
TEST_F(MesesDeQuemMuda, ASaidaQueNaoExcluiUmTituloNaoGravaNada)
{
    ASSERT_TRUE(cobraOAno(k01, f1()).certo);
    ASSERT_TRUE(db::executa(QStringLiteral("CREATE EXCEPTION MORVALINE_TESTE_RECUSA 'recusado pelo teste'")).ok);
    ASSERT_TRUE(db::executa(QStringLiteral("CREATE TRIGGER MORVALINE_TESTE_NAO_EXCLUI FOR XOVDCAR BEFORE DELETE AS BEGIN "
                                           "IF (OLD.CARNUMPAR = '09') THEN EXCEPTION MORVALINE_TESTE_RECUSA; END"))
                    .ok);
    mensagens.responde(ui::Resposta::Sim);
    EXPECT_FALSE(salvaF1NaUnidade01(*escola, escola->ano, fichaDeF1(*escola, QStringLiteral("T"), QDate(ano(), 6, 15))));
    EXPECT_EQ(tipoDoAnoEm01(f1()), QStringLiteral("N"));
    EXPECT_EQ(mensalidades(k01, escola->ano, f1()).keys(), parcelas(1, 12));
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("Não foi possível gravar"))) << mensagens.ultimo().toStdString();
}

// ---- Year-end utility 114 after the move

// He left unit 01 on 15/04 for unit 02, his 01 record saved "T" with
// "Gerar Carnê" unticked, holding three titles there (January paid): 114
// keeps that record, and unit 01's list of the transferred names him with
// the day he left.
TEST_F(MesesDeQuemMuda, O114MantemORegistroQueTemTitulos)
{
    ASSERT_EQ(escola_das_janelas::pagaJaneiroDeF1(*escola), QString());
    for (int mes : {2, 3})
        ASSERT_EQ(escola_das_janelas::geraParcelaEmLote(*escola, k01, mes, QLatin1Char('G')), QString());
    masterdata::FichaDoAluno f = fichaDeF1(*escola, QStringLiteral("T"), QDate(ano(), 4, 15));
    f.gerarCarne = false;
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, escola->ano, f));

    sessao().UnidadeAtual = k01;
    const ResultadoDoUtilitario r = confirmaMatriculas(escola->ano);
    ASSERT_EQ(r.situacao, SituacaoDoUtilitario::Executado) << r.erro.toStdString();

    matricial::CapturaDeImpressao captura;
    ImprimeTransferidos(k01, escola->ano, QDateTime(QDate(ano(), 12, 1), QTime(9, 0)));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const QString pagina = captura.ultimo().linhasDaPagina(1).join(QLatin1Char('\n'));
    EXPECT_TRUE(pagina.contains(QStringLiteral("\n %1 - 1S  15/04/%2  ANA CAROLINA").arg(f1()).arg(ano()))) << pagina.toStdString();
}

// ---- A family title and the months it bills

// Unit 01's family booklets of April bill F1 in F2's title. The title is
// deleted by hand, and F2 gets an April title of his own; F1 then moves to
// unit 02 keeping his RGM on 15/04: unit 02 bills his April (nobody else
// bills it).
TEST_F(MesesDeQuemMuda, OTituloDaFamiliaExcluidoNaoCobraMaisQuemEleCobrava)
{
    ASSERT_TRUE(porFamilia(k01, 4).certo);
    ASSERT_EQ(mensalidades(k01, escola->ano, f2()).value(QStringLiteral("04")),
              escola->mensalidadeDe(f1()) + escola->mensalidadeDe(f2()));
    sessao().UnidadeAtual = k01;
    const auto titulos = billing::titulosDoAluno(k01, escola->ano, f2(), QStringLiteral("P"));
    ASSERT_TRUE(titulos && titulos->size() == 1);
    mensagens.responde(ui::Resposta::Sim);
    ASSERT_EQ(billing::excluiTitulo({titulos->first()}), billing::Manutencao::Feito);
    ASSERT_EQ(geraIndividual(k01, f2(), 4), billing::Geracao::Gravado);
    ASSERT_EQ(mensalidades(k01, escola->ano, f2()).value(QStringLiteral("04")), escola->mensalidadeDe(f2()));

    ASSERT_EQ(transfereF1(*escola, QDate(ano(), 4, 15), true), f1());
    const QString falha = escola_das_janelas::geraParcelaEmLote(*escola, k02, 4, QLatin1Char('G'));
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_TRUE(mensalidades(k02, escola->ano, f1()).contains(QStringLiteral("04"))) << mensagens.textos().join(QLatin1Char('\n')).toStdString();
}

// A run of unit 01, after its family booklets of April billed F1 in F2's
// title: F1 gets no April title of his own, the run names him, and F2's
// title still bills both.
struct Rodada {
    const char* nome;
    // The run of April in unit 01; the parcels it named as billed elsewhere.
    QStringList (*roda)(const escola_das_janelas::Escola& e);
};
void PrintTo(const Rodada& r, std::ostream* os) { *os << r.nome; }

QStringList emLote(const escola_das_janelas::Escola& e)
{
    sessao().UnidadeAtual = k01;
    const billing::ResultadoDeCarnes r =
        billing::geraCarnes(escola_das_janelas::pedidoDaParcelaEmLote(e, k01, 4, QLatin1Char('G')), {});
    EXPECT_TRUE(r.certo) << r.erro.toStdString();
    return nomeados(r.cobradosEmOutraUnidade);
}

template <billing::Edicao E>
QStringList daEdicao(const escola_das_janelas::Escola& e)
{
    sessao().UnidadeAtual = k01;
    billing::PedidoDaEdicao p;
    p.edicao = E;
    p.unidade = k01;
    p.ano = e.ano;
    p.tipo = QStringLiteral("P");
    p.parcela = QStringLiteral("04");
    p.mes = 4;
    p.dia = 10;
    const billing::ResultadoDaEdicao r = billing::GeracaoDasEdicoes(p).gera();
    EXPECT_EQ(r.situacao, billing::ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
    return nomeados(r.cobradosEmOutraUnidade);
}

class DepoisDoCarneDaFamilia : public MesesDeQuemMuda, public ::testing::WithParamInterface<Rodada> {};

TEST_P(DepoisDoCarneDaFamilia, NaoCobraDeNovoQuemOTituloDaFamiliaCobra)
{
    ASSERT_TRUE(porFamilia(k01, 4).certo);
    const qint64 daFamilia = escola->mensalidadeDe(f1()) + escola->mensalidadeDe(f2());
    ASSERT_EQ(mensalidades(k01, escola->ano, f2()).value(QStringLiteral("04")), daFamilia);
    const QStringList nomeadosNaRodada = GetParam().roda(*escola);
    EXPECT_FALSE(mensalidades(k01, escola->ano, f1()).contains(QStringLiteral("04")));
    EXPECT_TRUE(nomeadosNaRodada.contains(f1() + QStringLiteral("/04"))) << nomeadosNaRodada.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(mensalidades(k01, escola->ano, f2()).value(QStringLiteral("04")), daFamilia);
}

INSTANTIATE_TEST_SUITE_P(Rodadas, DepoisDoCarneDaFamilia,
                         ::testing::Values(Rodada{"Lote", emLote}, Rodada{"Itau", daEdicao<billing::Edicao::Itau>},
                                           Rodada{"Quelm", daEdicao<billing::Edicao::Quelm>},
                                           Rodada{"BancoDoBrasil", daEdicao<billing::Edicao::BancoDoBrasil>},
                                           Rodada{"Brix", daEdicao<billing::Edicao::Brix>},
                                           Rodada{"Belmoro", daEdicao<billing::Edicao::Belmoro>}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The individual generation refuses F1's April, naming the family title.
TEST_F(MesesDeQuemMuda, AGeracaoIndividualNaoCobraOMesDoTituloDaFamilia)
{
    ASSERT_TRUE(porFamilia(k01, 4).certo);
    mensagens.mostradas.clear();
    EXPECT_EQ(geraIndividual(k01, f1(), 4), billing::Geracao::Recusado);
    EXPECT_FALSE(mensalidades(k01, escola->ano, f1()).contains(QStringLiteral("04")));
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Nenhum título foi gerado: a parcela 04 do aluno %1 - ").arg(f1())))
        << mensagens.ultimo().toStdString();
    EXPECT_TRUE(mensagens.ultimo().endsWith(
        QStringLiteral(" já foi cobrada nesta unidade no título da família, RGM %1.").arg(f2())))
        << mensagens.ultimo().toStdString();
}

}  // namespace
