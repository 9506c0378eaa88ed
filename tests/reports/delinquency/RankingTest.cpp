/*
 * Checks the ranking of the largest debtors, from the query that sums their titles to the chart
 * and the list printed from it, and the address labels of the payers. Most tests work without a
 * database, on rows made by a helper whose debts fall in steps of 10, so that totals, shares and
 * cut-offs can be worked out by hand. The reports are laid out in memory and their texts read back
 * by element name. One fixture uses the database, to check which titles the sum takes in.
 */
#include "BancoDeInadimplencia.h"
#include "reports/delinquency/RelatoriosDeAtrasados.h"

#include <gtest/gtest.h>

using namespace inadimplencia;

namespace {

// n students, the k-th owing (n - k + 1) x 10.
Linhas ranking(int n)
{
    Linhas linhas;
    // The rows come out largest debt first, as the search delivers them. The debts add up to 5 x n
    // x (n + 1): 280 for 7 students, 3.250 for 25.
    for (int k = 1; k <= n; ++k)
        linhas << Linha{{"CARNUMMAT", QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0'))},
                        {"CAR_TOT", double(n - k + 1) * 10}};
    return linhas;
}

// An element that isn't on the page gives the same empty string as one printed blank.
QString textoDe(const relatorio::PaginaDoDocumento& p, const QString& nome)
{
    const auto itens = p.doElemento(nome);
    return itens.isEmpty() ? QString() : itens.first().texto;
}

TEST(MaioresDevedores, SevenStudentsGiveSevenBarsAndNoRest)
{
    const FigurasDoGrafico g = figurasDoGrafico(ranking(7));
    EXPECT_EQ(g.total, db::Dinheiro::deCentavos(28000));
    // With fewer than ten debtors nobody falls outside the bars, so the rest is zero, and it is
    // printed as 0,00 and not left blank.
    EXPECT_EQ(g.restante, db::Dinheiro());
    ASSERT_EQ(g.rotulos.size(), 7);
    EXPECT_EQ(g.rotulos.first(), QStringLiteral("1º -00001"));
    // 70 of 280 is 25%: the shares are taken from the total of all the debtors.
    EXPECT_DOUBLE_EQ(g.percentuais.first(), 70.0 * 100 / 280);

    auto r = graficoDosMaioresDevedores(ranking(7), QDate(2011, 1, 1), QDate(2011, 6, 30), 25);
    const relatorio::Documento d = r->monta();
    ASSERT_EQ(d.paginas.size(), 1);
    EXPECT_NEAR(d.papel.width(), 297, 0.5);  // landscape
    EXPECT_EQ(textoDe(d.paginas[0], "QRTitulo"), "OS MAIORES DEVEDORES");
    EXPECT_EQ(textoDe(d.paginas[0], "QRPeriodo"), "PERIODO: 01/01/2011  ATÉ   30/06/2011");
    EXPECT_EQ(textoDe(d.paginas[0], "QRRestante"),
              "Total do restante dos alunos: 0,00, corresponde a 0,00%");
}

TEST(MaioresDevedores, TwentyFiveStudentsGiveTenBarsAndTwentyListLines)
{
    const Linhas linhas = ranking(25);
    const FigurasDoGrafico g = figurasDoGrafico(linhas);
    EXPECT_EQ(g.rotulos.size(), 10);
    EXPECT_EQ(g.restante, db::Dinheiro::deCentavos(120000));  // 10 + 20 + ... + 150
    auto r = graficoDosMaioresDevedores(linhas, QDate(2011, 1, 1), QDate(2011, 6, 30), 10);
    // All 25 debts add up to 3.250, and the ten bars take 250 down to 160, or 2.050. The other
    // 1.200 are 36,92% of the total.
    EXPECT_EQ(textoDe(r->monta().paginas[0], "QRRestante"),
              "Total do restante dos alunos: 1.200,00, corresponde a 36,92%");

    QHash<QString, QString> nomes{{"00001", "PRIMEIRO"}};
    auto lista = listaDosMaioresDevedores(linhas, nomes, QDate(2011, 1, 1), QDate(2011, 6, 30));
    const relatorio::Documento d = lista->monta();
    QStringList valores, nomesImpressos;
    // The lines are gathered over all the pages, so the test doesn't depend on how many fit on
    // one; the sum is read from the last page.
    for (const auto& p : d.paginas) {
        for (const auto& item : p.doElemento("QRValor"))
            valores << item.texto;
        for (const auto& item : p.doElemento("QRNome"))
            nomesImpressos << item.texto;
    }
    // The list stops at 20 of the 25 debtors, from 250 down to 60, and its sum covers only those:
    // (250 + 60) x 20 / 2 = 3.100.
    ASSERT_EQ(valores.size(), 20);
    EXPECT_EQ(valores.first(), "250,00");
    EXPECT_EQ(valores.last(), "60,00");
    EXPECT_EQ(nomesImpressos.first(), "PRIMEIRO");
    EXPECT_EQ(nomesImpressos.at(1), "");  // a debtor without an enrolment of the year has no name
    EXPECT_EQ(textoDe(d.paginas.last(), "QRSoma"), "3.100,00");
}

TEST(MaioresDevedores, NoRowsLeaveTheRestBlankAndDrawNoBar)
{
    const FigurasDoGrafico g = figurasDoGrafico({});
    EXPECT_TRUE(g.rotulos.isEmpty());
    // Without rows there is still a first page to read, but no sentence about the rest, unlike the
    // zeros printed for seven students.
    auto r = graficoDosMaioresDevedores({}, QDate(2011, 1, 1), QDate(2011, 6, 30), 10);
    EXPECT_EQ(textoDe(r->monta().paginas[0], "QRRestante"), "");
}

// A space before the number is accepted; an empty box or one that doesn't hold a number gives 100.
TEST(MaioresDevedores, AxisLimitFromTheBox)
{
    EXPECT_EQ(limiteDoEixo(" 25"), 25);
    EXPECT_EQ(limiteDoEixo(""), 100);
    EXPECT_EQ(limiteDoEixo("a1"), 100);
}

class RankingNoBanco : public BancoDeInadimplencia {};

// 00020 owes 300 in one title and 00010 owes 100 + 100, so the order is by the sum and not by RGM.
// The three titles that must stay out are of 900 each: if one got in, its student would head the
// ranking.
TEST_F(RankingNoBanco, SumsEveryUnpaidTitleOfTheYearDueInThePeriodLargestFirst)
{
    titulo({"2011", "00010", "P", "01", 100, QDate(2011, 1, 10)});
    titulo({"2011", "00010", "D", "02", 100, QDate(2011, 2, 10)});   // debt instalments count too
    titulo({"2011", "00020", "R", "71", 300, QDate(2011, 1, 10)});
    titulo({"2011", "00030", "P", "01", 900, QDate(2011, 1, 10), QDate(2011, 1, 9)});  // paid
    titulo({"2012", "00040", "P", "01", 900, QDate(2011, 1, 10)});   // other school year
    titulo({"2011", "00050", "P", "09", 900, QDate(2011, 9, 10)});   // outside the period
    const auto linhas = buscaMaioresDevedores("01", "2011", QDate(2011, 1, 1), QDate(2011, 6, 30));
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 2);
    EXPECT_EQ(texto(linhas->at(0), "CARNUMMAT"), "00020");
    EXPECT_DOUBLE_EQ(numero(linhas->at(0), "CAR_TOT"), 300);
    EXPECT_DOUBLE_EQ(numero(linhas->at(1), "CAR_TOT"), 200);
}

TEST(EtiquetasDeResponsaveis, OneLabelPerStudentInThreeColumns)
{
    // Rows differ only in the RGM and the payer's code: P prints the father's name and M the
    // mother's.
    auto linha = [](const char* rgm, const char* paga) {
        return Linha{{"CARNUMMAT", rgm},           {"ALUMAERES", paga},       {"RESNOMPAI", "PAI"},
                     {"RESNOMMAE", "MAE"},         {"RESDESEND", "RUA A, 1"}, {"RESDESBAI", "CENTRO"},
                     {"RESDESCID", "SAO PAULO"},   {"RESNUMCEP", "01000000"}};
    };
    // Three rows of 00010, as for a student with three titles, must give a single label.
    auto r = etiquetasDosResponsaveis({linha("00010", "P"), linha("00010", "P"), linha("00010", "P"),
                                       linha("00020", "M")});
    EXPECT_EQ(r->colunas(), 3);
    const relatorio::Documento d = r->monta();
    ASSERT_EQ(d.paginas.size(), 1);
    const auto nomes = d.paginas[0].doElemento("QRNome");
    ASSERT_EQ(nomes.size(), 2);
    EXPECT_EQ(nomes[0].texto, "PAI");
    EXPECT_EQ(nomes[1].texto, "MAE");
    EXPECT_EQ(d.paginas[0].doElemento("QRBairro").first().texto, "CENTRO - SAO PAULO");
    EXPECT_NEAR(nomes[1].area.top() - nomes[0].area.top(), 25.4, 0.01);  // the next label down the column
}

}  // namespace
