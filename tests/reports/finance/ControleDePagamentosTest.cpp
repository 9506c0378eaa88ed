/*
 * Checks the monthly payment control from the search to the window. buscaControle reads the titles
 * of a unit, year and month, acumulaControle sums them into a general column and four level
 * columns, quadrosDeControle turns the sums into text tables, and imprimeControle prints those.
 * The fixture seeds five fees due on 10 March 2012 whose payment dates and series decide the row
 * and column they fall in. A change to one seed therefore moves the sums, the percentages and the
 * printed page together.
 */
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/ControleDePagamentos.h"
#include "reports/finance/Registro.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"
#include "support/TextosLargos.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <memory>

// March 2012 fees: infant paid on the due date, fundamental I paid late with a
// fine, fundamental II unpaid, a series of no level "paid" on 01/01/1900,
// secondary paid early with a fine that does not count.
class ControleDePagamentos : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        int seq = 0;
        // 1S, 5S and 9S share degree 1 but end up in different columns, so the column depends on
        // the series as well as on the degree.
        for (const auto& [serie, grau] : QList<std::pair<const char*, const char*>>{
                 {"N1", "0"}, {"1S", "1"}, {"5S", "1"}, {"9S", "1"}, {"1C", "2"}})
            executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLACODGRA) VALUES ('01', ?, ?, ?)"),
                    {QString::fromLatin1(serie), ++seq, QString::fromLatin1(grau)});
        titulo("00001", "N1", 400, 400, QDate(2012, 3, 10), 0, {});
        // Two days late: 400 plus the fine of 20 makes the 420 paid.
        titulo("00002", "1S", 400, 420, QDate(2012, 3, 12), 20, {});
        titulo("00003", "5S", 400, 0, QDate(), 0, {});
        titulo("00004", "9S", 300, 300, QDate(1900, 1, 1), 0, {});
        titulo("00005", "1C", 300, 300, QDate(2012, 3, 5), 15, 290);
    }
    // Adds one enrolment and one fee per call, so each student number is used once. The due date
    // is fixed at 10 March, which leaves pagamento to decide between on time, late and unpaid; an
    // invalid date is stored as NULL.
    void titulo(const char* rgm, const char* serie, double valor, double pago, const QDate& pagamento, double multa,
                const QVariant& liquido)
    {
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER) VALUES ('01', '2012', ?, ?)"),
                {QString::fromLatin1(rgm), QString::fromLatin1(serie)});
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                               "CARVALCAR, CARVALPAG, CARDATPAG, CARVALMUL, CARVALLIQ) "
                               "VALUES ('01', '2012', ?, 'P', '03', ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(rgm), QDate(2012, 3, 10), valor, pago,
                 pagamento.isValid() ? QVariant(pagamento) : QVariant(QMetaType(QMetaType::QDate)), multa,
                 liquido.isValid() ? liquido : QVariant(QMetaType(QMetaType::Double))});
    }
    GravadorDeMensagens mensagens;
};

TEST_F(ControleDePagamentos, ColumnsByLevelAndPercentages)
{
    const auto titulos = financeiro::buscaControle(QStringLiteral("01"), QStringLiteral("2012"), 3);
    ASSERT_EQ(titulos->size(), 5);
    const auto colunas = financeiro::acumulaControle(*titulos, true);
    const auto& geral = colunas[0];
    // A paid title adds what was paid and an unpaid one its own value: 400 + 420 + 400 + 300 + 300
    // = 1820. On time is 400 + 300, late is 420 and unpaid is 400 + 300, and the three add up to
    // the total.
    EXPECT_DOUBLE_EQ(geral.total.valor().reais(), 1820);
    EXPECT_DOUBLE_EQ(geral.emDia.valor().reais(), 700);
    EXPECT_DOUBLE_EQ(geral.depois.valor().reais(), 420);
    EXPECT_DOUBLE_EQ(geral.pago.valor().reais(), (geral.emDia.valor() + geral.depois.valor()).reais());
    EXPECT_DOUBLE_EQ(geral.naoPago.valor().reais(), 700);  // the 01/01/1900 payment counts as unpaid, at the title value
    EXPECT_DOUBLE_EQ(geral.multas.valor().reais(), 20);    // the fine paid on time is not counted
    EXPECT_DOUBLE_EQ(geral.liquidos.valor().reais(), 290);
    EXPECT_DOUBLE_EQ(colunas[3].naoPago.valor().reais(), 400);
    // The index follows the rows of the table: 0 total, 1 on time, 2 late, 3 paid, 4 unpaid.
    // Column 3 holds just the unpaid 5S fee, so row 4 takes all of it.
    EXPECT_DOUBLE_EQ(colunas[3].percentual(4), 100);
    EXPECT_DOUBLE_EQ(colunas[3].percentual(1), 0);
    // Blanks around the degree do not matter. Column 0 means that a title counts in the general
    // column alone, as 9S does.
    EXPECT_EQ(financeiro::colunaDoNivel(QStringLiteral(" 1 "), QStringLiteral("9S")), 0);
    EXPECT_EQ(financeiro::colunaDoNivel(QStringLiteral("P"), QStringLiteral("XX")), 1);

    const auto quadros = financeiro::quadrosDeControle(colunas, true);
    // The four level columns add up to 1.520,00; the other 300,00 of the general total is the 9S
    // fee.
    EXPECT_EQ(quadros.reais[0], (QStringList{"1.820,00", "400,00", "420,00", "400,00", "300,00"}));
    // The percentage table starts at the on-time row, one row later than the amounts: 700 / 1820
    // is 38,46 %.
    EXPECT_EQ(quadros.percentuais[0], (QStringList{"38,46 %", "100,00 %", "0,00 %", "0,00 %", "100,00 %"}));
    // Row 6 holds the net amounts and stays blank when the flag is false.
    EXPECT_TRUE(financeiro::quadrosDeControle(colunas, false).reais[6].join(QString()).isEmpty());
}

TEST_F(ControleDePagamentos, OnePrintedPage)
{
    const auto titulos = financeiro::buscaControle(QStringLiteral("01"), QStringLiteral("2012"), 3);
    // The net flag is false here, in the table call and in the print heading alike, so that the
    // three stages agree.
    const auto quadros = financeiro::quadrosDeControle(financeiro::acumulaControle(*titulos, false), false);
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::imprimeControle(t, quadros, {QStringLiteral("ESCOLA TESTE"), QStringLiteral("2012"), 3,
                                             QDateTime(QDate(2012, 4, 2), QTime(8, 30)), false});
    const QStringList p = t.linhasDaPagina(1);
    const QStringList esperado{
        "                                 ESCOLA TESTE",
        "",
        " CONTROLE DE PAGAMENTOS                              Emissao: 02/04/2012 08:30",
        " PERIODO: MARCO / 2012",
        "",
        "",
        "                   QUADRO DE CONTROLE DE PAGAMENTOS (EM R$)",
        "",
        "              GERAL       ED. INFANTIL  E. FUND. I  E. FUND II  ENSINO MEDIO",
        " TOTAL          1.820,00        400,00      420,00      400,00        300,00",
        " PAGO EM DIA      700,00        400,00        0,00        0,00        300,00",
        " PAGO DEPOIS      420,00          0,00      420,00        0,00          0,00",
        " PAGO           1.120,00        400,00      420,00        0,00        300,00",
        " NAO PAGO         700,00          0,00        0,00      400,00          0,00",
        " MULTAS            20,00          0,00       20,00        0,00          0,00"};
    // Entry 0 of the page is skipped, so p[n] below stands for printed line n; the fifteen
    // expected lines fill 1 to 15.
    EXPECT_EQ(p.mid(1, esperado.size()), esperado);
    EXPECT_EQ(p[19], QStringLiteral("                    QUADRO DE CONTROLE DE PAGAMENTOS (EM %)"));
    EXPECT_EQ(p[22], QStringLiteral(" PAGO EM DIA  38,46 %       100,00 %      0,00 %      0,00 %       100,00 %"));
}

// Figures of millions in every column and a school name of 60: every
// figure row prints whole within the page.
TEST(ControleDePagamentosImpresso, FigurasDeMilhoesCabemNaPagina)
{
    // No database is needed here, since the tables are filled by hand with seven rows of amounts
    // and five of percentages. Five figures of 12 characters and the four blanks between them take
    // 64 columns before the row label is added.
    const QString escola = largos::texto(60, QStringLiteral("COLÉGIO "));
    const QString figura = QStringLiteral("1.234.567,89");
    financeiro::QuadrosDeControle quadros;
    for (int i = 0; i < 7; ++i)
        quadros.reais << QStringList(5, figura);
    for (int i = 0; i < 5; ++i)
        quadros.percentuais << QStringList(5, QStringLiteral("100,00 %"));
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::imprimeControle(t, quadros, {escola, QStringLiteral("2012"), 3, QDateTime(QDate(2012, 4, 2), QTime(8, 30)), true});
    // faltas has to come back empty; the first and the last row of amounts stand for the whole
    // table.
    EXPECT_EQ(largos::faltas(t, {escola, QStringLiteral("TOTAL ") + QStringList(5, figura).join(' '),
                                 QStringLiteral("LÍQUIDOS ") + QStringList(5, figura).join(' ')}),
              QStringList());
}

TEST_F(ControleDePagamentos, WindowShowsTheTablesAfterASearch)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    // The windows have to be registered before the registry can report or create one by name.
    registraJanelasReportsFinance();
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("TrelIntCont_belmoro")));
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("TrelIntCont_pelud"), nullptr));
    ASSERT_TRUE(janela);
    // The list counts from zero, so index 5 is June.
    filho<QComboBox>(janela.get(), "cbMes")->setCurrentIndex(5);  // nothing due in June of this year
    QTest::mouseClick(filho<QPushButton>(janela.get(), "sbPesquisar"), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nada encontrado."));
    // The dialog is not shown in this test, so isVisible would be false for any button; isHidden
    // tells whether this one was hidden explicitly.
    EXPECT_TRUE(filho<QPushButton>(janela.get(), "sbImprimir")->isHidden());
}
