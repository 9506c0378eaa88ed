#include "EscolaDoFinanceiro.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/Comum.h"
#include "reports/finance/RelacaoPorVencimento.h"
#include "reports/finance/TRel_Vencimento_Quelm.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QPushButton>

using financeiro::FiltroPorVencimento;

// Two students in different series and classes, ANA in 1S A and BRUNO in 2S B, let a filter keep
// one and drop the other.
class RelacaoPorVencimento : public EscolaDoFinanceiro {
protected:
    void SetUp() override
    {
        EscolaDoFinanceiro::SetUp();
        aluno(QStringLiteral("00010"), QStringLiteral("ANA"));
        aluno(QStringLiteral("00011"), QStringLiteral("BRUNO"), QStringLiteral("2S"), QStringLiteral("B"),
              QStringLiteral("B"));
    }
    // Reduces each row to student number and due day, as in 00010/29/02, so that selection and
    // order are checked in one comparison.
    QStringList rgms(const QList<QSqlRecord>& linhas)
    {
        QStringList r;
        for (const QSqlRecord& l : linhas)
            r << l.value(QStringLiteral("CARNUMMAT")).toString() + QLatin1Char('/')
                     + l.value(QStringLiteral("CARDATVEN")).toDate().toString(QStringLiteral("dd/MM"));
        return r;
    }
    // Prints with a fixed issue time so that headers can be compared whole. The page count of the
    // job is left in paginas, which holds the value of the latest call only.
    QStringList imprime(const QList<QSqlRecord>& linhas, bool totalDoMes, int pagina = 1)
    {
        matricial::Trabalho t;
        t.abre();
        financeiro::imprimePorVencimento(t, linhas, QStringLiteral("2012"), QStringLiteral("ESCOLA"), totalDoMes,
                                         QDateTime(QDate(2012, 6, 1), QTime(9, 30)));
        paginas = t.paginas();
        return t.linhasDaPagina(pagina);
    }
    int paginas = 0;
};

// Month ends come from the calendar: February has 29 days in a leap year.
TEST(UltimoDiaDoMes, MonthEndsComeFromTheCalendar)
{
    // 2012 and 2028 divide by 4 and give 29, 2027 does not and gives 28. Month 13 gives an empty
    // string, which a caller can tell from a day.
    EXPECT_EQ(financeiro::ultimoDiaDoMes(2, 2012), QStringLiteral("29"));
    EXPECT_EQ(financeiro::ultimoDiaDoMes(2, 2027), QStringLiteral("28"));
    EXPECT_EQ(financeiro::ultimoDiaDoMes(2, 2028), QStringLiteral("29"));
    EXPECT_EQ(financeiro::ultimoDiaDoMes(4, 2012), QStringLiteral("30"));
    EXPECT_EQ(financeiro::ultimoDiaDoMes(12, 2012), QStringLiteral("31"));
    EXPECT_EQ(financeiro::ultimoDiaDoMes(13, 2012), QString());
}

// The month and day boxes of a school year's list: a month of 1 to 12, a
// day some calendar year has in it (29/02 in a leap year), whichever year.
TEST(DatasDoMes, ADayIsADayOfTheMonthInSomeCalendarYear)
{
    struct Caso {
        const char *mes, *dia;
        bool aceito;
    };
    // Only a month and a day are passed, so 29/02 cannot be refused because of the year, while
    // 30/02 and 31/04 exist in no year. Month 2 works with or without its leading zero.
    const Caso casos[] = {{"", "", true},     {"02", "", true},   {"02", "29", true},  {"2", "28", true},
                          {"02", "30", false}, {"04", "31", false}, {"12", "31", true},  {"13", "", false},
                          {"xx", "", false},  {"00", "", false},  {"01", "32", false}, {"03", "x", false}};
    for (const Caso& c : casos)
        EXPECT_EQ(financeiro::datasDoMes(QString::fromLatin1(c.mes), QString::fromLatin1(c.dia)).has_value(), c.aceito)
            << c.mes << "/" << c.dia;
}

TEST_F(RelacaoPorVencimento, SelectsByMonthSeriesAndClassInDueDateOrder)
{
    titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("02"), QDate(2012, 2, 29), 400);
    titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("03"), QDate(2012, 3, 10), 400);
    titulo(QStringLiteral("00011"), QStringLiteral("D"), QStringLiteral("01"), QDate(2012, 2, 10), 90);
    // Inserted after the title of 00011 for the same day, yet expected before it: the order within
    // a day does not follow insertion.
    titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 400);
    FiltroPorVencimento f{QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("02"), {}, {}};
    auto linhas = financeiro::buscaPorVencimento(f);
    ASSERT_TRUE(linhas);
    // 29/02 of a leap year is in February.
    EXPECT_EQ(rgms(*linhas), (QStringList{"00010/10/02", "00011/10/02", "00010/29/02"}));
    // An empty month lifts that filter and brings in the March title, still in date order.
    f.mes.clear();
    EXPECT_EQ(rgms(*financeiro::buscaPorVencimento(f)),
              (QStringList{"00010/10/02", "00011/10/02", "00010/29/02", "00010/10/03"}));
    f.serie = QStringLiteral("2S");
    EXPECT_EQ(rgms(*financeiro::buscaPorVencimento(f)), (QStringList{"00011/10/02"}));
    f.serie.clear();
    // Class A holds ANA's three titles and leaves out BRUNO, who is in B.
    f.turma = QStringLiteral("A");
    EXPECT_EQ(rgms(*financeiro::buscaPorVencimento(f)).size(), 3);
}

TEST_F(RelacaoPorVencimento, PageWithDayAndMonthTotals)
{
    // Three kinds of payment date are stored: a real one, 01/01/1900 and 01/01/1950. Of these,
    // 01/01/1900 alone makes the paid column print 0,00; the title dated 01/01/1950 still shows
    // its 1.000,00.
    titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 400,
           QDate(2012, 2, 9), 400);
    titulo(QStringLiteral("00011"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 500,
           QDate(1900, 1, 1), 500);
    titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("02"), QDate(2012, 2, 20), 1234.5,
           QDate(1950, 1, 1), 1000);
    const auto linhas = financeiro::buscaPorVencimento(
        FiltroPorVencimento{QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("02"), {}, {}});
    ASSERT_TRUE(linhas);
    const QStringList p = imprime(*linhas, true);
    EXPECT_EQ(p[1], QStringLiteral(" ANO LETIVO: 2012     ESCOLA                                           PAG. 1"));
    EXPECT_EQ(p[3], QStringLiteral("                          RELACAO POR VENCIMENTO              DATA DE EMISSAO"));
    EXPECT_EQ(p[4], QStringLiteral("                                                              01/06/2012 09:30"));
    EXPECT_EQ(p[6], QStringLiteral("VENC   RGM   NOME                          SERIE TURMA TIPO Vlr/PAGAR   Vlr/PAGO"));
    EXPECT_EQ(p[8], QStringLiteral("10/02  00010 ANA                            1S     A    N     400,00      400,00"));
    // Paid on 01/01/1900: nothing paid.
    EXPECT_EQ(p[9], QStringLiteral("10/02  00011 BRUNO                          2S     B    B     500,00        0,00"));
    EXPECT_EQ(p[10], QString());
    // The amount at column 57 covers the colon of the label at column 44.
    EXPECT_EQ(p[11], QStringLiteral("                                           Total por dia      900,00      400,00"));
    EXPECT_EQ(p[12], QString());
    EXPECT_EQ(p[13], QString());
    EXPECT_EQ(p[14], QStringLiteral("20/02  00010 ANA                            1S     A    N   1.234,50    1.000,00"));
    EXPECT_EQ(p[16], QStringLiteral("                                           Total por dia    1.234,50    1.000,00"));
    // The month's 2.134,50 is 900,00 plus 1.234,50, and its 1.400,00 is 400,00 plus 1.000,00, so
    // the 500,00 stored with the date 01/01/1900 stays out of the totals too.
    EXPECT_EQ(p[18], QStringLiteral("                                           Total por mes    2.134,50    1.400,00"));
    EXPECT_EQ(p.mid(19).join(QString()), QString());
}

// A title billed with a discount keeps a fraction of a cent (1.351,925),
// and a payment stored by an older counter too (10,005): each line prints
// its cent, and the day's and month's totals add the cents printed.
TEST_F(RelacaoPorVencimento, TotalsAddTheCentsTheLinesPrint)
{
    for (const char* rgm : {"00010", "00011"})
        titulo(QString::fromLatin1(rgm), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 1351.925,
               QDate(2012, 2, 9), 10.005);
    const auto linhas = financeiro::buscaPorVencimento(
        FiltroPorVencimento{QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("02"), {}, {}});
    ASSERT_TRUE(linhas);
    const QStringList p = imprime(*linhas, true);
    EXPECT_TRUE(p[8].endsWith(QStringLiteral("1.351,93       10,01"))) << p[8].toStdString();
    EXPECT_TRUE(p[9].endsWith(QStringLiteral("1.351,93       10,01"))) << p[9].toStdString();
    // Adding the stored values first would give 2.703,85 and 20,01. Rounding each line gives
    // 1.351,93 and 10,01, and twice those is 2.703,86 and 20,02, which a reader can check by hand.
    EXPECT_TRUE(p[11].endsWith(QStringLiteral("Total por dia    2.703,86       20,02"))) << p[11].toStdString();
    EXPECT_TRUE(p[13].endsWith(QStringLiteral("Total por mes    2.703,86       20,02"))) << p[13].toStdString();
}

TEST_F(RelacaoPorVencimento, WholeYearHasNoMonthTotalAndPagesBreakAfter49Titles)
{
    // Fifty titles on one day make that day run over the page end: 49 fill indexes 8 to 56 and the
    // last one starts page 2.
    for (int i = 1; i <= 50; ++i)
        titulo(QStringLiteral("00010"), QStringLiteral("E"), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
               QDate(2012, 4, 10), 10);
    const auto linhas = financeiro::buscaPorVencimento(
        FiltroPorVencimento{QStringLiteral("01"), QStringLiteral("2012"), {}, {}, {}});
    ASSERT_EQ(linhas->size(), 50);
    const QStringList primeira = imprime(*linhas, false);
    EXPECT_TRUE(primeira[56].startsWith(QStringLiteral("10/04  00010"))) << primeira[56].toStdString();
    EXPECT_EQ(primeira[57], QString());
    const QStringList segunda = imprime(*linhas, false, 2);
    // Read after the second call to imprime, since each call sets paginas again.
    EXPECT_EQ(paginas, 2);
    EXPECT_TRUE(segunda[1].endsWith(QStringLiteral("PAG. 2")));
    EXPECT_TRUE(segunda[8].startsWith(QStringLiteral("10/04  00010")));
    // The day total counts across the break: 50 titles of 10 make 500,00, though page 2 shows just
    // one of them.
    EXPECT_EQ(segunda[10], QStringLiteral("                                           Total por dia      500,00        0,00"));
    EXPECT_EQ(segunda.mid(11).join(QString()), QString());
}

TEST_F(RelacaoPorVencimento, WindowSearchesAndPrints)
{
    abrePrincipal();
    TRel_Vencimento_Quelm janela;
    auto* executar = janela.findChild<QPushButton*>(QStringLiteral("sbExecute"));
    auto* visualizar = janela.findChild<QPushButton*>(QStringLiteral("btvisu"));
    auto* imprimir = janela.findChild<QPushButton*>(QStringLiteral("printa"));
    // A search that finds nothing leaves the window ready for another: the search button stays on
    // and the preview button stays out of sight.
    janela.sbExecuteClick();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_TRUE(executar->isEnabled());
    EXPECT_TRUE(visualizar->isHidden());

    // A month outside 1 to 12 gets its own message, not the one for an empty result.
    janela.findChild<QComboBox*>(QStringLiteral("CBmes"))->setCurrentText(QStringLiteral("13"));
    janela.sbExecuteClick();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Mês inválido."));
    EXPECT_TRUE(executar->isEnabled());

    titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 400);
    janela.findChild<QComboBox*>(QStringLiteral("CBmes"))->setCurrentText(QString());
    janela.sbExecuteClick();
    // Rows found swap the controls: searching is switched off and printing appears, so what is
    // printed is what was just searched.
    EXPECT_FALSE(executar->isEnabled());
    EXPECT_FALSE(imprimir->isHidden());
    // Entering a filter box asks for a new search.
    QFocusEvent entrada(QEvent::FocusIn);
    // Sending the event directly reaches the box without the window having to be shown or active.
    QApplication::sendEvent(janela.findChild<QComboBox*>(QStringLiteral("TURBOX")), &entrada);
    EXPECT_TRUE(executar->isEnabled());
    EXPECT_TRUE(imprimir->isHidden());
    janela.sbExecuteClick();
    matricial::CapturaDeImpressao captura;
    imprimir->click();
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_FALSE(captura.ultimo().visualizar());
    // Printing uses up the result, so the window returns to the state it had before the search.
    EXPECT_TRUE(executar->isEnabled());
    EXPECT_TRUE(imprimir->isHidden());
}

// A title due on each of 30 days: every day's total and the title after it
// stay within the 49 body lines of a page (lines 9 to 57).
TEST_F(RelacaoPorVencimento, DayTotalsStayInsideThePageBody)
{
    for (int i = 0; i < 30; ++i)
        titulo(QStringLiteral("00010"), QStringLiteral("E"), QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')),
               QDate(2012, 3, 1).addDays(i), 10);
    const auto linhas = financeiro::buscaPorVencimento(
        FiltroPorVencimento{QStringLiteral("01"), QStringLiteral("2012"), {}, {}, {}});
    ASSERT_EQ(linhas->size(), 30);
    matricial::Trabalho t;
    t.abre();
    financeiro::imprimePorVencimento(t, *linhas, QStringLiteral("2012"), QStringLiteral("ESCOLA"), false,
                                     QDateTime(QDate(2012, 6, 1), QTime(9, 30)));
    int titulos = 0, totais = 0;
    for (int pagina = 1; pagina <= t.paginas(); ++pagina) {
        const QStringList p = t.linhasDaPagina(pagina);
        EXPECT_EQ(p.mid(57).join(QString()), QString()) << "page " << pagina;
        titulos += int(p.filter(QStringLiteral("00010 ANA")).size());
        totais += int(p.filter(QStringLiteral("Total por dia")).size());
    }
    // Counting over all pages shows that no title or total is lost or printed twice at a break.
    EXPECT_EQ(titulos, 30);
    EXPECT_EQ(totais, 30);
}

// The window lays the titles out as they are read: the same pages as the
// list of the rows searched, for the year, a month (with its total) and a
// series, in a job that held another list's pages.
TEST_F(RelacaoPorVencimento, LaidOutAsReadLikeTheRowsSearched)
{
    titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 400,
           QDate(2012, 2, 9), 400);
    titulo(QStringLiteral("00011"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 10), 500);
    // Due days advance every third title, from 1 to 21 March, and the two students alternate, so
    // the year's list has days with several titles, more than one page and both series.
    for (int i = 2; i <= 60; ++i)
        titulo(i % 2 ? QStringLiteral("00010") : QStringLiteral("00011"), QStringLiteral("E"),
               QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), QDate(2012, 3, 1).addDays(i / 3), 10.5 * i);
    const QDateTime agora(QDate(2012, 6, 1), QTime(9, 30));
    const FiltroPorVencimento filtros[] = {{QStringLiteral("01"), QStringLiteral("2012"), {}, {}, {}},
                                           {QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("03"), {}, {}},
                                           {QStringLiteral("01"), QStringLiteral("2012"), {}, QStringLiteral("2S"), {}}};
    for (const FiltroPorVencimento& f : filtros) {
        const auto linhas = financeiro::buscaPorVencimento(f);
        ASSERT_TRUE(linhas);
        matricial::Trabalho esperado;
        esperado.abre();
        financeiro::imprimePorVencimento(esperado, *linhas, f.ano, QStringLiteral("ESCOLA"), !f.mes.isEmpty(), agora);
        matricial::Trabalho t;
        t.abre();
        // Text on the first page and an open second page must be gone afterwards, which the page
        // comparison below proves.
        t.imp(3, 1, QStringLiteral("OUTRA LISTA"));
        t.novaPagina();
        // Starts at -1 so that a count left unset cannot pass for a result.
        qsizetype titulos = -1;
        ASSERT_TRUE(financeiro::listaPorVencimento(t, f, QStringLiteral("ESCOLA"), agora, &titulos));
        EXPECT_EQ(titulos, linhas->size()) << f.mes.toStdString() << f.serie.toStdString();
        // The loop below walks the expected pages only, so extra pages are caught here.
        EXPECT_EQ(t.todasAsPaginas().size(), esperado.todasAsPaginas().size());
        for (int pagina = 1; pagina <= esperado.paginas(); ++pagina)
            EXPECT_EQ(t.linhasDaPagina(pagina), esperado.linhasDaPagina(pagina)) << "page " << pagina;
    }
}
