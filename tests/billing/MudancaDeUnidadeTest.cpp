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
#include <string_view>
#include <vector>

// A child who changes units: F1 of the school the windows make studies in
// unit 01's 1S A; the clerk records that he left (his record of the year
// saved again as "T" with the date) and enrols him in unit 02, or marks his
// next year's record "T". Every run, title and list takes the unit that
// bills each month from his enrolments, never from his latest type.
using escola_das_janelas::Escola;
using escola_das_janelas::fichaDeF1;
using escola_das_janelas::mensalidades;
using escola_das_janelas::pagaJaneiroDeF1;
using escola_das_janelas::salvaF1NaUnidade01;
using escola_das_janelas::transfereF1;

namespace {

const QString k01 = QStringLiteral("01"), k02 = QStringLiteral("02");

// ---- The runs of a unit's students, for a parcel (its month) due on the 10th

// What a run told: the failure's text (empty when it concluded) and the
// parcels it named as billed in another unit, as "RGM/parcel".
struct Rodou {
    QString falha;
    QStringList emOutraUnidade;
};
QStringList nomeados(const QList<billing::AlunoSemTitulo>& alunos)
{
    QStringList n;
    for (const billing::AlunoSemTitulo& a : alunos)
        n << a.rgm + QLatin1Char('/') + a.parcela;
    return n;
}

struct Rodada {
    const char* nome;
    Rodou (*roda)(const Escola& e, const QString& unidade, int parcela);
};
void PrintTo(const Rodada& r, std::ostream* os) { *os << r.nome; }

template <char Tipo>
Rodou emLote(const Escola& e, const QString& unidade, int parcela)
{
    sessao().UnidadeAtual = unidade;
    const billing::ResultadoDeCarnes r = billing::geraCarnes(pedidoDaParcelaEmLote(e, unidade, parcela, QLatin1Char(Tipo)), {});
    return {r.certo ? QString() : r.erro, nomeados(r.cobradosEmOutraUnidade)};
}

template <billing::Edicao E>
Rodou daEdicao(const Escola& e, const QString& unidade, int parcela)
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
    return {r.situacao == billing::ResultadoDaEdicao::Situacao::Concluida ? QString() : r.erro, nomeados(r.cobradosEmOutraUnidade)};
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
bank::ResultadoCobreBem geraEImprime(const Escola& e, const bank::PedidoCobreBem& p)
{
    db::executa(QStringLiteral("UPDATE OR INSERT INTO CONTASCORRENTES (CHAVECONTACORRENTE, AGENCIACEDENTE, CONTACORRENTECEDENTE, "
                               "BANCO, CODIGOCEDENTE, INICIONOSSONUMERO, FIMNOSSONUMERO, PROXIMONOSSONUMERO, NOMECEDENTE, "
                               "CARTEIRA) VALUES (?, '0057', '12345', '341', '7', '1', '99999999', '1', 'COLEGIO', '175') "
                               "MATCHING (CHAVECONTACORRENTE)"),
                {kContaDoComponente});
    bank::ResultadoCobreBem r = bank::geraTitulosBoleto(p);
    QString erro;
    if (r.certo && !r.documentos.isEmpty()
        && !bank::emiteDocumentos(kContaDoComponente, r.documentos, QString(), QDate(e.ano.toInt(), 1, 2), nullptr, &erro)) {
        r.certo = false;
        r.erro = erro;
    }
    return r;
}

Rodou cobreBem(const Escola& e, const QString& unidade, int parcela)
{
    sessao().UnidadeAtual = unidade;
    const bank::ResultadoCobreBem r = geraEImprime(e, pedidoCobreBem(e, unidade, parcela));
    return {r.certo ? QString() : r.erro, nomeados(r.cobradosEmOutraUnidade)};
}

Rodou porFamilia(const Escola& e, const QString& unidade, int parcela)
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
    return {r.certo ? QString() : r.erro, nomeados(r.cobradosEmOutraUnidade)};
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
// one. His own due day (the 10th) is the year's before his next year is
// saved: the boleto component's run bills only a child with a day of his own
// in the year.
TEST_P(RodadaDoAno, CobraOAnoEmQueEleEstudouQuandoOAnoSeguinteDizTransferido)
{
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, escola->ano, fichaDeF1(*escola, QStringLiteral("N"))));
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, proximoAno(), fichaDeF1(*escola, QStringLiteral("T"))));
    const QString falha = GetParam().roda(*escola, k01, 12).falha;
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_EQ(mensalidades(k01, escola->ano, f1()).value(QStringLiteral("12")), taxaDeF1()) << mensagens.textos().join(QLatin1Char('\n')).toStdString();
}

// Every generator of the edition, as its window runs it.
const Rodada kRodadas[] = {{"LoteGeral", emLote<'G'>},
                           {"LoteNormal", emLote<'N'>},
                           {"Itau", daEdicao<billing::Edicao::Itau>},
                           {"Quelm", daEdicao<billing::Edicao::Quelm>},
                           {"BancoDoBrasil", daEdicao<billing::Edicao::BancoDoBrasil>},
                           {"Brix", daEdicao<billing::Edicao::Brix>},
                           {"Belmoro", daEdicao<billing::Edicao::Belmoro>},
                           {"CobreBem", cobreBem}};
std::string nomeDaRodada(const ::testing::TestParamInfo<Rodada>& info) { return info.param.nome; }

INSTANTIATE_TEST_SUITE_P(Rodadas, RodadaDoAno, ::testing::ValuesIn(kRodadas), nomeDaRodada);

// The family booklet adds his fee to his family's title of that December.
TEST_F(MudancaDeUnidade, OCarneDaFamiliaSomaAMensalidadeDeQuemOAnoSeguinteDizTransferido)
{
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, proximoAno(), fichaDeF1(*escola, QStringLiteral("T"))));
    const QString falha = porFamilia(*escola, k01, 12).falha;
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
    const QString falha = emLote<'N'>(*escola, k01, 12).falha;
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
    const bank::ResultadoCobreBem janeiro = geraEImprime(*escola, pedidoCobreBem(*escola, k02, 1));
    ASSERT_TRUE(janeiro.certo) << janeiro.erro.toStdString();
    EXPECT_FALSE(mensalidades(k02, escola->ano, f1()).contains(QStringLiteral("01")));
    QStringList nomeados;
    for (const billing::AlunoSemTitulo& a : janeiro.cobradosEmOutraUnidade)
        nomeados << a.rgm + QLatin1Char('/') + a.parcela;
    EXPECT_EQ(nomeados, QStringList{f1() + QStringLiteral("/01")});

    const bank::ResultadoCobreBem abril = geraEImprime(*escola, pedidoCobreBem(*escola, k02, 4));
    ASSERT_TRUE(abril.certo) << abril.erro.toStdString();
    EXPECT_TRUE(mensalidades(k02, escola->ano, f1()).contains(QStringLiteral("04")));
    EXPECT_TRUE(abril.cobradosEmOutraUnidade.isEmpty());
}

// ---- Which unit bills a month, in every run that bills the unit's students

class RodadaDaUnidade : public MudancaDeUnidade, public ::testing::WithParamInterface<Rodada> {
protected:
    int ano() const { return escola->ano.toInt(); }
    Rodou roda(const QString& unidade, int parcela)
    {
        const Rodou r = GetParam().roda(*escola, unidade, parcela);
        EXPECT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
        return r;
    }
    // He leaves unit 01 on 15/04 for unit 02; unit 01 runs March late, then
    // April, and unit 02 April.
    void cobraAntesDaSaida(bool mesmoRgm)
    {
        const QString em02 = transfereF1(*escola, QDate(ano(), 4, 15), mesmoRgm);
        ASSERT_FALSE(em02.isEmpty());
        EXPECT_TRUE(roda(k01, 3).emOutraUnidade.isEmpty());
        roda(k01, 4);
        roda(k02, 4);
        const auto em01 = mensalidades(k01, escola->ano, f1());
        EXPECT_EQ(em01.value(QStringLiteral("03")), taxaDeF1()) << mensagens.textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(em01.contains(QStringLiteral("04")));
        EXPECT_TRUE(mensalidades(k02, escola->ano, em02).contains(QStringLiteral("04")));
    }
};

// He left unit 01 on 15/04 for unit 02 (under a new RGM or his own); unit
// 01 runs March late, after that: March is his in 01, April and after are
// not, and the unit that received him bills April.
TEST_P(RodadaDaUnidade, AUnidadeQueEleDeixouCobraAtrasadaOsMesesAntesDaSaidaComRgmNovo) { cobraAntesDaSaida(false); }
TEST_P(RodadaDaUnidade, AUnidadeQueEleDeixouCobraAtrasadaOsMesesAntesDaSaidaComOMesmoRgm) { cobraAntesDaSaida(true); }

// Unit 01 billed his April (its batch run) before he moved, on 15/04, to
// unit 02 keeping his RGM: unit 02's run of April does not bill him again,
// and names him with the unit that billed him; May is unit 02's.
TEST_P(RodadaDaUnidade, AUnidadeQueORecebeNaoCobraDeNovoOMesJaCobradoNaOutra)
{
    ASSERT_TRUE(emLote<'G'>(*escola, k01, 4).falha.isEmpty());
    ASSERT_EQ(mensalidades(k01, escola->ano, f1()).value(QStringLiteral("04")), taxaDeF1());
    // The save of the move names that April; the clerk keeps it in unit 01.
    mensagens.responde(ui::Resposta::Nao);
    ASSERT_EQ(transfereF1(*escola, QDate(ano(), 4, 15), true), f1());
    const Rodou abril = roda(k02, 4);
    EXPECT_FALSE(mensalidades(k02, escola->ano, f1()).contains(QStringLiteral("04")));
    EXPECT_EQ(abril.emOutraUnidade, QStringList{f1() + QStringLiteral("/04")});
    const Rodou maio = roda(k02, 5);
    EXPECT_TRUE(mensalidades(k02, escola->ano, f1()).contains(QStringLiteral("05")));
    EXPECT_TRUE(maio.emOutraUnidade.isEmpty());
}

// Unit 01's family booklets billed his April under his sister's RGM before
// he moved, on 15/04, to unit 02 keeping his: no run of unit 02 bills his
// April again (it names him with the unit that billed him); May is unit 02's.
TEST_P(RodadaDaUnidade, AUnidadeQueORecebeNaoCobraDeNovoOMesQueOCarneDaFamiliaCobrouNaOutra)
{
    const QString f2 = escola->rgm.value(QStringLiteral("F2"));
    ASSERT_TRUE(porFamilia(*escola, k01, 4).falha.isEmpty());
    ASSERT_EQ(mensalidades(k01, escola->ano, f2).value(QStringLiteral("04")), taxaDeF1() + escola->mensalidadeDe(f2));
    ASSERT_FALSE(mensalidades(k01, escola->ano, f1()).contains(QStringLiteral("04")));
    ASSERT_EQ(transfereF1(*escola, QDate(ano(), 4, 15), true), f1());
    const Rodou abril = roda(k02, 4);
    EXPECT_FALSE(mensalidades(k02, escola->ano, f1()).contains(QStringLiteral("04")));
    EXPECT_EQ(abril.emOutraUnidade, QStringList{f1() + QStringLiteral("/04")});
    const Rodou maio = roda(k02, 5);
    EXPECT_TRUE(mensalidades(k02, escola->ano, f1()).contains(QStringLiteral("05")));
    EXPECT_TRUE(maio.emOutraUnidade.isEmpty());
}

// The run for "N" enrolments only is left out: the type the clerk chose
// leaves his "T" record out.
std::vector<Rodada> rodadasDeTodosOsTipos()
{
    std::vector<Rodada> r;
    for (const Rodada& x : kRodadas)
        if (std::string_view(x.nome) != "LoteNormal")
            r.push_back(x);
    return r;
}

INSTANTIATE_TEST_SUITE_P(Rodadas, RodadaDaUnidade, ::testing::ValuesIn(rodadasDeTodosOsTipos()), nomeDaRodada);

// The family's title of March, run late in unit 01 after he left on 15/04,
// adds his fee; April's does not, and unit 02 names him for the April unit
// 01's batch run billed him before he moved with his RGM.
TEST_F(MudancaDeUnidade, OCarneDaFamiliaCobraOMesAntesDaSaidaENaoODaOutraUnidade)
{
    const int ano = escola->ano.toInt();
    const QString f2 = escola->rgm.value(QStringLiteral("F2"));
    ASSERT_TRUE(emLote<'G'>(*escola, k01, 4).falha.isEmpty());
    // The save of the move names that April; the clerk keeps it in unit 01.
    mensagens.responde(ui::Resposta::Nao);
    ASSERT_EQ(transfereF1(*escola, QDate(ano, 4, 15), true), f1());
    ASSERT_TRUE(porFamilia(*escola, k01, 3).falha.isEmpty());
    ASSERT_TRUE(porFamilia(*escola, k01, 5).falha.isEmpty());
    const auto em01 = mensalidades(k01, escola->ano, f2);
    EXPECT_EQ(em01.value(QStringLiteral("03")), taxaDeF1() + escola->mensalidadeDe(f2));
    EXPECT_EQ(em01.value(QStringLiteral("05")), escola->mensalidadeDe(f2));
    const Rodou abril = porFamilia(*escola, k02, 4);
    EXPECT_TRUE(abril.falha.isEmpty()) << abril.falha.toStdString();
    EXPECT_EQ(abril.emOutraUnidade, QStringList{f1() + QStringLiteral("/04")});
    EXPECT_FALSE(mensalidades(k02, escola->ano, f1()).contains(QStringLiteral("04")));
}

// He arrives in unit 02 on 15/04 (his own RGM, unit 01 having billed his
// January to March, or a new one): a whole-year run of unit 02, batch or
// boleto, bills April to December only, and names the months unit 01 billed.
struct Chegada {
    bool mesmoRgm, boleto;
};
void PrintTo(const Chegada& c, std::ostream* os) { *os << (c.mesmoRgm ? "mesmo RGM" : "RGM novo") << (c.boleto ? ", boleto" : ", lote"); }
class AnoDeQuemChega : public MudancaDeUnidade, public ::testing::WithParamInterface<Chegada> {};

TEST_P(AnoDeQuemChega, OAnoInteiroComecaNoMesDaMatricula)
{
    const int ano = escola->ano.toInt();
    const Chegada c = GetParam();
    QStringList abrilADezembro;
    for (int m = 4; m <= 12; ++m)
        abrilADezembro << ui::doisDigitos(m);
    for (int m = 1; m <= 3; ++m)
        ASSERT_TRUE(emLote<'G'>(*escola, k01, m).falha.isEmpty());
    const QString em02 = transfereF1(*escola, QDate(ano, 4, 15), c.mesmoRgm);
    ASSERT_FALSE(em02.isEmpty());
    sessao().UnidadeAtual = k02;
    QStringList nomeadosNaRun;
    if (c.boleto) {
        bank::PedidoCobreBem p = pedidoCobreBem(*escola, k02, 1);
        p.anual = true;
        p.rgm = em02;
        const bank::ResultadoCobreBem r = geraEImprime(*escola, p);
        ASSERT_TRUE(r.certo) << r.erro.toStdString();
        nomeadosNaRun = nomeados(r.cobradosEmOutraUnidade);
    } else {
        billing::PedidoDeCarnes p = pedidoDaParcelaEmLote(*escola, k02, 1, QLatin1Char('G'));
        p.anual = true;
        p.rgm = em02;
        const billing::ResultadoDeCarnes r = billing::geraCarnes(p, {});
        ASSERT_TRUE(r.certo) << r.erro.toStdString();
        EXPECT_EQ(r.titulos, 9);
        nomeadosNaRun = nomeados(r.cobradosEmOutraUnidade);
    }
    EXPECT_EQ(mensalidades(k02, escola->ano, em02).keys(), abrilADezembro);
    const QStringList deJaneiroAMarco{em02 + QStringLiteral("/01"), em02 + QStringLiteral("/02"), em02 + QStringLiteral("/03")};
    EXPECT_EQ(nomeadosNaRun, c.mesmoRgm ? deJaneiroAMarco : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Chegadas, AnoDeQuemChega,
                         ::testing::Values(Chegada{true, false}, Chegada{true, true}, Chegada{false, false}, Chegada{false, true}),
                         [](const auto& info) {
                             return std::string(info.param.mesmoRgm ? "MesmoRgm" : "RgmNovo") + (info.param.boleto ? "Boleto" : "Lote");
                         });

// The individual generation of unit 02 refuses the April unit 01 billed
// him before he moved with his RGM, naming unit 01, and bills May.
TEST_F(MudancaDeUnidade, AGeracaoIndividualNaoCobraOMesJaCobradoEmOutraUnidade)
{
    const int ano = escola->ano.toInt();
    ASSERT_TRUE(emLote<'G'>(*escola, k01, 4).falha.isEmpty());
    // The save of the move names that April; the clerk keeps it in unit 01.
    mensagens.responde(ui::Resposta::Nao);
    ASSERT_EQ(transfereF1(*escola, QDate(ano, 4, 15), true), f1());
    sessao().UnidadeAtual = k02;
    const auto alunos = billing::alunosParaGeracao(k02, escola->ano, f1(), true);
    ASSERT_TRUE(alunos && alunos->size() == 1);
    for (const int mes : {4, 5}) {
        mensagens.mostradas.clear();
        const billing::Geracao g = billing::geraTituloDaParcela(
            alunos->first(), {k02, escola->ano, QStringLiteral("P"), QStringLiteral("10"), QString::number(mes), ui::doisDigitos(mes)},
            QDate(ano, 1, 5));
        EXPECT_EQ(g, mes == 4 ? billing::Geracao::Recusado : billing::Geracao::Gravado);
        EXPECT_EQ(mensalidades(k02, escola->ano, f1()).contains(ui::doisDigitos(mes)), mes == 5);
        if (mes == 4) {
            ASSERT_EQ(mensagens.mostradas.size(), 1);
            EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("já foi cobrada na unidade 01"))) << mensagens.ultimo().toStdString();
        }
    }
}

// A discount of 33,3333 % is stored as the title was computed with it, by
// the individual generation and by the batch run.
TEST_F(MudancaDeUnidade, OTituloGuardaODescontoComQueFoiCalculado)
{
    masterdata::FichaDoAluno f = fichaDeF1(*escola, QStringLiteral("N"));
    f.percDesconto = QStringLiteral("33,3333");
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, escola->ano, f));
    sessao().UnidadeAtual = k01;
    const auto alunos = billing::alunosParaGeracao(k01, escola->ano, f1(), true);
    ASSERT_TRUE(alunos && alunos->size() == 1);
    ASSERT_EQ(billing::geraTituloDaParcela(alunos->first(),
                                           {k01, escola->ano, QStringLiteral("P"), QStringLiteral("10"), QStringLiteral("2"),
                                            QStringLiteral("02")},
                                           QDate(escola->ano.toInt(), 1, 5)),
              billing::Geracao::Gravado);
    ASSERT_TRUE(emLote<'G'>(*escola, k01, 3).falha.isEmpty());
    const db::Resultado r = db::executa(QStringLiteral("SELECT CARNUMPAR, CARPERDES FROM XOVDCAR WHERE CARNUMUNI = ? AND "
                                                       "CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = 'P' ORDER BY CARNUMPAR"),
                                        {k01, escola->ano, f1()});
    ASSERT_TRUE(r.ok && r.linhas.size() == 2) << r.mensagem().toStdString();
    for (const QSqlRecord& l : r.linhas)
        EXPECT_EQ(db::Dinheiro::deValor(l.value(1)), db::Dinheiro::deValor(QVariant(33.3333))) << l.value(0).toString().toStdString();
}

}  // namespace
