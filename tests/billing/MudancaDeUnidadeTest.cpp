#include "app/Sessao.h"
#include "bank/GeracaoCobreBem.h"
#include "billing/CarnesPorFamilia.h"
#include "billing/GeracaoDasEdicoes.h"
#include "billing/GeracaoDeCarnes.h"
#include "billing/TitulosIndividuais.h"
#include "db/Consulta.h"
#include "platform/ui/Formatos.h"
#include "support/MudancaDeUnidade.h"
#include "support/NaEscolaDasJanelas.h"

#include <QSqlRecord>
#include <gtest/gtest.h>
#include <ostream>

// A child who changes units: F1 of the school the windows make studies in
// unit 01's 1S A; the clerk records that he left (his record of the year
// saved again as "T" with the date) and enrols him in unit 02, or marks his
// next year's record "T". Every run, title and list takes the unit that
// bills each month from his enrolments, never from his latest type.
using escola_das_janelas::Escola;
using escola_das_janelas::fichaDeF1;
using escola_das_janelas::pagaJaneiroDeF1;
using escola_das_janelas::salvaF1NaUnidade01;
using escola_das_janelas::transfereF1;

namespace {

const QString k01 = QStringLiteral("01"), k02 = QStringLiteral("02");

// The monthly-fee titles of the unit, year and RGM: parcel -> value in cents.
QMap<QString, qint64> mensalidades(const QString& unidade, const QString& ano, const QString& rgm)
{
    const db::Resultado r = db::executa(QStringLiteral("SELECT CARNUMPAR, CARVALCAR FROM XOVDCAR WHERE CARNUMUNI = ? "
                                                       "AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = 'P'"),
                                        {unidade, ano, rgm});
    EXPECT_TRUE(r.ok) << r.mensagem().toStdString();
    QMap<QString, qint64> m;
    for (const QSqlRecord& l : r.linhas)
        m.insert(l.value(0).toString(), db::Dinheiro::deValor(l.value(1)).arredondaParaCentavos());
    return m;
}

// ---- The runs of a unit's students, for a parcel (its month) due on the 10th

struct Rodada {
    const char* nome;
    // The failure's text, empty when the run concluded.
    QString (*roda)(const Escola& e, const QString& unidade, int parcela);
};
void PrintTo(const Rodada& r, std::ostream* os) { *os << r.nome; }

template <char Tipo>
QString emLote(const Escola& e, const QString& unidade, int parcela)
{
    return escola_das_janelas::geraParcelaEmLote(e, unidade, parcela, QLatin1Char(Tipo));
}

template <billing::Edicao E>
QString daEdicao(const Escola& e, const QString& unidade, int parcela)
{
    sessao().UnidadeAtual = unidade;
    billing::PedidoDaEdicao p;
    p.edicao = E;
    p.unidade = unidade;
    p.ano = e.ano;
    p.tipo = QStringLiteral("P");
    p.parcela = ui::doisDigitos(parcela);
    p.mes = parcela;
    p.dia = 10;
    const billing::ResultadoDaEdicao r = billing::GeracaoDasEdicoes(p).gera();
    return r.situacao == billing::ResultadoDaEdicao::Situacao::Concluida ? QString() : r.erro;
}

constexpr int kContaDoComponente = 90;

bank::PedidoCobreBem pedidoCobreBem(const Escola& e, const QString& unidade, int parcela)
{
    bank::PedidoCobreBem p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = e.ano;
    p.mes = parcela;
    p.parcela = ui::doisDigitos(parcela);
    p.dia = 10;
    p.chaveConta = kContaDoComponente;
    p.banco = QStringLiteral("341");
    p.hoje = QDate(e.ano.toInt(), 1, 2);
    return p;
}

// "Gerar" of the component's form, then "Boleto": the titles of the
// students marked for remittance are stored with their numbers by the
// second step, from the component's Itaú account.
bank::ResultadoCobreBem geraEImprime(const Escola& e, const QString& unidade, int parcela)
{
    db::executa(QStringLiteral("UPDATE OR INSERT INTO CONTASCORRENTES (CHAVECONTACORRENTE, AGENCIACEDENTE, CONTACORRENTECEDENTE, "
                               "BANCO, CODIGOCEDENTE, INICIONOSSONUMERO, FIMNOSSONUMERO, PROXIMONOSSONUMERO, NOMECEDENTE, "
                               "CARTEIRA) VALUES (?, '0057', '12345', '341', '7', '1', '99999999', '1', 'COLEGIO', '175') "
                               "MATCHING (CHAVECONTACORRENTE)"),
                {kContaDoComponente});
    bank::ResultadoCobreBem r = bank::geraTitulosBoleto(pedidoCobreBem(e, unidade, parcela));
    QString erro;
    if (r.certo && !r.documentos.isEmpty()
        && !bank::emiteDocumentos(kContaDoComponente, r.documentos, QString(), QDate(e.ano.toInt(), 1, 2), nullptr, &erro)) {
        r.certo = false;
        r.erro = erro;
    }
    return r;
}

QString cobreBem(const Escola& e, const QString& unidade, int parcela)
{
    sessao().UnidadeAtual = unidade;
    const bank::ResultadoCobreBem r = geraEImprime(e, unidade, parcela);
    return r.certo ? QString() : r.erro;
}

QString porFamilia(const Escola& e, const QString& unidade, int parcela)
{
    sessao().UnidadeAtual = unidade;
    billing::PedidoPorFamilia p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = e.ano;
    p.dia = 10;
    p.mes = parcela;
    p.parcela = ui::doisDigitos(parcela);
    p.chaveConta = e.chaveDaConta;
    p.remessa = false;
    p.hoje = QDate(e.ano.toInt(), 1, 2);
    const billing::ResultadoPorFamilia r = billing::geraCarnesPorFamilia(p, {}, {});
    return r.certo ? QString() : r.erro;
}

class MudancaDeUnidade : public NaEscolaDasJanelas {
protected:
    QString f1() const { return escola->rgm.value(QStringLiteral("F1")); }
    QString proximoAno() const { return QString::number(escola->ano.toInt() + 1); }
    // F1's fee in unit 01.
    qint64 taxaDeF1() const { return escola->mensalidadeDe(f1()); }
};

class RodadaDoAno : public MudancaDeUnidade, public ::testing::WithParamInterface<Rodada> {};

// His next year's record says "T": December of the year he did study is
// still billed to him in his unit, by every run that bills students one by
// one.
TEST_P(RodadaDoAno, CobraOAnoEmQueEleEstudouQuandoOAnoSeguinteDizTransferido)
{
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, proximoAno(), fichaDeF1(*escola, QStringLiteral("T"))));
    const QString falha = GetParam().roda(*escola, k01, 12);
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_EQ(mensalidades(k01, escola->ano, f1()).value(QStringLiteral("12")), taxaDeF1()) << mensagens.textos().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rodadas, RodadaDoAno,
                         ::testing::Values(Rodada{"LoteGeral", emLote<'G'>}, Rodada{"LoteNormal", emLote<'N'>},
                                           Rodada{"Itau", daEdicao<billing::Edicao::Itau>},
                                           Rodada{"Quelm", daEdicao<billing::Edicao::Quelm>},
                                           Rodada{"BancoDoBrasil", daEdicao<billing::Edicao::BancoDoBrasil>},
                                           Rodada{"CobreBem", cobreBem}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The family booklet adds his fee to his family's title of that December.
TEST_F(MudancaDeUnidade, OCarneDaFamiliaSomaAMensalidadeDeQuemOAnoSeguinteDizTransferido)
{
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, proximoAno(), fichaDeF1(*escola, QStringLiteral("T"))));
    const QString falha = porFamilia(*escola, k01, 12);
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
    // The family's title goes under F2, of the higher series.
    const QString f2 = escola->rgm.value(QStringLiteral("F2"));
    EXPECT_EQ(mensalidades(k01, escola->ano, f2).value(QStringLiteral("12")), taxaDeF1() + escola->mensalidadeDe(f2));
}

// "Excluir Histórico" of that "T" record gives him back his type: he is
// billed again and his student row no longer says transferred.
TEST_F(MudancaDeUnidade, ExcluirOHistoricoTransferidoDevolveOTipoDoAluno)
{
    const QString proximo = proximoAno();
    const masterdata::FichaDoAluno f = fichaDeF1(*escola, QStringLiteral("T"));
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, proximo, f));
    sessao().UnidadeAtual = k01;
    mensagens.responde(ui::Resposta::Sim);
    ASSERT_TRUE(masterdata::excluiHistorico(k01, proximo, f, true));
    const db::Resultado tipo =
        db::executa(QStringLiteral("SELECT ALUTIPMAT FROM XOVDALU WHERE ALUNUMUNI = ? AND ALUNUMMAT = ?"), {k01, f1()});
    ASSERT_TRUE(tipo.ok && tipo.linhas.size() == 1);
    EXPECT_EQ(tipo.valor().toString(), QStringLiteral("N"));
    const QString falha = emLote<'N'>(*escola, k01, 12);
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_EQ(mensalidades(k01, escola->ano, f1()).value(QStringLiteral("12")), taxaDeF1());
}

// The individual generation in the unit he left bills the months before
// the one he left in, and refuses the later ones, telling the clerk; the
// unit that received him bills those.
TEST_F(MudancaDeUnidade, AGeracaoIndividualDaUnidadeQueEleDeixouNaoCobraOsMesesDaOutra)
{
    const int ano = escola->ano.toInt();
    const QString novo = transfereF1(*escola, QDate(ano, 3, 15), false);
    ASSERT_FALSE(novo.isEmpty());
    struct Caso {
        QString unidade, rgm;
        int mes;
        bool cobra;
    };
    for (const Caso& c : {Caso{k01, f1(), 2, true}, Caso{k01, f1(), 3, false}, Caso{k01, f1(), 4, false},
                          Caso{k02, novo, 3, true}, Caso{k02, novo, 4, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2 mês %3").arg(c.unidade, c.rgm).arg(c.mes).toStdString());
        sessao().UnidadeAtual = c.unidade;
        const auto alunos = billing::alunosParaGeracao(c.unidade, escola->ano, c.rgm, true);
        ASSERT_TRUE(alunos && alunos->size() == 1);
        mensagens.mostradas.clear();
        const billing::Geracao g = billing::geraTituloDaParcela(
            alunos->first(), {c.unidade, escola->ano, QStringLiteral("P"), QStringLiteral("10"), QString::number(c.mes),
                              ui::doisDigitos(c.mes)},
            QDate(ano, 1, 5));
        EXPECT_EQ(g, c.cobra ? billing::Geracao::Gravado : billing::Geracao::Recusado);
        EXPECT_EQ(mensalidades(c.unidade, escola->ano, c.rgm).contains(ui::doisDigitos(c.mes)), c.cobra);
        if (!c.cobra) {
            ASSERT_EQ(mensagens.mostradas.size(), 1);
            EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("15/03/%1").arg(ano))) << mensagens.ultimo().toStdString();
        }
    }
}

// Saved again with his RGM in unit 02, he is not billed there for the month
// he paid in unit 01, and the run names him; a month no unit billed is
// billed in 02.
TEST_F(MudancaDeUnidade, OBoletoDaNovaUnidadeNaoCobraOMesJaCobradoNaOutra)
{
    const int ano = escola->ano.toInt();
    ASSERT_EQ(pagaJaneiroDeF1(*escola), QString());
    ASSERT_EQ(transfereF1(*escola, QDate(ano, 3, 15), true), f1());

    sessao().UnidadeAtual = k02;
    const bank::ResultadoCobreBem janeiro = geraEImprime(*escola, k02, 1);
    ASSERT_TRUE(janeiro.certo) << janeiro.erro.toStdString();
    EXPECT_FALSE(mensalidades(k02, escola->ano, f1()).contains(QStringLiteral("01")));
    QStringList nomeados;
    for (const billing::AlunoSemTitulo& a : janeiro.cobradosEmOutraUnidade)
        nomeados << a.rgm + QLatin1Char('/') + a.parcela;
    EXPECT_EQ(nomeados, QStringList{f1() + QStringLiteral("/01")});

    const bank::ResultadoCobreBem abril = geraEImprime(*escola, k02, 4);
    ASSERT_TRUE(abril.certo) << abril.erro.toStdString();
    EXPECT_TRUE(mensalidades(k02, escola->ano, f1()).contains(QStringLiteral("04")));
    EXPECT_TRUE(abril.cobradosEmOutraUnidade.isEmpty());
}

}  // namespace
