#include "app/Sessao.h"
#include "billing/GeracaoDasEdicoes.h"
#include "db/Consulta.h"
#include "db/Dinheiro.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/Cartas.h"
#include "reports/finance/Descontos.h"
#include "reports/finance/Faturamento.h"
#include "reports/finance/ResumoPorAluno.h"
#include "reports/lists/Bolsa.h"
#include "reports/lists/Bolsistas.h"
#include "reports/lists/Descontos.h"
#include "reports/lists/Irmaos.h"
#include "reports/lists/ListaDeClasse.h"
#include "platform/report/Relatorio.h"
#include "support/MudancaDeUnidade.h"
#include "support/NaEscolaDasJanelas.h"

#include <gtest/gtest.h>

// The lists of a school year read what that year was billed with, not what
// the child is billed with now. On the school the clerks made
// (EscolaDasJanelas.h): F1 of unit 01's 1S A (fee 1.250,00) is saved this
// year as "D" at 33,33 %, due on the 10th, and billed January and February
// (1.250,00 less 33,33 %: 833,38, a discount of 416,62). Then the clerk
// saves his next year at 100 %, due on the 20th. Every list of this year
// still prints 33,33 %, 833,38 and the 10th.
using escola_das_janelas::fichaDeF1;
using escola_das_janelas::geraParcelaEmLote;
using escola_das_janelas::salvaF1NaUnidade01;

namespace {

const QString k01 = QStringLiteral("01");

class OAnoPassado : public NaEscolaDasJanelas {
protected:
    void SetUp() override
    {
        NaEscolaDasJanelas::SetUp();
        sessao().UnidadeAtual = k01;
        masterdata::FichaDoAluno f = fichaDeF1(*escola, QStringLiteral("D"));
        f.percDesconto = QStringLiteral("33,33");
        ASSERT_TRUE(salvaF1NaUnidade01(*escola, escola->ano, f));
        for (int parcela : {1, 2})
            ASSERT_EQ(geraParcelaEmLote(*escola, k01, parcela, QLatin1Char('G')), QString());
        // His next year: a full scholarship, due on the 20th.
        f.percDesconto = QStringLiteral("100");
        f.diaVencimento = QStringLiteral("20");
        ASSERT_TRUE(salvaF1NaUnidade01(*escola, QString::number(escola->ano.toInt() + 1), f));
    }
    QString f1() const { return escola->rgm.value(QStringLiteral("F1")); }
};

TEST_F(OAnoPassado, AsListasDeDescontoDoAnoLeemODescontoComQueOAnoFoiCobrado)
{
    // The discount list: his row of the year, and no 100 % holder.
    financeiro::FiltroDeDescontos f;
    f.unidade = k01;
    f.ano = escola->ano;
    const db::Resultado alunos = financeiro::alunosComDesconto(f);
    ASSERT_TRUE(alunos.ok) << alunos.mensagem().toStdString();
    int dele = 0;
    for (const financeiro::LinhaDeDesconto& l : financeiro::linhasDeDesconto(alunos.linhas, f)) {
        if (l.aluno.value(QStringLiteral("HISNUMMAT")).toString() != f1())
            continue;
        ++dele;
        EXPECT_EQ(l.textoDoDesconto, QStringLiteral("33,33%"));
        EXPECT_EQ(l.bruto, db::Dinheiro::deReais(1250.00));
        EXPECT_EQ(l.desconto, db::Dinheiro::deReais(416.62));
        EXPECT_EQ(l.liquido, db::Dinheiro::deReais(833.38));
        const QList<financeiro::LinhaDeDesconto> soDele{l};
        const auto relatorio = financeiro::relatorioDeDescontos(soDele, QString(), {}, {});
        ASSERT_EQ(relatorio->linhas().size(), 1);
        EXPECT_EQ(relatorio->linhas().first().value(QStringLiteral("LIQUIDO")).toString(), QStringLiteral("833,38"));
    }
    EXPECT_EQ(dele, 1);
    f.modo = financeiro::ModoDeDescontos::Cem;
    const db::Resultado cem = financeiro::alunosComDesconto(f);
    ASSERT_TRUE(cem.ok);
    for (const QSqlRecord& r : cem.linhas)
        EXPECT_NE(r.value(QStringLiteral("HISNUMMAT")).toString(), f1()) << "bolsista 100% do ano";

    // The monthly billing "com desconto" of his February.
    financeiro::FiltroDoFaturamento ff;
    ff.unidade = k01;
    ff.ano = escola->ano;
    const auto faturados = financeiro::buscaFaturamento(ff);
    ASSERT_TRUE(faturados);
    financeiro::OpcoesDoFaturamento of;
    of.ano = escola->ano;
    of.parcela = QStringLiteral("02");
    of.comDesconto = true;
    QList<double> faturado;
    for (const listas::Linha& l : *faturados)
        if (listas::texto(l, "HISNUMMAT") == f1())
            faturado << financeiro::valorDoFaturamento(l, of, true);
    EXPECT_EQ(faturado, QList<double>{833.38});

    // The class list: "Tipo:D-33,33%" and the fee he was billed.
    listaDeClasse::Opcoes o;
    o.escopo = listaDeClasse::Escopo::Turma;
    o.ano = escola->ano;
    o.serie = QStringLiteral("1S");
    o.turma = QStringLiteral("A");
    const auto classe = listaDeClasse::alunos(k01, o);
    ASSERT_TRUE(classe);
    QStringList naClasse;
    for (const listas::Linha& l : listaDeClasse::linhas(*classe, o))
        if (listas::texto(l, "HISNUMMAT") == f1())
            naClasse << listas::texto(l, "INFO").section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + listas::texto(l, "VALOR");
    EXPECT_EQ(naClasse, QStringList{QStringLiteral("Tipo:D-33,33% 833,38")});

    // The scholarship lists: by percentage, and by type.
    const auto bolsistas = bolsistas::listaDeBolsistas({k01, escola->ano, {}, {}, {}});
    ASSERT_TRUE(bolsistas);
    QList<double> porPercentual;
    for (const listas::Linha& l : *bolsistas)
        if (listas::texto(l, "RGM") == f1())
            porPercentual << listas::numero(l, "DESCONTO");
    EXPECT_EQ(porPercentual, QList<double>{33.33});
    const auto porTipo = bolsistas::alunosPorTipo(k01, escola->ano, QStringLiteral("1S"), QStringLiteral("A"));
    ASSERT_TRUE(porTipo);
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    bolsistas::imprimeBolsistasPorTipo(t, *porTipo, {QStringLiteral("D")}, escola->ano, QString(), {});
    QStringList impressas;
    for (const QString& linha : t.linhasDaPagina(1))
        if (linha.startsWith(f1()))
            impressas << linha.mid(46).simplified();
    EXPECT_EQ(impressas, QStringList{QStringLiteral("D 1.250,00 33,33 833,38")});

    // The students by responsible, with their fees.
    const auto porResponsavel =
        irmaos::alunosPorResponsavel({k01, escola->ano, {}, {}}, irmaos::Colunas::Mensalidade);
    ASSERT_TRUE(porResponsavel);
    QStringList mensalidades;
    for (const listas::Linha& l : *porResponsavel)
        if (listas::texto(l, "HISNUMMAT") == f1())
            mensalidades << listas::texto(l, "PERCDESC") + QLatin1Char(' ') + listas::texto(l, "DIAVENC");
    EXPECT_EQ(mensalidades, QStringList{QStringLiteral("33,33 10")});

    // The full scholarship holders with addresses: not he, this year.
    descontos::Busca b;
    b.unidade = k01;
    b.anoLetivo = escola->ano;
    b.bolsistas100 = true;
    const auto cemPorCento = descontos::busca(b);
    ASSERT_TRUE(cemPorCento);
    for (const listas::Linha& l : *cemPorCento)
        EXPECT_NE(listas::texto(l, "HISNUMMAT"), f1()) << "bolsista 100% com endereço";

    // The scholarship grant form of the year.
    const auto bolsa = bolsa::alunos(k01, escola->ano, f1());
    ASSERT_TRUE(bolsa);
    ASSERT_EQ(bolsa->size(), 1);
    const listas::Linha pagina = bolsa::pagina(bolsa->first(), escola->ano);
    QStringList valores;
    for (auto it = pagina.begin(); it != pagina.end(); ++it)
        valores << it.value().toString();
    const QString texto = valores.join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral(" com  percentual  de  33,33 % ("))) << texto.toStdString();
    // Eleven fees of 833,38.
    EXPECT_TRUE(texto.contains(QStringLiteral(" em 9.167,18) "))) << texto.toStdString();
}

// The summary by student reads the discount the year was billed with: the
// 33,33 % of the year he paid, not the 100 % he has now.
QStringList percentuaisDoResumo(const QString& ano)
{
    const db::Resultado resumo = financeiro::alunosDoResumo(k01, ano);
    EXPECT_TRUE(resumo.ok) << resumo.mensagem().toStdString();
    QStringList percentuais;
    const auto relatorioDoResumo = financeiro::relatorioDoResumoPorAluno(resumo.linhas, k01, ano, {}, {});
    for (const auto& l : relatorioDoResumo->linhas())
        if (l.value(QStringLiteral("ALUNOMALU")).toString().startsWith(QStringLiteral("ANA CAROLINA DE ASSUNÇÃO")))
            percentuais << l.value(QStringLiteral("PERCENTUAL")).toString();
    return percentuais;
}

// His percentage on the scholarship list by percentage of the year.
QList<double> percentuaisNaListaDeBolsistas(const QString& ano, const QString& rgm)
{
    const auto bolsistas = bolsistas::listaDeBolsistas({k01, ano, {}, {}, {}});
    EXPECT_TRUE(bolsistas);
    QList<double> porPercentual;
    if (bolsistas)
        for (const listas::Linha& l : *bolsistas)
            if (listas::texto(l, "RGM") == rgm)
                porPercentual << listas::numero(l, "DESCONTO");
    return porPercentual;
}

TEST_F(OAnoPassado, OResumoLeODescontoDoAno)
{
    EXPECT_EQ(percentuaisDoResumo(escola->ano), QStringList{QStringLiteral("33,33%")});
}

// The edition's run of the year's parcel of the month for one RGM alone,
// due the 10th: it writes his one title.
void geraAParcelaDoAluno(billing::Edicao edicao, const QString& ano, const QString& rgm, int mes)
{
    billing::PedidoDaEdicao p;
    p.edicao = edicao;
    p.unidade = k01;
    p.ano = ano;
    p.tipo = QStringLiteral("P");
    p.parcela = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    p.mes = mes;
    p.dia = 10;
    p.rgm = rgm;
    const billing::ResultadoDaEdicao r = billing::GeracaoDasEdicoes(p).gera();
    ASSERT_EQ(r.situacao, billing::ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
    ASSERT_EQ(r.novos, 1) << billing::GeracaoDasEdicoes::mensagemDeConclusao(r).toStdString();
}

// His March billed by the Quelm edition's run, which bills the class's
// full fee and records no discount on the title: the year was still his
// year at 33,33 %, and every list of it says so, before and after his
// next year changes again.
TEST_F(OAnoPassado, UmaMensalidadeSemDescontoGravadoNaoMudaODescontoDoAno)
{
    ASSERT_NO_FATAL_FAILURE(geraAParcelaDoAluno(billing::Edicao::Quelm, escola->ano, f1(), 3));
    EXPECT_EQ(percentuaisDoResumo(escola->ano), QStringList{QStringLiteral("33,33%")});
    EXPECT_EQ(percentuaisNaListaDeBolsistas(escola->ano, f1()), QList<double>{33.33});
    masterdata::FichaDoAluno f = fichaDeF1(*escola, QStringLiteral("D"));
    f.percDesconto = QStringLiteral("5");
    f.diaVencimento = QStringLiteral("25");
    ASSERT_TRUE(salvaF1NaUnidade01(*escola, QString::number(escola->ano.toInt() + 1), f));
    EXPECT_EQ(percentuaisDoResumo(escola->ano), QStringList{QStringLiteral("33,33%")});
    EXPECT_EQ(percentuaisNaListaDeBolsistas(escola->ano, f1()), QList<double>{33.33});
}

// A past year the edition's run bills leaves out a child who held a full
// scholarship that year, and bills one who did not, whatever his discount
// now: this year's April at 33,33 % though he is at 100 % now.
TEST_F(OAnoPassado, ARodadaDaEdicaoEscolheOsAlunosPeloDescontoDoAno)
{
    ASSERT_NO_FATAL_FAILURE(geraAParcelaDoAluno(billing::Edicao::Itau, escola->ano, f1(), 4));
    const db::Resultado t = db::executa(QStringLiteral("SELECT CARVALCAR, CARPERDES, CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = ? "
                                                       "AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = 'P' AND CARNUMPAR = '04'"),
                                        {k01, escola->ano, f1()});
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(t.linhas.size(), 1);
    // 1.250,00 less 33,33 % (833,375: either cent), due on his 10th of April.
    const db::Dinheiro valor = db::Dinheiro::deValor(t.linhas.first().value(0));
    EXPECT_TRUE(valor == db::Dinheiro::deCentavos(83338) || valor == db::Dinheiro::deCentavos(83337)) << valor.reais();
    EXPECT_EQ(t.linhas.first().value(1).toDouble(), 33.33);
    EXPECT_EQ(t.linhas.first().value(2).toDate(), QDate(escola->ano.toInt(), 4, 10));
}

// The generic letter's full scholarship holders are those of the year, the
// student as a whole: an unpaid event title of a year he held a full
// scholarship in is not asked for, nor is one of the year he paid 33,33 %
// left out for the 100 % he has now.
TEST_F(OAnoPassado, ACartaLeODescontoDoAno)
{
    // The generic letter of a period with nothing unpaid lists the unpaid
    // titles of the year of those who were no full scholarship holders
    // then: his January and February, and his May event.
    inadimplencia::BuscaDaCartaGenerica c;
    c.unidade = k01;
    c.anoLetivo = escola->ano;
    c.texto = f1();
    c.porRgm = true;
    c.todasAsOcorrencias = false;
    c.parcela = 0;
    c.porData = true;
    c.inicio = QDate(escola->ano.toInt() - 5, 1, 1);
    c.fim = QDate(escola->ano.toInt() - 5, 12, 31);
    const auto carta = inadimplencia::buscaCartaGenerica(c);
    ASSERT_TRUE(carta);
    QStringList naCarta;
    for (const listas::Linha& l : *carta)
        naCarta << listas::texto(l, "CARNUMPAR");
    EXPECT_EQ(naCarta, (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("05")}));

}

}  // namespace
