#include "app/Sessao.h"
#include "bank/ArquivoDeRetornoDeTeste.h"
#include "db/Consulta.h"
#include "db/Dinheiro.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/Planos.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"
#include "reports/finance/BaixasAutomaticas.h"
#include "reports/finance/BaixasENossoNumero.h"
#include "reports/finance/ControleDePagamentos.h"
#include "reports/finance/Descontos.h"
#include "reports/finance/IntegracaoContabil.h"
#include "reports/finance/ListaDeCheques.h"
#include "reports/finance/ListaDePagamentos.h"
#include "reports/finance/ListaParaContabilidade.h"
#include "reports/finance/MapaGrafico.h"
#include "reports/finance/PosicaoDaFamilia.h"
#include "reports/finance/PosicaoMatricial.h"
#include "reports/finance/RelacoesDasEdicoes.h"
#include "reports/finance/RelacoesDePagamento.h"
#include "reports/finance/ResumoDoFinanceiro.h"
#include "settlement/Baixa.h"
#include "support/MudancaDeUnidade.h"
#include "support/NaEscolaDasJanelas.h"

#include <QFile>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

// The financial lists read a title in the unit and school year that hold
// it, whatever the child's enrolment says now, on the school the windows
// make: F1 of unit 01's 1S A, his fee paid at the counter by cheque, then
// his record of the year deleted ("Excluir  Histórico"), his RGM enrolled in
// unit 02 too, or his fees falling due and paid outside the calendar year
// of the school year. Each list's rows are checked against the titles
// table, read here without any join.
using escola_das_janelas::fichaDeF1;
using escola_das_janelas::geraParcelaEmLote;
using escola_das_janelas::salvaF1NaUnidade01;
using escola_das_janelas::transfereF1;

namespace {

const QString k01 = QStringLiteral("01");

// A list of the unit, run as its window runs it: the number of rows it
// read, or -1 when the search failed.
struct Lista {
    const char* nome;
    std::function<int()> linhas;
    // The titles it covers, counted in XOVDCAR alone (unit 01 bound first).
    QString condicao;
    QVariantList valores;
};

template <class L>
int contagem(const L& lido)
{
    return lido ? int((*lido).size()) : -1;
}

class TituloNaSuaUnidadeEAno : public NaEscolaDasJanelas {
protected:
    QString f1() const { return escola->rgm.value(QStringLiteral("F1")); }
    int ano() const { return escola->ano.toInt(); }

    // F1's monthly fee of the parcel paid at the counter of unit 01 on the
    // day, by a cheque good that day; the failure's text, empty when paid.
    QString pagaF1(const QString& parcela, const QDate& dia)
    {
        sessao().UnidadeAtual = k01;
        QString erro;
        QList<baixa::LinhaDeBaixa> linhas = baixa::carregaTitulos(k01, escola->ano, f1(), 0, &erro);
        for (baixa::LinhaDeBaixa& l : linhas) {
            if (l.tipo != QLatin1String("P") || l.parcela != parcela)
                continue;
            l.dataPagto = dia;
            l.flag = QStringLiteral("S");
            if (!baixa::recalculaLinha(l, 0, QStringLiteral("1S"), dia, &erro))
                return erro;
            l.chequesAbertos = true;
            l.cheques << baixa::Cheque{QStringLiteral("341"), QStringLiteral("000123"), dia, dia, QStringLiteral("S"),
                                       l.valorReceber.value_or(db::Dinheiro()), {}};
            baixa::marcaCheques(l, 0);
            return baixa::gravaLinha(l, &erro, nullptr, dia) ? QString() : erro;
        }
        return erro.isEmpty() ? QStringLiteral("a parcela ") + parcela + QStringLiteral(" de F1 não foi encontrada") : erro;
    }

    int titulos(const QString& condicao, QVariantList valores) const
    {
        valores.prepend(k01);
        const db::Resultado r =
            db::executa(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = ? AND ") + condicao, valores);
        EXPECT_TRUE(r.ok) << r.mensagem().toStdString();
        return r.valor().toInt();
    }

    int titulosDeF1() const
    {
        return titulos(QStringLiteral("CARANOLET = ? AND CARNUMMAT = ?"), {escola->ano, f1()});
    }

    // Each list reads every title it covers, each once.
    void confere(const QList<Lista>& listas)
    {
        for (const Lista& l : listas) {
            SCOPED_TRACE(l.nome);
            EXPECT_EQ(l.linhas(), titulos(l.condicao, l.valores));
        }
    }

    bool f1NoMapaGrafico(const QString& anoLetivo) const
    {
        financeiro::FiltroDoMapaGrafico f;
        f.unidade = k01;
        f.ano = anoLetivo;
        const db::Resultado alunos = financeiro::alunosDoMapaGrafico(f);
        EXPECT_TRUE(alunos.ok) << alunos.mensagem().toStdString();
        for (const QSqlRecord& a : alunos.linhas)
            if (a.value(QStringLiteral("HISNUMMAT")).toString() == f1())
                return true;
        return false;
    }
};

// The lists of unit 01 over a period of one month, each with the titles
// it covers; the lists with a month box take the period's month.
QList<Lista> listasDoPeriodo(const QString& anoLetivo, const QDate& inicio, const QDate& fim)
{
    QList<Lista> l;
    const int mes = inicio.month();
    const auto periodo = [&](auto& f) {
        f.inicio = inicio;
        f.fim = fim;
    };
    {
        financeiro::FiltroDaRelacao f;
        periodo(f);
        f.unidade = k01;
        l << Lista{"relação de pagamentos", [f] { return contagem(financeiro::buscaRelacaoDePagamentos(f)); },
                   QStringLiteral("CARTIPPAG <> 'D' AND CARDATPAG BETWEEN ? AND ?"), {inicio, fim}};
    }
    {
        financeiro::FiltroDeBaixas f;
        periodo(f);
        f.unidade = k01;
        f.tipoDeBaixa = QStringLiteral("M");
        l << Lista{"pagamentos por baixa manual", [f] { return contagem(financeiro::buscaPagamentosPorBaixa(f)); },
                   QStringLiteral("CARTIPPAG <> 'D' AND CARTIPBAI = 'M' AND CARDATPAG BETWEEN ? AND ?"), {inicio, fim}};
    }
    {
        financeiro::FiltroDaEdicao f;
        periodo(f);
        f.unidade = k01;
        f.anoLetivo = anoLetivo;
        l << Lista{"pagamentos da edição Quelm", [f] { return contagem(financeiro::buscaRelacaoDaEdicao(f)); },
                   QStringLiteral("CARANOLET = ? AND CARTIPPAG NOT IN ('M', 'R') AND CARDATPAG BETWEEN ? AND ?"),
                   {anoLetivo, inicio, fim}};
        f.edicao = financeiro::EdicaoDaRelacao::Osko;
        l << Lista{"pagamentos da edição Osko", [f] { return contagem(financeiro::buscaRelacaoDaEdicao(f)); },
                   QStringLiteral("CARDATPAG BETWEEN ? AND ?"), {inicio, fim}};
    }
    {
        financeiro::FiltroDoPeriodo f;
        periodo(f);
        f.unidade = k01;
        f.anoLetivo = anoLetivo;
        l << Lista{"baixas manuais", [f] { return contagem(financeiro::buscaBaixasManuais(f)); },
                   QStringLiteral("CARANOLET = ? AND CARTIPPAG = 'P' AND CARTIPBAI = 'M' AND CARDATPAG BETWEEN ? AND ?"),
                   {anoLetivo, inicio, fim}};
    }
    for (const bool belmoro : {false, true}) {
        financeiro::FiltroDeCheques f;
        periodo(f);
        f.unidade = k01;
        f.anoLetivo = anoLetivo;
        f.belmoro = belmoro;
        l << Lista{belmoro ? "cheques (Belmoro)" : "cheques",
                   [f] { return contagem(financeiro::buscaPagamentosComCheque(f)); },
                   QStringLiteral("CARANOLET = ? AND CARDATPAG BETWEEN ? AND ? AND ")
                       + (belmoro ? QStringLiteral("CARCHEQUE = 'S'") : QStringLiteral("CARCHEQUE <> 'N' AND CARTIPPAG <> 'D'")),
                   {anoLetivo, inicio, fim}};
    }
    {
        financeiro::FiltroDaIntegracao f;
        f.unidade = k01;
        f.anoLetivo = anoLetivo;
        f.mes = mes;
        f.belmoro = true;
        l << Lista{"integração contábil (Belmoro)", [f] { return contagem(financeiro::buscaIntegracao(f)); },
                   QStringLiteral("CARANOLET = ? AND CARDATPAG IS NOT NULL AND EXTRACT(MONTH FROM CARDATPAG) = ?"),
                   {anoLetivo, mes}};
    }
    for (const bool porPagamento : {true, false}) {
        financeiro::FiltroDaContabilidade f;
        f.unidade = k01;
        f.anoLetivo = anoLetivo;
        f.serie = QStringLiteral("1S");
        f.turma = QStringLiteral("A");
        f.mes = mes;
        f.porPagamento = porPagamento;
        const QString data = porPagamento ? QStringLiteral("CARDATPAG") : QStringLiteral("CARDATVEN");
        l << Lista{porPagamento ? "lista para a contabilidade, por pagamento" : "lista para a contabilidade, por vencimento",
                   [f] { return contagem(financeiro::buscaContabilidade(f)); },
                   QStringLiteral("CARANOLET = ? AND CARTIPPAG <> 'D' AND CARDATPAG > '1900-01-01' AND EXTRACT(MONTH FROM ")
                       + data + QStringLiteral(") = ? AND CARNUMMAT IN (SELECT HISNUMMAT FROM XOVDHIS WHERE HISNUMUNI = '01' "
                                               "AND HISANOLET = CARANOLET AND HISNUMSER = '1S' AND HISTIPTUR = 'A')"),
                   {anoLetivo, mes}};
    }
    for (const int modelo : {1, 2}) {
        financeiro::FiltroDePagamentos f;
        periodo(f);
        f.unidade = k01;
        f.anoLetivo = anoLetivo;
        f.modelo = modelo;
        l << Lista{modelo == 1 ? "lista de pagamentos, modelo 1" : "lista de pagamentos, modelo 2",
                   [f] { return contagem(financeiro::buscaPagamentos(f)); },
                   modelo == 1 ? QStringLiteral("CARANOLET = ? AND CARTIPPAG = 'P' AND CARDATPAG BETWEEN ? AND ?")
                               : QStringLiteral("CARTIPPAG <> ? AND CARDATPAG BETWEEN ? AND ?"),
                   {modelo == 1 ? anoLetivo : QStringLiteral("D"), inicio, fim}};
    }
    return l;
}

// His record of the year deleted after his January fee was paid: every list
// of unit 01 still reads that payment and his titles, with no series.
TEST_F(TituloNaSuaUnidadeEAno, OTituloDeQuemTeveOHistoricoExcluidoContinuaNasListas)
{
    ASSERT_EQ(geraParcelaEmLote(*escola, k01, 1, QLatin1Char('G')), QString());
    ASSERT_EQ(pagaF1(QStringLiteral("01"), QDate(ano(), 1, 8)), QString());
    sessao().UnidadeAtual = k01;
    mensagens.responde(ui::Resposta::Sim);
    ASSERT_TRUE(masterdata::excluiHistorico(k01, escola->ano, fichaDeF1(*escola, QStringLiteral("N")), true));

    const QDate inicio(ano(), 1, 1), fim(ano(), 1, 31);
    QList<Lista> listas = listasDoPeriodo(escola->ano, inicio, fim);
    {
        financeiro::FiltroDaEdicao f;
        f.inicio = inicio;
        f.fim = fim;
        f.unidade = k01;
        f.edicao = financeiro::EdicaoDaRelacao::OskoVencto;
        listas << Lista{"pagamentos no vencimento (Osko)", [f] { return contagem(financeiro::buscaRelacaoDaEdicao(f)); },
                        QStringLiteral("CARDATVEN BETWEEN ? AND ?"), {inicio, fim}};
        financeiro::FiltroDoPeriodo n;
        n.inicio = inicio;
        n.fim = fim;
        n.unidade = k01;
        n.anoLetivo = escola->ano;
        listas << Lista{"nosso número", [n] { return contagem(financeiro::buscaNossoNumero(n)); },
                        QStringLiteral("CARANOLET = ? AND CARDATVEN BETWEEN ? AND ?"), {escola->ano, inicio, fim}};
    }
    listas << Lista{"controle de pagamentos", [this] { return contagem(financeiro::buscaControle(k01, escola->ano, 1)); },
                    QStringLiteral("CARANOLET = ? AND CARTIPPAG = 'P' AND CARDATVEN BETWEEN ? AND ?"),
                    {escola->ano, inicio, fim}};
    {
        financeiro::FiltroDaIntegracao f;
        f.unidade = k01;
        f.anoLetivo = escola->ano;
        f.mes = 1;
        listas << Lista{"integração contábil", [f] { return contagem(financeiro::buscaIntegracao(f)); },
                        QStringLiteral("CARTIPPAG <> 'D' AND CARDATPAG BETWEEN ? AND ?"), {inicio, fim}};
    }
    listas << Lista{"resumo do financeiro",
                    [this] {
                        return contagem(financeiro::buscaResumoDoFinanceiro(k01, escola->ano,
                                                                            financeiro::FiltroDoResumo::Parcela));
                    },
                    QStringLiteral("CARANOLET = ?"), {escola->ano}};
    listas << Lista{"posição da família",
                    [this] { return contagem(financeiro::titulosDaFamilia(k01, escola->ano, escola->familia)); },
                    QStringLiteral("CARANOLET = ? AND CARNUMMAT IN (SELECT ALUNUMMAT FROM XOVDALU WHERE ALUNUMUNI = '01' "
                                   "AND ALUNUMCOD = ?)"),
                    {escola->ano, escola->familia}};
    // The lists for the accountant ask for his class: a title with no record has none.
    listas.erase(std::remove_if(listas.begin(), listas.end(),
                                [](const Lista& l) { return QString::fromLatin1(l.nome).startsWith(QLatin1String("lista para")); }),
                 listas.end());
    confere(listas);
    EXPECT_EQ(contagem(financeiro::titulosDaPosicaoMatricial(k01, escola->ano, f1().toInt())), titulosDeF1());

    // The accountant's integration counts his payment, under a blank level
    // after the others.
    const db::Resultado dele = db::executa(
        QStringLiteral("SELECT CARVALPAG FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARANOLET = ? AND CARNUMMAT = ? "
                       "AND CARTIPPAG = 'P' AND CARNUMPAR = '01'"),
        {escola->ano, f1()});
    ASSERT_TRUE(dele.ok && dele.linhas.size() == 1);
    const db::Dinheiro pago = db::Dinheiro::deValor(dele.valor());
    ASSERT_TRUE(pago.positivo());
    financeiro::FiltroDaIntegracao fi;
    fi.unidade = k01;
    fi.anoLetivo = escola->ano;
    fi.mes = 1;
    const auto pagamentos = financeiro::buscaIntegracao(fi);
    ASSERT_TRUE(pagamentos);
    const financeiro::Integracao integracao = financeiro::acumulaIntegracao(*pagamentos, false, false);
    ASSERT_EQ(integracao.rotulos.size(), 6);
    EXPECT_EQ(integracao.rotulos.last(), QString());
    EXPECT_EQ(integracao.niveis.last()[financeiro::Integracao::Manual], pago);

    // The graphic map marks his paid January fee, under a blank series.
    financeiro::FiltroDoMapaGrafico fm;
    fm.unidade = k01;
    fm.ano = escola->ano;
    const db::Resultado alunos = financeiro::alunosDoMapaGrafico(fm);
    const db::Resultado pagos = financeiro::titulosDoMapaGrafico(fm);
    ASSERT_TRUE(alunos.ok && pagos.ok);
    const auto mapa = financeiro::relatorioDoMapa(alunos.linhas, pagos.linhas, 1, escola->ano, {});
    QStringList marcas;
    for (const auto& l : mapa->linhas())
        if (l.value(QStringLiteral("HISNUMMAT")).toString() == f1())
            marcas << l.value(QStringLiteral("HISNUMSER")).toString() + QLatin1Char('|') + l.value(QStringLiteral("P1")).toString()
                          + l.value(QStringLiteral("P2")).toString();
    EXPECT_EQ(marcas, QStringList{QStringLiteral("|SN")});
}

// A school year on the calendar: F1's parcel 01 moved by the plan register
// to the December before the year and paid then, his parcel 12 paid late in
// the January after it. The lists of the window's school year read each by
// its own month, in whichever calendar year it fell.
TEST_F(TituloNaSuaUnidadeEAno, OsTitulosDoAnoLetivoForaDoAnoCivilEstaoNasListasDoAno)
{
    masterdata::LinhaDoPlano plano;
    plano.unidade = k01;
    plano.ano = escola->ano;
    plano.rgm = f1();
    plano.parcela = QStringLiteral("01");
    plano.vencimento = QDate(ano() - 1, 12, 10);
    QString erro;
    ASSERT_TRUE(masterdata::gravaPlano(nullptr, plano, &erro)) << erro.toStdString();
    ASSERT_EQ(geraParcelaEmLote(*escola, k01, 1, QLatin1Char('G')), QString());
    ASSERT_EQ(titulos(QStringLiteral("CARNUMMAT = ? AND CARNUMPAR = '01' AND CARDATVEN = ?"), {f1(), plano.vencimento}), 1);
    ASSERT_EQ(pagaF1(QStringLiteral("01"), QDate(ano() - 1, 12, 8)), QString());
    ASSERT_EQ(geraParcelaEmLote(*escola, k01, 12, QLatin1Char('G')), QString());
    ASSERT_EQ(pagaF1(QStringLiteral("12"), QDate(ano() + 1, 1, 8)), QString());

    // January after the year: his parcel 12, in the manual settlements, the
    // nosso número and the cheque lists too (the window's school year, not
    // the period's calendar year).
    confere(listasDoPeriodo(escola->ano, QDate(ano() + 1, 1, 1), QDate(ano() + 1, 1, 31)));
    // December before the year: his parcel 01, paid and due then.
    confere(listasDoPeriodo(escola->ano, QDate(ano() - 1, 12, 1), QDate(ano() - 1, 12, 31)));
    financeiro::FiltroDoPeriodo n;
    n.inicio = QDate(ano() - 1, 12, 1);
    n.fim = QDate(ano() - 1, 12, 31);

    // The payments list by due date prints his series of that school year
    // beside the parcel due in December before it.
    financeiro::FiltroDaRelacao f;
    f.unidade = k01;
    f.inicio = n.inicio;
    f.fim = n.fim;
    const auto linhas = financeiro::buscaRelacaoDePagamentos(f);
    ASSERT_TRUE(linhas);
    const auto series = financeiro::SeriesDosAlunos::carrega(k01, ano());
    ASSERT_TRUE(series);
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::imprimeRelacaoDePagamentos(t, *linhas, financeiro::LayoutDaRelacao::PorVencimento,
                                           financeiro::cabecalhoDaRelacao(financeiro::LayoutDaRelacao::PorVencimento,
                                                                          false, {}),
                                           *series, false, false);
    int dele = 0;
    for (const QString& linha : t.linhasDaPagina(1))
        if (linha.mid(1, 5) == f1()) {
            ++dele;
            EXPECT_EQ(linha.mid(41, 2), QStringLiteral("1S")) << linha.toStdString();
        }
    EXPECT_EQ(dele, 1);
}

// F1 moves to unit 02 on 15/03 under his own RGM: his RGM holds records in
// both units. Unit 01's lists read each of his titles there once, and the
// fee he paid before he left stays in its list of payments by hand and he
// in its graphic map.
TEST_F(TituloNaSuaUnidadeEAno, ORgmDeDuasUnidadesApareceUmaVezEOPagamentoAntesDaMudancaFica)
{
    ASSERT_EQ(geraParcelaEmLote(*escola, k01, 1, QLatin1Char('G')), QString());
    ASSERT_EQ(pagaF1(QStringLiteral("01"), QDate(ano(), 1, 8)), QString());
    ASSERT_EQ(transfereF1(*escola, QDate(ano(), 3, 15), true), f1());

    EXPECT_EQ(contagem(financeiro::titulosDaPosicaoMatricial(k01, escola->ano, f1().toInt())), titulosDeF1());
    financeiro::FiltroDoPeriodo f;
    f.unidade = k01;
    f.anoLetivo = escola->ano;
    f.inicio = QDate(ano(), 1, 1);
    f.fim = QDate(ano(), 1, 31);
    confere({Lista{"baixas manuais", [f] { return contagem(financeiro::buscaBaixasManuais(f)); },
                   QStringLiteral("CARTIPPAG = 'P' AND CARTIPBAI = 'M' AND CARDATPAG BETWEEN ? AND ?"), {f.inicio, f.fim}}});
    EXPECT_TRUE(f1NoMapaGrafico(escola->ano));
}

// His record of the next year saved, then the one of the year deleted: the
// graphic map of the year still shows him, with his fees of the year; the
// next year's record is not the year's.
TEST_F(TituloNaSuaUnidadeEAno, OMapaGraficoMostraQuemTeveOHistoricoDoAnoExcluidoETemOutroAno)
{
    ASSERT_EQ(geraParcelaEmLote(*escola, k01, 1, QLatin1Char('G')), QString());
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, QString::number(ano() + 1), fichaDeF1(*escola, QStringLiteral("N"))));
    sessao().UnidadeAtual = k01;
    mensagens.responde(ui::Resposta::Sim);
    ASSERT_TRUE(masterdata::excluiHistorico(k01, escola->ano, fichaDeF1(*escola, QStringLiteral("N")), true));
    EXPECT_TRUE(f1NoMapaGrafico(escola->ano));
}

// His record of the next year saved "T" (he leaves at the year's end): the
// graphic map of the year he studied still shows him.
TEST_F(TituloNaSuaUnidadeEAno, OMapaGraficoLeOTipoDoAnoQueMostra)
{
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, QString::number(ano() + 1), fichaDeF1(*escola, QStringLiteral("T"))));
    EXPECT_TRUE(f1NoMapaGrafico(escola->ano));
    // A "T" of the year with no date he left studied no month here.
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, escola->ano, fichaDeF1(*escola, QStringLiteral("T"))));
    EXPECT_FALSE(f1NoMapaGrafico(escola->ano));
}

// The automatic settlements list finds each title of the return as the
// return's reading does (by the bank and the number, else by the RGM,
// parcel and year it spells) and reads it with its student and the record
// of its own unit and year: F1's parcel 04 sent in the remittance prints
// "OK" with his name, class and the title's value.
TEST_F(TituloNaSuaUnidadeEAno, ABaixaAutomaticaAchaOTituloPeloNossoNumero)
{
    ASSERT_EQ(escola_das_janelas::geraParcelaComRemessa(*escola, k01, 4, pasta.arquivo(QStringLiteral("remessa.rem"))),
              QString());
    const db::Resultado titulo = db::executa(
        QStringLiteral("SELECT CARNOSSO, CARVALCAR FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? "
                       "AND CARTIPPAG = 'P' AND CARNUMPAR = '04'"),
        {k01, escola->ano, f1()});
    ASSERT_TRUE(titulo.ok && titulo.linhas.size() == 1);
    const QString nosso = titulo.linhas.first().value(0).toString().trimmed().rightJustified(8, QLatin1Char('0'));
    ASSERT_EQ(nosso.size(), 8);
    DetalheDeTeste d;
    d.nossoNumero = nosso;
    d.pagamento = QDate(ano(), 4, 8).toString(QStringLiteral("ddMMyy"));
    const QString arquivo = pasta.arquivo(QStringLiteral("BKP0001.RET"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ArquivoDeRetornoDeTeste(QStringLiteral("341")).detalhe(d).conteudo());
    }
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    ASSERT_FALSE(financeiro::imprimeBaixasAutomaticas(
        t, {arquivo}, {escola->ano, QStringLiteral("ESCOLA"), k01, QDate(ano(), 4, 20), false}));
    const QString valor =
        ui::formataMascara(db::Dinheiro::deValor(titulo.linhas.first().value(1)), QStringLiteral("#,##0.00"));
    int achadas = 0;
    for (const QString& linha : t.linhasDaPagina(1))
        if (linha.startsWith(QLatin1Char(' ') + f1() + QLatin1Char(' '))) {
            ++achadas;
            EXPECT_TRUE(linha.endsWith(QStringLiteral("OK"))) << linha.toStdString();
            EXPECT_TRUE(linha.contains(QStringLiteral("1S/A"))) << linha.toStdString();
            EXPECT_TRUE(linha.contains(QLatin1Char(' ') + valor + QLatin1Char(' '))) << linha.toStdString();
        }
    EXPECT_EQ(achadas, 1);
}

}  // namespace
