/*
 * Checks the bank slips for the matrix printer at three levels: the money rules alone, the lines
 * printed for a whole series, and the window from search to print. alunosDoCarneMatricial reads
 * the students and imprimeCarneMatricial writes a page for each into an open Trabalho, whose lines
 * are compared with the expected text, spacing included. The fixture's two students differ in due
 * day, fee and payer, so each fallback shows on one of the slips. The window test also depends on
 * the session pointing to a main window that holds the year.
 */
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "printing/CarneMatricial.h"
#include "printing/TREL_emi_CARNE.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class CarneMatricial : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        // The fee of 315 less 7 % is 292,95, which the half-real rule turns into the 293,00
        // expected on both slips.
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLAVALIND, CLADESESER) "
                               "VALUES ('01', '1S', '1a SERIE', 315, 7)"));
        // The same series and RGM in another unit must not double the slips.
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND) VALUES ('02', '1S', 999)"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESPAIRG, RESMAERG) "
                               "VALUES ('01', '00001', 'JOSE', 'MARIA', '111', '222')"));
        // Ana has a due day of her own, no fee of her own and her mother as payer; Bia has the
        // opposite of the first two and no payer marked.
        aluno("00010", "ANA", "M", 5, 0, "01");
        aluno("00011", "BIA", "", 0, 350, "02");
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU) VALUES ('02', '00010', '00001', 'OUTRA')"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('02', '00001', 'OUTRO')"));
    }
    // A day of 0 leaves the due day to the one typed for the run, and a fee of 0 leaves the amount
    // to the series. Both students share guardian 00001, so only maeres decides which parent the
    // slip names.
    void aluno(const char* rgm, const char* nome, const char* maeres, int dia, double valor, const char* chamada)
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES, ALUDATVEN) "
                               "VALUES ('01', ?, '00001', ?, ?, ?)"),
                {QString::fromLatin1(rgm), QString::fromLatin1(nome), QString::fromLatin1(maeres), dia});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISVALOR) "
                               "VALUES ('01', '2012', ?, '1S', 'A', ?, ?)"),
                {QString::fromLatin1(rgm), QString::fromLatin1(chamada), valor});
    }
};

// The fraction of the real picks the band: up to 0,2599 it falls to 0,00, from 0,26 to 0,7499 it
// becomes 0,50, and from 0,75 it goes up to the next real. So 12.345,76 becomes 12.346,00.
TEST(MeioReal, RoundsToTheHalfReal)
{
    // Amounts in 1/10,000 of a real, as typed: the edges of each band, the
    // Part's examples, amounts past the cent and negative ones (a series
    // discount above 100 %), which keep their whole part.
    const std::pair<qint64, qint64> casos[] = {
        {1002400, 1000000}, {1002500, 1000000}, {1002599, 1000000}, {1002600, 1005000}, {1007400, 1005000},
        {1007499, 1005000}, {1007500, 1010000}, {1007600, 1010000}, {1001000, 1000000}, {1003000, 1005000},
        {1009900, 1010000}, {2400, 0},          {2600, 5000},       {7600, 10000},      {0, 0},
        {-38000, -30000},   {-32400, -30000},   {-37600, -30000},   {123457600, 123460000}};
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(carnes::ArredondaMeioReal(db::Dinheiro::deUnidades(valor)).unidades(), esperado) << valor;
}

TEST(MeioReal, AmountUpToTheDueDate)
{
    using db::Dinheiro;
    // Arguments are in hundredths and the result in 1/10,000: 30000 and 500 mean 300,00 less 5 %,
    // and 285,00 comes back as 2850000. The percentage travels as Dinheiro too, so 1250 is 12,50
    // %.
    const auto ate = [](qint64 centavos, qint64 porcento) {
        return carnes::ValorAteVencimento(Dinheiro::deCentavos(centavos), Dinheiro::deCentavos(porcento)).unidades();
    };
    EXPECT_EQ(ate(30000, 500), 2850000);
    EXPECT_EQ(ate(31500, 700), 2930000);  // 292,95
    EXPECT_EQ(ate(42000, 1250), 3675000);
    EXPECT_EQ(ate(500000, 2000), 40000000);
    // The fee after discount the title bills: 300,30 x 85 % = 255,255, so
    // 255,26, to the half real 255,50 (a discount rounded apart, 45,05,
    // would leave 255,25 and 255,00).
    EXPECT_EQ(ate(30030, 1500), 2555000);
    // 1.002,60 less 10 % is 902,34: to the half real 902,50.
    EXPECT_EQ(ate(100260, 1000), 9025000);
}

TEST_F(CarneMatricial, SlipsOfASeriesPrintTheGoldenPages)
{
    const auto alunos = carnes::alunosDoCarneMatricial({QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("1S"), {}});
    ASSERT_TRUE(alunos);
    // Unit 02 holds the same series, RGM and guardian codes. A join that forgot the unit would
    // return more than these two rows.
    ASSERT_EQ(alunos->size(), 2);
    matricial::Trabalho t(matricial::formato32x80());
    t.abre();
    carnes::imprimeCarneMatricial(t, *alunos, QStringLiteral("10"), QStringLiteral("03"),
                                  db::CalendarioDoAno(QStringLiteral("2012")), QDate(2012, 2, 20));
    ASSERT_EQ(t.paginas(), 2);
    QStringList ana = t.linhasDaPagina(1);
    QStringList bia = t.linhasDaPagina(2);
    ASSERT_EQ(ana.size(), 32);
    const QStringList esperadoAna = {
        "",
        " Apos Vencto. Somente Bco. Bradesco              05/03/12",
        "", "", "", "",
        " 20/02/12    00010                 20/02/12",
        "",
        "                                                     315,00",
        "", "", "",
        " ATE VENCTO COBRAR 293,00",
        " Apos o vecto cobrar o valor do documento, acrescido de R$ 0,78 ao dia .",
        " Nao receber apos 7 dias do vencto",
        " ANA",
        " 1a SERIE",
        "", "", "",
        " MARIA",
        " RG.: 222",
    };
    EXPECT_EQ(ana.mid(0, esperadoAna.size()), esperadoAna);
    // The rest of the form must stay blank, since a stray line would print over the bank's part or
    // push the next slip out of place.
    for (int i = esperadoAna.size(); i < 32; ++i)
        EXPECT_TRUE(ana[i].isEmpty()) << i;
    // A due date from the typed day carries a four-digit year, while one from the student's own
    // day, as on Ana's slip, carries two.
    EXPECT_EQ(bia[1], QStringLiteral(" Apos Vencto. Somente Bco. Bradesco              10/03/2012"));
    EXPECT_EQ(bia[8], QStringLiteral("                                                     350,00"));
    EXPECT_EQ(bia[12], QStringLiteral(" ATE VENCTO COBRAR 293,00"));
    // With no payer marked the slip names the father and prints his RG, 111, not the mother's 222.
    EXPECT_EQ(bia[20], QStringLiteral(" JOSE"));
    EXPECT_EQ(bia[21], QStringLiteral(" RG.: 111"));
}

// A slip prints a date the calendar has: an own day 31 in February falls on
// the month's last day (29/02 in a leap year), as the fees do.
TEST_F(CarneMatricial, DueDatesAreDatesTheCalendarHas)
{
    executa(QStringLiteral("UPDATE XOVDALU SET ALUDATVEN = 31 WHERE ALUNUMUNI = '01' AND ALUNUMMAT = '00010'"));
    const auto alunos = carnes::alunosDoCarneMatricial({QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("1S"), {}});
    ASSERT_TRUE(alunos);
    // The students are read once and only the calendar changes, so the year given there decides
    // between 29 and 28 February. Page 1 is Ana with her own day 31, page 2 Bia with the typed
    // one.
    for (const auto& [ano, proprio, digitado] : {std::tuple{"2012", "29/02/12", "29/02/2012"},
                                                  std::tuple{"2027", "28/02/27", "28/02/2027"}}) {
        matricial::Trabalho t(matricial::formato32x80());
        t.abre();
        carnes::imprimeCarneMatricial(t, *alunos, QStringLiteral("31"), QStringLiteral("02"),
                                      db::CalendarioDoAno(QString::fromLatin1(ano)), QDate(2012, 2, 20));
        EXPECT_TRUE(t.linhasDaPagina(1)[1].endsWith(QLatin1String(proprio))) << t.linhasDaPagina(1)[1].toStdString();
        EXPECT_TRUE(t.linhasDaPagina(2)[1].endsWith(QLatin1String(digitado))) << t.linhasDaPagina(2)[1].toStdString();
    }
    // Day 31 in February is accepted, because it is brought back to the month's last day when
    // printed. Day 00 and month 13 have no such reading and are refused.
    EXPECT_EQ(carnes::recusaDoVencimento(QStringLiteral("31"), QStringLiteral("02"), QStringLiteral("2012")), QString());
    EXPECT_EQ(carnes::recusaDoVencimento(QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("2012")),
              QStringLiteral("O vencimento 00/00/2012 não é uma data: preencha o DIA (01 a 31) e o MÊS (01 a 12)."));
    EXPECT_FALSE(carnes::recusaDoVencimento(QStringLiteral("10"), QStringLiteral("13"), QStringLiteral("2012")).isEmpty());
}

TEST_F(CarneMatricial, WindowSearchesByRgmAndPrintsThroughTheCapture)
{
    // The rows are stored under "01" alone, so the search finds the student only if the window
    // takes the code from the front of this text.
    sessao().UniNumero = QStringLiteral("01 - ESCOLA");
    TFrm_MORVALINE_Unit principal;
    // The item is added first because a combo box that is not editable can select only a text it
    // already lists.
    principal.CBANO()->addItem(QStringLiteral("2012"));
    principal.CBANO()->setCurrentText(QStringLiteral("2012"));
    sessao().principal = &principal;
    {
        // The inner block destroys the window while the main window and the session's pointer to
        // it are still valid.
        TREL_emi_CARNE janela;
        janela.show();
        auto* imprimir = janela.findChild<QPushButton*>(QStringLiteral("sbpri"));
        EXPECT_TRUE(imprimir->isHidden());
        QTest::mouseClick(janela.findChild<QRadioButton*>(QStringLiteral("r2")), Qt::LeftButton);
        QTest::keyClicks(janela.findChild<QLineEdit*>(QStringLiteral("MaskEdit1")), QStringLiteral("00011"));
        auto* buscar = janela.findChild<QPushButton*>(QStringLiteral("SpeedButton2"));
        // The untouched due-date boxes (00/00) are no date: the search
        // refuses them and nothing can print.
        GravadorDeMensagens mensagens;
        QTest::mouseClick(buscar, Qt::LeftButton);
        EXPECT_EQ(mensagens.ultimo(),
                  QStringLiteral("O vencimento 00/00/2012 não é uma data: preencha o DIA (01 a 31) e o MÊS (01 a 12)."));
        EXPECT_TRUE(imprimir->isHidden());
        for (const char* caixa : {"MDIA", "MMES"}) {
            auto* c = janela.findChild<QLineEdit*>(QLatin1String(caixa));
            // Selecting the old content makes the typed 10 replace the 00 instead of being added
            // to it.
            c->selectAll();
            QTest::keyClicks(c, QStringLiteral("10"));
        }
        QTest::mouseClick(buscar, Qt::LeftButton);
        ASSERT_FALSE(imprimir->isHidden());
        // The slips carry the due date the search read, whatever the boxes
        // say by the time they print.
        auto* mes = janela.findChild<QLineEdit*>(QStringLiteral("MMES"));
        mes->selectAll();
        QTest::keyClicks(mes, QStringLiteral("13"));
        // The capture has to exist before the click, so that the job is collected here for
        // inspection.
        matricial::CapturaDeImpressao captura;
        QTest::mouseClick(imprimir, Qt::LeftButton);
        ASSERT_EQ(captura.trabalhos.size(), 1);
        // One page shows that the search by RGM left Ana out, although she is in the same series.
        EXPECT_EQ(captura.ultimo().paginas(), 1);
        EXPECT_EQ(captura.ultimo().titulo(), QStringLiteral("BOLETO_BANCARIO"));
        EXPECT_EQ(captura.ultimo().linha(1, 16), QStringLiteral(" BIA"));
        EXPECT_TRUE(captura.ultimo().linha(1, 2).contains(QStringLiteral("10/10/2012")))
            << captura.ultimo().linha(1, 2).toStdString();
        // Printing hides the button again, so another print needs a new search.
        EXPECT_TRUE(imprimir->isHidden());
    }
    // The session would otherwise keep the address of a local window that is about to be
    // destroyed.
    sessao().principal = nullptr;
}
