#include "app/Sessao.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/PosicaoMatricial.h"
#include "reports/finance/TFRM_REL_POSPAG.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/TextosLargos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>

// One student, 00123, enrolled in 2012 and without titles. Each test adds the titles it needs,
// since their number decides where the total and the page break fall.
class PosicaoMatricial : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('01', '00123', 'ANA')"));
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER) "
                               "VALUES ('01', '2012', '00123', '1S')"));
    }
    // Title i has parcel i padded to two digits and falls due i days after 10/01/2012, so the rows
    // have one clear order. Only the first has a payment date, a fine of 24,50 and a baixa; all of
    // them store 1.224,50 as the amount paid.
    void titulos(int quantos)
    {
        for (int i = 1; i <= quantos; ++i)
            executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                                   "CARVALCAR, CARVALLIQ, CARVALMUL, CARVALPAG, CARDATPAG, CARTIPBAI) "
                                   "VALUES ('01', '2012', '00123', 'P', ?, ?, 1200, 1100, ?, ?, ?, ?)"),
                    {QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), QDate(2012, 1, 10).addDays(i),
                     i == 1 ? QVariant(24.5) : QVariant(0.0), 1224.5,
                     i == 1 ? QVariant(QDate(2012, 1, 20)) : QVariant(QMetaType::fromType<QDate>()),
                     i == 1 ? QStringLiteral("M") : QString()});
    }
    GravadorDeMensagens mensagens;
};

TEST_F(PosicaoMatricial, PageWithHeaderTitlesAndTotals)
{
    titulos(2);
    // The RGM is passed as the number 123, while the tables hold and the page prints 00123.
    const auto linhas = financeiro::titulosDaPosicaoMatricial(QStringLiteral("01"), QStringLiteral("2012"), 123);
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 2);
    // Created before printing, so that the job ends up here.
    matricial::CapturaDeImpressao captura;
    // The fixed date and time appear in the header line checked below.
    financeiro::imprimePosicaoMatricial(*linhas, QStringLiteral("2012"), QStringLiteral("ESCOLA"), true,
                                        QDateTime(QDate(2012, 6, 1), QTime(9, 30)));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const QStringList pagina = captura.ultimo().linhasDaPagina(1);
    EXPECT_EQ(pagina[1], QStringLiteral(" ANO LETIVO: 2012      ESCOLA                                          PAG. 1"));
    EXPECT_EQ(pagina[3], QStringLiteral("                             POSICAO DE PAGAMENTO             Data de Emissao"));
    EXPECT_EQ(pagina[4], QStringLiteral("                                                              01/06/2012 09:30"));
    EXPECT_EQ(pagina[6], QStringLiteral(" RGM: 00123       Aluno: ANA                                      Serie: 1S"));
    EXPECT_EQ(pagina[8],
              QStringLiteral("TIPO VENCIMENTO PAGAMENTO  VALOR     LIQ.    MULTA  Vlr RECEBER  Vlr PAGO  BAIXA"));
    // The columns as laid out, but an amount of eight characters at column
    // 26 would cover the last digit of the payment date at column 17: on a
    // row with a date it prints condensed a blank after the date, and the
    // next amount, which would then touch it, condensed a blank after that
    // (the grid shows a condensed letter a column wide, so there the amounts
    // seem to run together and cover one another; the check below reads
    // them where they print).
    EXPECT_EQ(pagina[10],
              QStringLiteral(" P   11/01/2012 20/01/2012   1.200,001.100,0024,50   1.224,50   1.224,50     M"));
    EXPECT_EQ(largos::faltas(captura.ultimo(), {QStringLiteral("20/01/2012 1.200,00 1.100,00")}), QStringList());
    // No payment date on this row, so the amounts keep their normal columns. The paid amount is
    // printed all the same.
    EXPECT_EQ(pagina[11], QStringLiteral(" P   12/01/2012          1.200,00 1.100,00    0,00   1.200,00   1.224,50"));
    // To receive is 1.224,50 + 1.200,00 = 2.424,50. Paid is 2 x 1.224,50 = 2.449,00, so the row
    // without a payment date counts in this total. One line is left between the last title and the
    // total.
    EXPECT_EQ(pagina[13], QStringLiteral("            Total        2.400,00 2.200,00   24,50   2.424,50   2.449,00"));
}

// An amount under 1.000 printed after a payment date: its figures start a
// blank after the date, whose last digit stays (the blanks before the
// figures printed from the column's start covered it: "15/03/201  823,08").
TEST_F(PosicaoMatricial, AnAmountUnderAThousandLeavesThePaymentDateWhole)
{
    // CARVALLIQ is left out and stays null, which is why the LIQ. column of the expected line is
    // blank while the zero fine prints as 0,00.
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                           "CARVALCAR, CARVALMUL, CARVALPAG, CARDATPAG, CARTIPBAI) "
                           "VALUES ('01', '2012', '00123', 'P', '03', ?, 823.08, 0, 823.08, ?, 'M')"),
            {QDate(2012, 3, 5), QDate(2012, 3, 15)});
    const auto linhas = financeiro::titulosDaPosicaoMatricial(QStringLiteral("01"), QStringLiteral("2012"), 123);
    matricial::CapturaDeImpressao captura;
    financeiro::imprimePosicaoMatricial(*linhas, QStringLiteral("2012"), QStringLiteral("ESCOLA"), false);
    const QStringList pagina = captura.ultimo().linhasDaPagina(1);
    EXPECT_EQ(pagina[10],
              QStringLiteral(" P   05/03/2012 15/03/2012 823,08             0,00     823,08     823,08     M"));
    // faltas lists the texts it can't find on the printed job, so an empty list means that date
    // and amount can both be read, one blank apart.
    EXPECT_EQ(largos::faltas(captura.ultimo(), {QStringLiteral("15/03/2012 823,08")}), QStringList());
}

TEST_F(PosicaoMatricial, FortySevenTitlesFillTheFirstPage)
{
    titulos(47);
    const auto linhas = financeiro::titulosDaPosicaoMatricial(QStringLiteral("01"), QStringLiteral("2012"), 123);
    matricial::CapturaDeImpressao captura;
    financeiro::imprimePosicaoMatricial(*linhas, QStringLiteral("2012"), QStringLiteral("ESCOLA"), false);
    ASSERT_EQ(captura.ultimo().paginas(), 2);
    const QStringList segunda = captura.ultimo().linhasDaPagina(2);
    EXPECT_TRUE(segunda[1].endsWith(QStringLiteral("PAG. 2")));
    EXPECT_TRUE(segunda[11].startsWith(QStringLiteral("            Total"))) << segunda[11].toStdString();
    // The false given as the fourth argument above reaches the job as not to be previewed.
    EXPECT_FALSE(captura.ultimo().visualizar());
}

TEST_F(PosicaoMatricial, WindowAsksForTheRgmAndSaysWhenNothingIsFound)
{
    TFRM_REL_POSPAG janela;
    // The RGM box is still empty, so the window asks for it before looking for anything.
    janela.sbExecuteClick();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Preencha o campo RGM."));
    // No student has this RGM. The search ends with a message, and the button has to be enabled
    // afterwards so that another RGM can be tried.
    janela.findChild<QLineEdit*>(QStringLiteral("EdRGM"))->setText(QStringLiteral("999"));
    janela.sbExecuteClick();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_TRUE(janela.findChild<QPushButton*>(QStringLiteral("sbExecute"))->isEnabled());
}

TEST_F(PosicaoMatricial, LeavingTheNameBoxTakesItsRgm)
{
    TFRM_REL_POSPAG janela;
    janela.show();
    janela.activateWindow();
    // Focus changes reach the boxes only in an active window. Without this wait, leaving the name
    // box might go unnoticed and the test would fail for no fault of the window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    auto* nome = janela.findChild<QComboBox*>(QStringLiteral("cbnom"));
    auto* rgm = janela.findChild<QLineEdit*>(QStringLiteral("EdRGM"));
    nome->setFocus();
    // SetUp enrolls only 00123, so the 00010 expected below comes from the text after the dash.
    // While the name is being typed the RGM box stays empty; it is filled on leaving.
    QTest::keyClicks(nome->lineEdit(), QStringLiteral("ANA LIMA - 00010"));
    EXPECT_TRUE(rgm->text().isEmpty());
    rgm->setFocus();  // leaves the name box
    EXPECT_EQ(rgm->text(), QStringLiteral("00010"));
}
