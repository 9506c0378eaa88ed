/*
 * Checks how the bank payments report picks, orders and prints titles, from the query up to the
 * window that runs it. The fixture writes a small set of February 2012 titles before each test,
 * and the tests add to it or search it by unit, range of due dates and remittance mark. What
 * buscaPagamentosAoBanco returns is handed to relatorioDePagamentosAoBanco, whose pages are read
 * back element by element. The window test goes the same way through the search and print buttons,
 * with messages and reports recorded instead of shown.
 */
#include "EscolaDoFinanceiro.h"
#include "platform/report/Captura.h"
#include "platform/report/Relatorio.h"
#include "reports/finance/PagamentosAoBanco.h"
#include "reports/finance/TfrmCarBanco.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Each test starts from the same five February titles of unit 01. They differ in due date and
// remittance mark, so a search that gets a boundary or the mark wrong changes the list of RGMs. A
// title added here also changes the counts and the 1.455,50 total expected below.
class PagamentosAoBanco : public EscolaDoFinanceiro {
protected:
    void SetUp() override
    {
        // The base class prepares the school first, since titulo() writes into its database.
        EscolaDoFinanceiro::SetUp();
        // These three leave the last argument out and count as sent. They fall due on the first,
        // the tenth and the last day of a leap February, so a range can end exactly on one of
        // them.
        titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 1), 400);
        titulo(QStringLiteral("00011"), QStringLiteral("E"), QStringLiteral("01"), QDate(2012, 2, 10), 55.5);
        titulo(QStringLiteral("00012"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 29), 1000);
        // The two arguments before the mark only fill the places up to it. 00013 is marked N, not
        // sent; 00014 below has an empty mark and must turn up in neither search.
        titulo(QStringLiteral("00013"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 15), 300, {}, 0,
               QStringLiteral("N"));
        titulo(QStringLiteral("00014"), QStringLiteral("P"), QStringLiteral("01"), QDate(2012, 2, 15), 300, {}, 0,
               QString());
    }
    // Keeps the order of the rows, so comparing its result checks the sorting as well as the
    // selection.
    static QStringList rgms(const QList<QSqlRecord>& linhas)
    {
        QStringList r;
        for (const QSqlRecord& l : linhas)
            r << l.value(QStringLiteral("CARNUMMAT")).toString();
        return r;
    }
};

TEST_F(PagamentosAoBanco, InclusiveRangeAndRemittanceMark)
{
    // Both ends of the range are due dates of a title: 00010 on the 1st and 00011 on the 10th.
    // Losing either would mean that an end is left out. 00012, also sent, is due on the 29th and
    // stays outside.
    const auto enviados = financeiro::buscaPagamentosAoBanco(QStringLiteral("01"), QDate(2012, 2, 1),
                                                             QDate(2012, 2, 10), true);
    ASSERT_TRUE(enviados);
    EXPECT_EQ(rgms(*enviados), (QStringList{"00010", "00011"}));
    // An empty mark is neither sent nor not sent.
    EXPECT_EQ(rgms(*financeiro::buscaPagamentosAoBanco(QStringLiteral("01"), QDate(2012, 2, 1), QDate(2012, 2, 29),
                                                       false)),
              QStringList{"00013"});
    // A range whose first date is after its last is an empty result, not a failed search: the
    // result is dereferenced here and has no rows.
    EXPECT_TRUE(financeiro::buscaPagamentosAoBanco(QStringLiteral("01"), QDate(2012, 2, 29), QDate(2012, 2, 1), true)
                    ->isEmpty());
}

// Titles due the same day come by student, type and parcel, whatever order
// they were written in.
TEST_F(PagamentosAoBanco, TitlesDueTheSameDayComeByStudentTypeAndParcel)
{
    const QDate dia(2012, 3, 5);
    // Written out of order on purpose: 00030 before 00021, parcel 03 before 02, and type P before
    // E. Rows returned in the order of writing would fail the comparison.
    titulo(QStringLiteral("00030"), QStringLiteral("P"), QStringLiteral("02"), dia, 10);
    titulo(QStringLiteral("00021"), QStringLiteral("P"), QStringLiteral("03"), dia, 13);
    titulo(QStringLiteral("00021"), QStringLiteral("P"), QStringLiteral("02"), dia, 12);
    titulo(QStringLiteral("00021"), QStringLiteral("E"), QStringLiteral("02"), dia, 10);
    // The lowest RGM, but due a day later. It has to come last, which shows that the due date is
    // compared before the student.
    titulo(QStringLiteral("00005"), QStringLiteral("P"), QStringLiteral("02"), dia.addDays(1), 10);
    const auto linhas = financeiro::buscaPagamentosAoBanco(QStringLiteral("01"), dia, dia.addDays(1), true);
    ASSERT_TRUE(linhas);
    QStringList vistos;
    for (const QSqlRecord& l : *linhas)
        vistos << l.value(QStringLiteral("CARNUMMAT")).toString() + l.value(QStringLiteral("CARTIPPAG")).toString()
                      + QString::number(l.value(QStringLiteral("CARVALCAR")).toDouble());
    // The parcels 02 and 03 of 00021 read by their amounts, 12 and 13.
    EXPECT_EQ(vistos, (QStringList{"00021E10", "00021P12", "00021P13", "00030P10", "00005P10"}));
}

TEST_F(PagamentosAoBanco, ReportListsTitlesWithTheTotal)
{
    const auto linhas = financeiro::buscaPagamentosAoBanco(QStringLiteral("01"), QDate(2012, 2, 1),
                                                           QDate(2012, 2, 29), true);
    // A fixed issue date keeps the header line the same whatever day the test runs.
    auto r = financeiro::relatorioDePagamentosAoBanco(*linhas, true, QStringLiteral("ESCOLA"), {}, QDate(2012, 6, 1));
    const relatorio::Documento d = r->monta();
    ASSERT_EQ(d.paginas.size(), 1);
    const relatorio::PaginaDoDocumento& p = d.paginas[0];
    EXPECT_EQ(p.doElemento(QStringLiteral("titulo")).value(0).texto,
              QStringLiteral("RELAÇÃO DE CARNÊS ENVIADOS PARA O BANCO"));
    EXPECT_EQ(p.doElemento(QStringLiteral("emissao")).value(0).texto, QStringLiteral("Emissão: 01/06/2012"));
    EXPECT_EQ(p.doElemento(QStringLiteral("pagina")).value(0).texto, QStringLiteral("Página: 1"));
    QStringList linhasImpressas;
    const auto rgm = p.doElemento(QStringLiteral("CARNUMMAT"));
    const auto valor = p.doElemento(QStringLiteral("CARVALCAR"));
    const auto venc = p.doElemento(QStringLiteral("CARDATVEN"));
    // Stops the test if the rows are not the three sent titles, as the loop below indexes up to 2.
    ASSERT_EQ(rgm.size(), 3);
    for (int i = 0; i < 3; ++i)
        linhasImpressas << rgm[i].texto + QLatin1Char(' ') + venc[i].texto + QLatin1Char(' ') + valor[i].texto;
    EXPECT_EQ(linhasImpressas,
              (QStringList{"00010 01/02/2012 400,00", "00011 10/02/2012 55,50", "00012 29/02/2012 1.000,00"}));
    EXPECT_EQ(p.doElemento(QStringLiteral("CARVALMUL")).value(0).texto, QStringLiteral("0,00"));
    // 400,00 + 55,50 + 1.000,00; the titles marked N or left empty add nothing. The report is laid
    // out a second time below, and a sum carried over from the first time would show 2.911,00.
    EXPECT_EQ(p.doElemento(QStringLiteral("total")).value(0).texto, QStringLiteral("R$ 1.455,50"));
    // The same total at every rendering.
    EXPECT_EQ(r->monta().paginas[0].doElemento(QStringLiteral("total")).value(0).texto, QStringLiteral("R$ 1.455,50"));
}

TEST_F(PagamentosAoBanco, EmptyReportStillPrintsHeaderAndTotal)
{
    // With no rows there is still one page. The false passed here is what puts NÃO in the title.
    auto r = financeiro::relatorioDePagamentosAoBanco({}, false, QStringLiteral("ESCOLA"), {}, QDate(2012, 6, 1));
    const relatorio::Documento d = r->monta();
    ASSERT_EQ(d.paginas.size(), 1);
    EXPECT_EQ(d.paginas[0].doElemento(QStringLiteral("titulo")).value(0).texto,
              QStringLiteral("RELAÇÃO DE CARNÊS NÃO ENVIADOS PARA O BANCO"));
    EXPECT_EQ(d.paginas[0].doElemento(QStringLiteral("total")).value(0).texto, QStringLiteral("R$ 0,00"));
}

TEST_F(PagamentosAoBanco, WindowChecksTheFirstDateAndCopiesItIntoTheSecond)
{
    // The search takes its unit from the session, so this is set before the window is used.
    sessao().UnidadeAtual = QStringLiteral("01");
    TfrmCarBanco janela;
    auto* btImp = janela.findChild<QPushButton*>(QStringLiteral("btImp"));
    auto* data2 = janela.findChild<QLineEdit*>(QStringLiteral("eData2"));
    // Nothing has been typed yet, so the search stops at the first date with a message and the
    // print button stays hidden. The test reads isHidden() because the window is never shown, and
    // isVisible() would be false in any case.
    janela.btPesqClick();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("A primeira data está incorreta ou nula."));
    EXPECT_TRUE(btImp->isHidden());

    janela.findChild<QLineEdit*>(QStringLiteral("eData1"))->setText(QStringLiteral("10/02/2012"));
    // Only the first date is filled. The search copies it into the second, making a range of one
    // day, 10/02/2012 to 10/02/2012, that holds just 00011; hence the single RGM in the captured
    // report.
    janela.btPesqClick();
    EXPECT_EQ(data2->text(), QStringLiteral("10/02/2012"));
    EXPECT_FALSE(btImp->isHidden());
    // Has to exist before the click, so that the report is recorded in it.
    relatorio::CapturaDeRelatorios captura;
    btImp->click();
    ASSERT_EQ(captura.registros.size(), 1);
    EXPECT_EQ(captura.ultimo().documento.paginas[0].doElemento(QStringLiteral("CARNUMMAT")).size(), 1);

    // Changing the remittance option hides the print button again, so rows found under the other
    // option can't be printed under this one without a new search.
    janela.findChild<QRadioButton*>(QStringLiteral("rgBancoNao"))->click();
    EXPECT_TRUE(btImp->isHidden());
}
