#include "EscolaDoFinanceiro.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/Comum.h"
#include "reports/finance/FechamentoDeCaixa.h"
#include "reports/finance/TFRM_Rel_Fechamento_Quelm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using financeiro::FiltroDeFechamento;
using financeiro::TipoDeFechamento;

// Payments of March 2012: a monthly fee and an enrolment on the 15th, an
// event and a reservation on the 16th, one in April; cash-desk sales.
class FechamentoDeCaixa : public EscolaDoFinanceiro {
protected:
    void SetUp() override
    {
        EscolaDoFinanceiro::SetUp();
        // The event code is stored as '05' here and as the number 5 on the title, and product
        // '007' is sold as 7, so the names are found only if codes are matched by value and not as
        // text.
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE) VALUES ('01', '05', "
                               "'FESTA JUNINA DO COLEGIO')"));
        executa(QStringLiteral("INSERT INTO XOVDPROD (PRODNUMUNI, PRODNUMCOD, PRODDESPRO) VALUES ('01', '007', 'CAMISETA')"));
        aluno(QStringLiteral("00010"), QStringLiteral("ANA"));
        aluno(QStringLiteral("00011"), QStringLiteral("BRUNO DA SILVA SAURO"), QStringLiteral("2S"), QStringLiteral("B"));
        titulo(QStringLiteral("00010"), QStringLiteral("P"), QStringLiteral("03"), QDate(2012, 3, 10), 400,
               QDate(2012, 3, 15), 400);
        // Due in January but paid on 15 March: the closing goes by the payment date, so this
        // belongs to March.
        titulo(QStringLiteral("00011"), QStringLiteral("M"), QStringLiteral("01"), QDate(2012, 1, 10), 150,
               QDate(2012, 3, 15), 150);
        titulo(QStringLiteral("00010"), QStringLiteral("E"), QStringLiteral("01"), QDate(2012, 3, 10), 55,
               QDate(2012, 3, 16), 55);
        executa(QStringLiteral("UPDATE XOVDCAR SET CARCODEVE = 5 WHERE CARTIPPAG = 'E'"));
        titulo(QStringLiteral("00011"), QStringLiteral("R"), QStringLiteral("01"), QDate(2012, 3, 10), 100,
               QDate(2012, 3, 16), 100);
        // Paid on 2 April, which keeps it out of the March closing; it counts when the whole year
        // is asked for.
        titulo(QStringLiteral("00011"), QStringLiteral("P"), QStringLiteral("04"), QDate(2012, 4, 10), 500,
               QDate(2012, 4, 2), 500);
        venda(7, QStringLiteral("00011"), 7, QDate(2012, 3, 15), 35);
        // Product 9 has no row in the catalogue, to see a sale printed without a description.
        venda(8, QStringLiteral("00010"), 9, QDate(2012, 3, 16), 20);
    }
    // The number is what the closing prints under AUTENT.; the product is a plain number here.
    void venda(int numero, const QString& rgm, int produto, const QDate& data, double valor)
    {
        executa(QStringLiteral("INSERT INTO XOVDPAG (PAGNUMSEQ, PAGNUMUNI, PAGANOLET, PAGNUMMAT, PAGTIPPAG, PAGCODPROD, "
                               "PAGDATPAG, PAGVALPAG) VALUES (?, '01', '2012', ?, 'E', ?, ?, ?)"),
                {numero, rgm, produto, data, valor});
    }
    // A failed read is reported and then taken as an empty list, so the test goes on to its own
    // checks without touching a missing result.
    QList<financeiro::LinhaDeFechamento> titulos(const FiltroDeFechamento& f)
    {
        const auto linhas = financeiro::titulosPagos(f);
        EXPECT_TRUE(linhas);
        return financeiro::linhasDosTitulos(linhas.value_or(QList<QSqlRecord>{}), *financeiro::eventosDaUnidade("01"));
    }
    QList<financeiro::LinhaDeFechamento> vendas(const FiltroDeFechamento& f)
    {
        const auto linhas = financeiro::vendasDoCaixa(f);
        EXPECT_TRUE(linhas);
        return financeiro::linhasDasVendas(linhas.value_or(QList<QSqlRecord>{}), *financeiro::produtosDaUnidade("01"));
    }
    // The time of issue is fixed because the heading prints it. The month total is the caller's
    // choice: the function does not work it out from the lines.
    QStringList imprime(const QList<financeiro::LinhaDeFechamento>& linhas, TipoDeFechamento tipo, bool totalDoMes)
    {
        matricial::Trabalho t;
        t.abre();
        financeiro::imprimeFechamento(t, linhas, tipo, QStringLiteral("2012"), QStringLiteral("ESCOLA"), totalDoMes,
                                      QDateTime(QDate(2012, 6, 1), QTime(9, 30)));
        return t.linhasDaPagina(1);
    }
    // March with day and series left blank, which means no restriction. Tests copy it and change
    // the copy.
    FiltroDeFechamento marco{QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("03"), {}, {}, {}};
};

// The title closing of March, as read and printed from the functions and
// as the window prints it after "Executar": the same lines below the
// header.
TEST_F(FechamentoDeCaixa, TitleClosingOfAMonth)
{
    const QStringList p = imprime(titulos(marco), TipoDeFechamento::Titulos, true);
    EXPECT_EQ(p[1], QStringLiteral(" ANO LETIVO: 2012      ESCOLA                                          PAG. 1"));
    EXPECT_EQ(p[3], QStringLiteral("                        RELACAO POR FECHAMENTO DE CAIXA       DATA DE EMISSAO"));
    EXPECT_EQ(p[4], QStringLiteral("                                                              01/06/2012 09:30"));
    EXPECT_EQ(p[6], QStringLiteral("DATA/PAG    RGM    NOME                          DESCRICAO              Vlr/PAGO"));
    const QStringList esperadas{
        QStringLiteral("15/03/2012  00010  ANA                         1SA Mens.  Parc:03         400,00"),
        QString(),  // another student
        QStringLiteral("15/03/2012  00011  BRUNO DA SILVA SAURO        2SB Matricula              150,00"),
        QString(),
        QString(),
        QStringLiteral("                                                      Total por dia:      550,00"),
        QString(),
        QString(),
        QStringLiteral("16/03/2012  00010  ANA                         1SA FESTA JUNINA DO         55,00"),
        QString(),
        // A reservation has no description.
        QStringLiteral("16/03/2012  00011  BRUNO DA SILVA SAURO        2SB                        100,00"),
        QString(),
        QStringLiteral("                                                      Total por dia:      155,00"),
        QString(),
        QStringLiteral("                                                      Total por mes:      705,00"),
    };
    EXPECT_EQ(p.mid(8, esperadas.size()), esperadas);
    // Nothing but blank lines may follow the month total.
    EXPECT_EQ(p.mid(8 + esperadas.size()).join(QString()), QString());

    abrePrincipal();
    TFRM_Rel_Fechamento_Quelm janela;
    // The month is chosen before the search runs, and the capture stands before the print click.
    // The window prints with its own time of issue, so the header is left out of the comparison.
    janela.findChild<QComboBox*>(QStringLiteral("CBmes"))->setCurrentText(QStringLiteral("03"));
    janela.sbExecuteClick();
    matricial::CapturaDeImpressao captura;
    janela.findChild<QPushButton*>(QStringLiteral("btvisu"))->click();
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const QStringList daJanela = captura.ultimo().linhasDaPagina(1);
    EXPECT_EQ(daJanela.mid(8, esperadas.size()), esperadas);
    EXPECT_EQ(daJanela.mid(8 + esperadas.size()).join(QString()), QString());
}

// Two payments stored past the cent by an older counter (10,005): each line
// prints 10,01, and the day's and month's totals add the cents printed.
TEST_F(FechamentoDeCaixa, TotalsAddTheCentsTheLinesPrint)
{
    // The titles of SetUp would add to the totals, so they go first; the two new ones share one
    // day.
    executa(QStringLiteral("DELETE FROM XOVDCAR"));
    for (const char* rgm : {"00010", "00011"})
        titulo(QString::fromLatin1(rgm), QStringLiteral("P"), QStringLiteral("03"), QDate(2012, 3, 10), 10,
               QDate(2012, 3, 15), 10.005);
    const QStringList p = imprime(titulos(marco), TipoDeFechamento::Titulos, true);
    QStringList totais;
    // Keeps the amount at the end of each payment line and the text of each total from "Total" on.
    // Looking for "10,0" also catches a line wrongly printed as 10,00, which then fails the
    // comparison instead of slipping by unseen.
    for (const QString& l : p)
        if (l.contains(QStringLiteral("Total")))
            totais << l.mid(l.indexOf(QStringLiteral("Total")));
        else if (l.contains(QStringLiteral("10,0")))
            totais << l.section(QLatin1Char(' '), -1);
    // 10,01 + 10,01 = 20,02, while the exact amounts would add up to 20,01.
    EXPECT_EQ(totais, (QStringList{QStringLiteral("10,01"), QStringLiteral("10,01"),
                                   QStringLiteral("Total por dia:       20,02"),
                                   QStringLiteral("Total por mes:       20,02")}));
}

// Narrows the March filter to a day and then to a series, and finally asks for a whole year and
// for a day that does not exist.
TEST_F(FechamentoDeCaixa, OneDayHasNoMonthTotalAndSeriesFilterTitles)
{
    FiltroDeFechamento dia = marco;
    dia.dia = QStringLiteral("15");
    const auto linhas = titulos(dia);
    ASSERT_EQ(linhas.size(), 2);
    const QStringList p = imprime(linhas, TipoDeFechamento::Titulos, false);
    EXPECT_EQ(p[12], QStringLiteral("                                                      Total por dia:      550,00"));
    EXPECT_EQ(p.mid(13).join(QString()), QString());
    dia.serie = QStringLiteral("2S");
    // Of the two payments of the 15th, just BRUNO's enrolment is from series 2S.
    EXPECT_EQ(titulos(dia).size(), 1);
    // The whole year.
    EXPECT_EQ(titulos(FiltroDeFechamento{QStringLiteral("01"), QStringLiteral("2012"), {}, {}, {}, {}}).size(), 5);
    // 30 February is no date, so the read gives no result at all, which differs from an empty list
    // of payments.
    EXPECT_FALSE(financeiro::titulosPagos(FiltroDeFechamento{QStringLiteral("01"), QStringLiteral("2012"),
                                                             QStringLiteral("02"), QStringLiteral("30"), {}, {}}));
}

// Sales come from a table of their own, and their lines have an extra column for the number of the
// sale, which leaves less room for the student's name: "SAURO" is cut to "SAUR".
TEST_F(FechamentoDeCaixa, CashDeskClosingListsSalesWithProductsAndNumbers)
{
    FiltroDeFechamento f = marco;
    f.serie = QStringLiteral("1S");  // plays no part for the sales
    const auto linhas = vendas(f);
    ASSERT_EQ(linhas.size(), 2);
    const QStringList p = imprime(linhas, TipoDeFechamento::Caixa, true);
    EXPECT_EQ(p[3], QStringLiteral("         RELACAO DE PAGTOS EFETUADOS NA ESCOLA                DATA DE EMISSAO"));
    EXPECT_EQ(p[6], QStringLiteral("DATA/PAG    RGM    NOME                 AUTENT.  DESCRICAO              Vlr/PAGO"));
    EXPECT_EQ(p[8], QStringLiteral("15/03/2012  00011  BRUNO DA SILVA SAUR  7      2SB CAMISETA                35,00"));
    // Product 009 is not in the catalogue.
    EXPECT_EQ(p[14], QStringLiteral("16/03/2012  00010  ANA                  8      1SA                         20,00"));
}

// Merges the two sources into one list by date. Four titles and two sales make six lines, and the
// totals take both kinds: 550 + 35 = 585 on the 15th, 155 + 20 = 175 on the 16th, 760 for the
// month.
TEST_F(FechamentoDeCaixa, CombinedClosingTotalsTitlesAndSales)
{
    const auto linhas = financeiro::juntaPorData(titulos(marco), vendas(marco));
    ASSERT_EQ(linhas.size(), 6);
    // Within a day the titles come before the sales.
    EXPECT_FALSE(linhas[1].venda);
    EXPECT_TRUE(linhas[2].venda);
    const QStringList p = imprime(linhas, TipoDeFechamento::Geral, true);
    const QString todas = p.join(QLatin1Char('\n'));
    EXPECT_TRUE(todas.contains(QStringLiteral("Total por dia:      585,00")));
    EXPECT_TRUE(todas.contains(QStringLiteral("Total por dia:      175,00")));
    EXPECT_TRUE(todas.contains(QStringLiteral("Total por mes:      760,00")));
}

// Walks one window through a search that finds nothing, the general closing and the cash-desk
// closing. The day box works only while a month is chosen. The search is called directly as a
// method, so it runs whatever the state of its button.
TEST_F(FechamentoDeCaixa, WindowDayBoxFollowsTheMonthAndGeneralShowsButtons)
{
    abrePrincipal();
    TFRM_Rel_Fechamento_Quelm janela;
    auto* mes = janela.findChild<QComboBox*>(QStringLiteral("CBmes"));
    auto* dia = janela.findChild<QComboBox*>(QStringLiteral("CBDia"));
    auto* executar = janela.findChild<QPushButton*>(QStringLiteral("sbExecute"));
    auto* visualizar = janela.findChild<QPushButton*>(QStringLiteral("btvisu"));
    EXPECT_FALSE(dia->isEnabled());
    mes->setCurrentText(QStringLiteral("03"));
    EXPECT_TRUE(dia->isEnabled());
    // There is no payment on 20 March, so the search ends in the message; the search button stays
    // ready for another try and there is nothing to print.
    dia->setCurrentText(QStringLiteral("20"));
    janela.sbExecuteClick();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_TRUE(executar->isEnabled());
    EXPECT_TRUE(visualizar->isHidden());

    janela.findChild<QCheckBox*>(QStringLiteral("CBger"))->setChecked(true);
    janela.sbExecuteClick();
    // The day is still the 20th: with CBger ticked the print button appears even so.
    EXPECT_FALSE(visualizar->isHidden());

    mes->setCurrentText(QString());
    // Clearing the month must clear the day too, or the day 20 would remain as a filter without a
    // month.
    EXPECT_EQ(dia->currentText(), QString());
    EXPECT_FALSE(dia->isEnabled());
    janela.findChild<QCheckBox*>(QStringLiteral("CBger"))->setChecked(false);
    janela.findChild<QCheckBox*>(QStringLiteral("CBcx"))->setChecked(true);
    janela.sbExecuteClick();
    // A search that found something locks its own button, unlike the empty one above.
    EXPECT_FALSE(executar->isEnabled());
    matricial::CapturaDeImpressao captura;
    visualizar->click();
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_TRUE(captura.ultimo().linha(1, 9).contains(QStringLiteral("CAMISETA")));
}

// One payment on each of 30 days, by students in turn: the day totals, the
// blank lines between students and the month total stay within the 49 body
// lines of a page (lines 9 to 57).
TEST_F(FechamentoDeCaixa, DayTotalsStayInsideThePageBody)
{
    QList<financeiro::LinhaDeFechamento> linhas;
    // The lines are made by hand, without the database: 1 to 30 March, 10 each, with students
    // 00010 and 00011 in turn. The student thus changes at each line, which brings in the most
    // blank lines and pushes the totals towards the foot of the page.
    for (int i = 0; i < 30; ++i)
        linhas << financeiro::LinhaDeFechamento{QDate(2012, 3, 1).addDays(i),
                                                QStringLiteral("%1").arg(10 + i % 2, 5, 10, QLatin1Char('0')),
                                                QStringLiteral("ANA"), {}, QStringLiteral("1SA"),
                                                QStringLiteral("Mens.  Parc:03"), 10, false};
    matricial::Trabalho t;
    t.abre();
    financeiro::imprimeFechamento(t, linhas, TipoDeFechamento::Titulos, QStringLiteral("2012"), QStringLiteral("ESCOLA"),
                                  true, QDateTime(QDate(2012, 6, 1), QTime(9, 30)));
    int titulos = 0, totais = 0;
    for (int pagina = 1; pagina <= t.paginas(); ++pagina) {
        const QStringList p = t.linhasDaPagina(pagina);
        // Drops the first 57 lines, that is 8 of header and 49 of body; whatever is left has to be
        // blank.
        EXPECT_EQ(p.mid(57).join(QString()), QString()) << "page " << pagina;
        titulos += int(p.filter(QStringLiteral("Mens.")).size());
        totais += int(p.filter(QStringLiteral("Total por dia")).size());
    }
    // One payment and one total for each of the 30 days: a page break neither loses nor repeats a
    // line.
    EXPECT_EQ(titulos, 30);
    EXPECT_EQ(totais, 30);
}
