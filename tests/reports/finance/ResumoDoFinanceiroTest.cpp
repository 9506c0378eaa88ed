/*
 * Checks the financial summary grouped by parcel, series or course, from the rows read in the
 * database to the printed page and the window that asks for it. The fixture fills unit 01 with
 * four titles. The tests pass the rows of buscaResumoDoFinanceiro to gruposDoResumo and the groups
 * to relatorioDoResumo, with the same filter at each step, and read the pages that monta returns.
 * The last test takes the same path through the controls of Trel_fina_resumo.
 */
#include "EscolaDoFinanceiro.h"
#include "platform/report/Captura.h"
#include "platform/report/Relatorio.h"
#include "reports/finance/ResumoDoFinanceiro.h"
#include "reports/finance/Trel_fina_resumo.h"

#include <QPushButton>
#include <QRadioButton>

using financeiro::FiltroDoResumo;

class ResumoDoFinanceiro : public EscolaDoFinanceiro {
protected:
    void SetUp() override
    {
        EscolaDoFinanceiro::SetUp();
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLAVALIND, CLACODGRA) "
                               "VALUES ('01', 'N1', 0, 300, '0')"));
        // The second unit teaches the same series under the same codes.
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLANUMSEQ, CLAVALIND, CLACODGRA) "
                               "VALUES ('02', '1S', '1a SERIE', 1, 350, '1')"));
        // A join on the series code alone, without the unit, would find two classes for N1 and for
        // 1S and count unit 01's titles twice.
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLAVALIND, CLACODGRA) "
                               "VALUES ('02', 'N1', 0, 250, '0')"));
        aluno(QStringLiteral("00010"), QStringLiteral("ANA"));
        aluno(QStringLiteral("00011"), QStringLiteral("BRUNO"), QStringLiteral("N1"), QStringLiteral("A"),
              QStringLiteral("T"));
        // Paid, paid exactly on 01/01/1950, a placeholder payment date, unpaid.
        titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 400,
               QDate(2012, 2, 9), 400);
        // The two odd dates fix the boundary: a payment on 01/01/1950 still counts as paid, one on
        // 31/12/1949 does not.
        titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("02"), QDate(2012, 3, 10), 400,
               QDate(1950, 1, 1), 380);
        titulo(QStringLiteral("00011"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 300,
               QDate(1949, 12, 31), 300);
        // N1 now holds a P and an M title, so the report's type column has two types to choose
        // from.
        titulo(QStringLiteral("00011"), QStringLiteral("M"), QStringLiteral("02"), QDate(2012, 1, 10), 150);
    }
    // Puts the groups on one line as text:generated/paid/default (running generated/running
    // paid/check), so one comparison covers the amounts and the order of the groups. The check
    // reads "ok" when default plus paid gives exactly the generated amount.
    QString resumo(FiltroDoResumo filtro)
    {
        const auto linhas = financeiro::buscaResumoDoFinanceiro(QStringLiteral("01"), QStringLiteral("2012"), filtro);
        EXPECT_TRUE(linhas);
        QStringList r;
        for (const auto& g : financeiro::gruposDoResumo(*linhas, filtro))
            r << QStringLiteral("%1:%2/%3/%4 (%5/%6/%7)")
                     .arg(g.texto)
                     .arg(g.gerado.reais())
                     .arg(g.pago.reais())
                     .arg(g.inadimplencia.reais())
                     .arg(g.totalGerado.reais())
                     .arg(g.totalPago.reais())
                     .arg(g.inadimplencia + g.pago == g.gerado ? QStringLiteral("ok") : QStringLiteral("erro"));
        return r.join(QStringLiteral(" | "));
    }
};

TEST_F(ResumoDoFinanceiro, GroupsWithPaidAndDefaultAmounts)
{
    // A paid title enters the generated amount at what was paid, an unpaid one at what was
    // charged: parcel 02 is 380 + 150 = 530, not 550. In parcel 01 the payment of 1949 is ignored,
    // so its 300 is in default. The running total is 700 + 530 = 1230.
    EXPECT_EQ(resumo(FiltroDoResumo::Parcela), QStringLiteral("01:700/400/300 (700/400/ok) | 02:530/380/150 (1230/780/ok)"));
    EXPECT_EQ(resumo(FiltroDoResumo::Serie), QStringLiteral("1S:780/780/0 (780/780/ok) | N1:450/0/450 (1230/780/ok)"));
    // N1, inserted with CLACODGRA 0, falls under Educação Infantil and comes first here, so the
    // running totals start at 450/0. The last pair is 1230/780 under the three filters.
    EXPECT_EQ(resumo(FiltroDoResumo::Curso),
              QStringLiteral("Educação Infantil:450/0/450 (450/0/ok) | Ensino Fundamental:780/780/0 (1230/780/ok)"));
}

TEST_F(ResumoDoFinanceiro, ReportPrintsTwoLinesPerGroup)
{
    const auto linhas = financeiro::buscaResumoDoFinanceiro(QStringLiteral("01"), QStringLiteral("2012"),
                                                            FiltroDoResumo::Serie);
    auto r = financeiro::relatorioDoResumo(financeiro::gruposDoResumo(*linhas, FiltroDoResumo::Serie),
                                           FiltroDoResumo::Serie,
                                           {QStringLiteral("01 - ESCOLA"), QStringLiteral("2012"), {}, QDate(2012, 6, 1)});
    const relatorio::Documento d = r->monta();
    // Stops the test before paginas[0] is read from an empty list.
    ASSERT_EQ(d.paginas.size(), 1);
    const relatorio::PaginaDoDocumento& p = d.paginas[0];
    EXPECT_TRUE(p.textos().contains(QStringLiteral("SÉRIE")));
    EXPECT_EQ(p.doElemento(QStringLiteral("ano")).value(0).texto, QStringLiteral("ANO LETIVO: 2012"));
    QStringList linhasDoGrupo;
    // One pass per group: 1S, then N1. value(i) gives an empty item when an element was printed
    // fewer times, so a missing line fails the comparison instead of reading out of range. The
    // TOTAL columns run on from group to group: after N1 the default is 1.230,00 - 780,00 =
    // 450,00.
    for (int i = 0; i < 2; ++i) {
        QStringList campos;
        for (const char* c : {"GRUPO", "TIPO", "GERADO", "PAGO", "INADIMPLENCIA", "TOTALGERADO", "TOTALPAGO",
                              "TOTALINADIMPLENCIA"})
            campos << p.doElemento(QString::fromLatin1(c)).value(i).texto;
        linhasDoGrupo << campos.join(QLatin1Char(' '));
    }
    // The type column shows the type of the group's last row.
    EXPECT_EQ(linhasDoGrupo, (QStringList{"1S P 780,00 780,00 0,00 780,00 780,00 0,00",
                                          "N1 M 450,00 0,00 450,00 1.230,00 780,00 450,00"}));
}

TEST_F(ResumoDoFinanceiro, EmptyYearPrintsOnePageOfHeaders)
{
    const auto linhas = financeiro::buscaResumoDoFinanceiro(QStringLiteral("01"), QStringLiteral("2001"),
                                                            FiltroDoResumo::Parcela);
    // A year without titles is a search that worked and found no rows, which differs from a failed
    // search.
    ASSERT_TRUE(linhas);
    auto r = financeiro::relatorioDoResumo(financeiro::gruposDoResumo(*linhas, FiltroDoResumo::Parcela),
                                           FiltroDoResumo::Parcela, {});
    const relatorio::Documento d = r->monta();
    ASSERT_EQ(d.paginas.size(), 1);
    EXPECT_TRUE(d.paginas[0].textos().contains(QStringLiteral("PARCELA")));
    EXPECT_TRUE(d.paginas[0].doElemento(QStringLiteral("GRUPO")).isEmpty());
}

TEST_F(ResumoDoFinanceiro, WindowAsksForAFilterFirst)
{
    abrePrincipal();
    Trel_fina_resumo janela;
    auto* visualizar = janela.findChild<QPushButton*>(QStringLiteral("PRINT1"));
    // With no filter chosen the search stops at the message and the print button stays hidden.
    // isHidden reads the button's own state, while isVisible would also depend on the window being
    // shown.
    janela.CHECAClick();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Você deve selecionar um filtro antes de pesquisar."));
    EXPECT_TRUE(visualizar->isHidden());
    janela.findChild<QRadioButton*>(QStringLiteral("rgFiltroCurso"))->setChecked(true);
    janela.CHECAClick();
    EXPECT_FALSE(visualizar->isHidden());
    // The capture has to exist before the click to receive the report.
    relatorio::CapturaDeRelatorios captura;
    visualizar->click();
    ASSERT_EQ(captura.registros.size(), 1);
    EXPECT_EQ(captura.ultimo().documento.paginas[0].doElemento(QStringLiteral("GRUPO")).size(), 2);
    // Printing hides the button again, so the user has to search before the next print.
    EXPECT_TRUE(visualizar->isHidden());
}
