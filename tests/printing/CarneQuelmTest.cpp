#include "app/Sessao.h"
#include "billing/TCarne.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "db/Banco.h"
#include "events/Catalogo.h"
#include "events/EventosPorTurma.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "printing/CarneQuelm.h"
#include "printing/TREL_emi_CARNE_quelm.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/TextosLargos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using carnes::LeiauteQuelm;

class CarneQuelm : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', '2012', 100)"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLAVALIND, CLADESESER, CLAMAT) "
                               "VALUES ('01', '1S', '1o ANO', 400, 5, 250)"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESCPFPAI, RESCPFMAE) "
                               "VALUES ('01', '00001', 'JOSE', 'MARIA', '111', '222')"));
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', '01', 'JUDO', 30)"));
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', '02', 'BALE', 20)"));
        aluno("00010", "ANA", "M", 0, 0, "");
        aluno("00011", "BIA", "P", 5, 15, "S");
        aluno("00012", "CAIO", "M", 0, 0, "", "N");  // not marked for booklets
        executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MES03) "
                               "VALUES ('01', '2012', '01', '00010', 'X')"));
        executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MES03) "
                               "VALUES ('01', '2012', '02', '00010', 'X')"));
    }
    void aluno(const char* rgm, const char* nome, const char* maeres, int dia, double desconto, const char* peri,
               const char* carne = "S")
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES, ALUDATVEN, "
                               "ALUPERDES) VALUES ('01', ?, '00001', ?, ?, ?, ?)"),
                {QString::fromLatin1(rgm), QString::fromLatin1(nome), QString::fromLatin1(maeres), dia, desconto});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPPER, "
                               "HISPERI, HIS_CARNE, HISTIPMAT) VALUES ('01', '2012', ?, '1S', 'A', 'M', ?, ?, 'N')"),
                {QString::fromLatin1(rgm), QString::fromLatin1(peri), QString::fromLatin1(carne)});
    }
    carnes::PedidoDoCarneQuelm pedido(const char* tipo = "P", const char* nosso = "100", const char* mes = "03")
    {
        carnes::PedidoDoCarneQuelm p;
        p.unidade = QStringLiteral("01");
        p.ano = QStringLiteral("2012");
        p.dia = QStringLiteral("10");
        p.mes = QString::fromLatin1(mes);
        p.tipo = QString::fromLatin1(tipo);
        p.parcela = QStringLiteral("03");
        p.nossoInicial = QString::fromLatin1(nosso);
        return p;
    }
    carnes::ResultadoDoCarneQuelm roda(LeiauteQuelm leiaute, const carnes::PedidoDoCarneQuelm& p, matricial::Trabalho& t)
    {
        t.abre();
        return carnes::geraCarneQuelm(leiaute, p, *carnes::alunosDoCarneQuelm(p), t, QDate(2012, 2, 20));
    }
    QStringList titulos()
    {
        QStringList linhas;
        QSqlQuery q(db::ibdb());
        q.exec(QStringLiteral("SELECT CARNUMMAT, CARTIPPAG, CARCODEVE, CARNOSSO, CARVALCAR, CARPERDES, CARDATVEN, CARNUMBAN "
                              "FROM XOVDCAR ORDER BY CARNUMMAT, CARCODEVE"));
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < 8; ++i)
                campos << (i == 6 ? q.value(i).toDate().toString(Qt::ISODate) : q.value(i).toString());
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    }
    int sequencia() { return valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(); }
    int quantos() { return valor(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")).toInt(); }
};

TEST(RegrasQuelm, DiscountsOfTheTwoLayouts)
{
    EXPECT_DOUBLE_EQ(carnes::percentualUnibanco(QStringLiteral("S"), 0), 0);
    EXPECT_DOUBLE_EQ(carnes::percentualUnibanco(QString(), 0), 10);
    EXPECT_DOUBLE_EQ(carnes::percentualUnibanco(QString(), 15), 25);
    EXPECT_DOUBLE_EQ(carnes::percentualUnibanco(QStringLiteral("S"), 15), 15);
    // A slip never grants more than the whole fee: 10 % and a student's 99 %
    // print 100 %, not 109 %.
    EXPECT_DOUBLE_EQ(carnes::percentualUnibanco(QString(), 99), 100);
    EXPECT_DOUBLE_EQ(carnes::percentualUnibanco(QString(), 90), 100);
    EXPECT_DOUBLE_EQ(carnes::percentualUnibanco(QStringLiteral("S"), 100), 100);
    EXPECT_DOUBLE_EQ(carnes::descontoHsbc(400, 0, 5), 20);
    EXPECT_DOUBLE_EQ(carnes::descontoHsbc(400, 10, 5), 40);
    // The discount the title takes off: 100,40 at 12,3456 % bills 88,01
    // (100,40 x 0,876544 = 88,0050176), so 12,39, not 12,3950.
    EXPECT_DOUBLE_EQ(carnes::descontoHsbc(100.40, 12.3456, 5), 12.39);
}

TEST_F(CarneQuelm, UnibancoSlipsAreGoldenAndTheirTitlesNumbered)
{
    matricial::Trabalho t(matricial::formato32x80());
    const auto r = roda(LeiauteQuelm::Unibanco, pedido(), t);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    ASSERT_EQ(t.paginas(), 2);
    const QStringList esperado = {
        "",
        "      Apos Vencto. Somente no Unibanco                    10/03/2012",
        "", "", "", "",
        "     20/02/12 00010-100                       20/02/12",
        "",
        "                                                             400,00",
        "", "",
        "      REF.:Mensalidade 03",
        "      Ate o vencto conceder desconto de 10%.",
        "      Apos vencto cobrar 2% multa.",
        "      Apos vencto cobrar 0,2% de mora diaria.",
        "",
        "      ANA",
        "      1o ANO - M",
        "", "",
        "      MARIA",
        "      CPF: 222",
    };
    const QStringList ana = t.linhasDaPagina(1);
    EXPECT_EQ(ana.mid(0, esperado.size()), esperado);
    const QStringList bia = t.linhasDaPagina(2);
    EXPECT_EQ(bia[1], QStringLiteral("      Apos Vencto. Somente no Unibanco                    05/03/12"));
    EXPECT_EQ(bia[6], QStringLiteral("     20/02/12 00011-101                       20/02/12"));
    EXPECT_EQ(bia[12], QStringLiteral("      Ate o vencto conceder desconto de 15%."));
    EXPECT_EQ(bia[20], QStringLiteral("      JOSE"));
    EXPECT_EQ(titulos(), (QStringList{"00010|P|0|100|400|0|2012-03-10|409", "00011|P|0|101|400|15|2012-03-05|409"}));
    EXPECT_EQ(sequencia(), 103);
}

TEST_F(CarneQuelm, HsbcAddsTheMonthsEventsAndKeepsTheNossoNumeroOfAnExistingTitle)
{
    matricial::Trabalho primeira(matricial::formato32x80());
    ASSERT_TRUE(roda(LeiauteQuelm::Hsbc, pedido(), primeira).gravado);
    matricial::Trabalho t(matricial::formato32x80());
    const auto r = roda(LeiauteQuelm::Hsbc, pedido("P", "103"), t);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    const QStringList ana = t.linhasDaPagina(1);
    EXPECT_EQ(ana[3], QStringLiteral("                                                               10/03/12"));
    EXPECT_EQ(ana[9], QStringLiteral("                                                                 450,00"));
    EXPECT_EQ(ana[11], QStringLiteral("  REF.:   Mensalidade 03"));
    EXPECT_EQ(ana[12], QStringLiteral("  JUDO + BALE"));
    EXPECT_EQ(ana[13], QStringLiteral("  Ate o vencto conceder desconto de R$ 20,00"));
    EXPECT_EQ(t.linhasDaPagina(2)[13], QStringLiteral("  Ate o vencto conceder desconto de R$ 60,00"));
    // Rewritten, not written twice; the old numbers stay.
    EXPECT_EQ(titulos(), (QStringList{"00010|P|0|100|450|0|2012-03-10|399", "00011|P|0|101|400|15|2012-03-05|399"}));
    EXPECT_EQ(sequencia(), 106);

    // A settled title is neither rewritten nor printed.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '2012-03-01' WHERE CARNUMMAT = '00010'"));
    matricial::Trabalho terceira(matricial::formato32x80());
    const auto r3 = roda(LeiauteQuelm::Hsbc, pedido("P", "106"), terceira);
    EXPECT_EQ(r3.quitados, QStringList{"ANA"});
    EXPECT_EQ(terceira.paginas(), 1);
    EXPECT_EQ(titulos().value(0), QStringLiteral("00010|P|0|100|450|0|2012-03-10|399"));
    EXPECT_EQ(titulos().value(1), QStringLiteral("00011|P|0|101|400|15|2012-03-05|399"));
}

// A slip printed is how the bank charges its title: a run of the other
// bank neither gives that title another number nor changes what it
// charges. It is refused before it prints or writes anything, naming the
// title and the number it holds; the titles stay as the first run left them.
TEST_F(CarneQuelm, ARunNeverRewritesATitleTheOtherBanksRunNumbered)
{
    const struct {
        LeiauteQuelm primeiro, segundo;
        const char* bancoDoTitulo;
    } casos[] = {{LeiauteQuelm::Hsbc, LeiauteQuelm::Unibanco, "399"}, {LeiauteQuelm::Unibanco, LeiauteQuelm::Hsbc, "409"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bancoDoTitulo);
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        matricial::Trabalho primeira(matricial::formato32x80());
        ASSERT_TRUE(roda(c.primeiro, pedido("P", "200"), primeira).gravado);
        const QStringList antes = titulos();
        const int sequenciaAntes = sequencia();
        matricial::Trabalho t(matricial::formato32x80());
        const auto r = roda(c.segundo, pedido("P", "300"), t);
        EXPECT_FALSE(r.gravado);
        EXPECT_TRUE(r.erro.contains(QStringLiteral("RGM 00010, parcela 03, já tem o nosso número 200 do banco %1")
                                        .arg(QLatin1String(c.bancoDoTitulo))))
            << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QStringLiteral("Nada foi gravado"))) << r.erro.toStdString();
        EXPECT_EQ(titulos(), antes);
        EXPECT_EQ(sequencia(), sequenciaAntes);
    }
}

// A title the Itaú remittance numbered (bank 341, its number formed from
// RGM, parcel and year) keeps them: the Unibanco run does not restamp it.
TEST_F(CarneQuelm, UnibancoLeavesATitleItauNumbered)
{
    matricial::Trabalho primeira(matricial::formato32x80());
    auto soAna = pedido("P", "61");
    soAna.rgm = QStringLiteral("00010");
    ASSERT_TRUE(roda(LeiauteQuelm::Unibanco, soAna, primeira).gravado);
    // What the Itaú remittance stores on the title it sends.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '341', CARNOSSO = '00010032' WHERE CARNUMMAT = '00010'"));
    const QStringList antes = titulos();
    matricial::Trabalho t(matricial::formato32x80());
    const auto r = roda(LeiauteQuelm::Unibanco, pedido("P", "500"), t);
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("00010032 do banco 341"))) << r.erro.toStdString();
    EXPECT_EQ(titulos(), antes);
    EXPECT_EQ(quantos(), 1);
}

// The parcel's titles were billed with no slip yet. Another workstation
// prints BIA's slip with a number of its own, or takes her payment, while
// this run records the parcel: the run refuses, names her title and records
// nothing; her slip's number and her payment stay as the other workstation
// left them.
TEST_F(CarneQuelm, ARunDoesNotOverwriteWhatAnotherWorkstationDidMeanwhile)
{
    const struct {
        const char* outraEstacao;
        const char* bia;
        QDate pagamento;
    } casos[] = {
        {"CARNOSSO = '77'", "00011|P|0|77|400|15|2012-03-05|", {}},
        {"CARDATPAG = '2012-03-05', CARVALPAG = 340", "00011|P|0|0|400|15|2012-03-05|", QDate(2012, 3, 5)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 100"));
        for (const auto& [rgm, desconto, dia] : {std::tuple{"00010", 0, 10}, std::tuple{"00011", 15, 5}}) {
            billing::TCarne semBoleto;
            semBoleto.CARNUMUNI = QStringLiteral("01");
            semBoleto.CARANOLET = QStringLiteral("2012");
            semBoleto.CARNUMMAT = QString::fromLatin1(rgm);
            semBoleto.CARTIPPAG = QStringLiteral("P");
            semBoleto.CARNUMPAR = QStringLiteral("03");
            semBoleto.CARCODEVE = 0;
            semBoleto.CARCODIND = QStringLiteral("R$");
            semBoleto.CARVALCAR = semBoleto.CARVALPAG = db::Dinheiro::deCentavos(40000);
            semBoleto.CARPERDES = db::Dinheiro::deCentavos(desconto * 100);
            semBoleto.CARDATVEN = QDate(2012, 3, dia);
            semBoleto.CARDATPAG = QDate();
            semBoleto.CARNOSSO = QStringLiteral("0");  // no number yet
            QString erro;
            ASSERT_TRUE(semBoleto.GravaCarne(&erro)) << erro.toStdString();
        }
        const int sequenciaAntes = sequencia();
        // The other workstation's change, committed between this run's
        // reading of the title and its writing.
        executa(QStringLiteral("CREATE TRIGGER OUTRA_ESTACAO FOR XOVDCAR BEFORE UPDATE AS BEGIN "
                               "IF (OLD.CARNUMMAT = '00011' AND RDB$GET_CONTEXT('USER_SESSION', '%2') IS NULL) THEN "
                               "BEGIN RDB$SET_CONTEXT('USER_SESSION', '%2', '1'); "
                               "IN AUTONOMOUS TRANSACTION DO UPDATE XOVDCAR SET %1 WHERE CARNUMMAT = '00011'; END END")
                    .arg(QLatin1String(c.outraEstacao), QLatin1String(c.pagamento.isValid() ? "PAGOU" : "NUMEROU")));
        matricial::Trabalho t(matricial::formato32x80());
        const auto r = roda(LeiauteQuelm::Unibanco, pedido("P", "300"), t);
        executa(QStringLiteral("DROP TRIGGER OUTRA_ESTACAO"));
        EXPECT_FALSE(r.gravado);
        EXPECT_TRUE(r.erro.contains(QStringLiteral("BIA (00011) não gravado: o título do RGM 00011, parcela 03, foi pago ou "
                                                   "numerado por outra estação de trabalho durante a gravação. Nada foi gravado.")))
            << r.erro.toStdString();
        EXPECT_EQ(titulos(), (QStringList{"00010|P|0|0|400|0|2012-03-10|", QString::fromLatin1(c.bia)}));
        EXPECT_EQ(valor(QStringLiteral("SELECT CARDATPAG FROM XOVDCAR WHERE CARNUMMAT = '00011'")).toDate(), c.pagamento);
        EXPECT_EQ(sequencia(), sequenciaAntes);
    }
}

// The Unibanco slips of the parcel were printed: their numbers and due
// dates are the payers'. Printed again with other numbers (or in another
// month), the run refuses, naming the title, and every title keeps its slip.
TEST_F(CarneQuelm, APrintedUnibancoSlipIsNeverRenumberedNorReDated)
{
    matricial::Trabalho primeira(matricial::formato32x80());
    ASSERT_TRUE(roda(LeiauteQuelm::Unibanco, pedido(), primeira).gravado);
    const QStringList impressos = titulos();
    ASSERT_EQ(impressos, (QStringList{"00010|P|0|100|400|0|2012-03-10|409", "00011|P|0|101|400|15|2012-03-05|409"}));
    for (const auto& [nosso, mes] : {std::pair{"300", "03"}, std::pair{"400", "04"}}) {
        SCOPED_TRACE(nosso);
        matricial::Trabalho t(matricial::formato32x80());
        const auto r = roda(LeiauteQuelm::Unibanco, pedido("P", nosso, mes), t);
        EXPECT_FALSE(r.gravado);
        EXPECT_TRUE(r.erro.contains(QStringLiteral("o título do RGM 00010, parcela 03, já tem o boleto de nosso número 100")))
            << r.erro.toStdString();
        EXPECT_EQ(titulos(), impressos);
    }
}

// The parcel's titles were sent in a Unibanco remittance (its bank and
// agreement on them, no number: the bank prints the slip). The Unibanco
// booklet of that parcel would give them other slips: it refuses, naming
// the title, and each keeps its due date and amount.
TEST_F(CarneQuelm, ATitleSentInAUnibancoRemittanceTakesNoBookletSlip)
{
    matricial::Trabalho primeira(matricial::formato32x80());
    ASSERT_TRUE(roda(LeiauteQuelm::Hsbc, pedido(), primeira).gravado);
    // As the Unibanco remittance leaves a title it sent.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = '0', CARNUMBAN = '409', CARCONVENIO = '409|123|12345|'"));
    const QStringList enviados = titulos();
    matricial::Trabalho t(matricial::formato32x80());
    const auto r = roda(LeiauteQuelm::Unibanco, pedido("P", "300"), t);
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("o título do RGM 00010, parcela 03, já foi enviado")))
        << r.erro.toStdString();
    EXPECT_EQ(titulos(), enviados);
}

// A typed first number the counters cannot hold is refused before anything
// is written: the year's sequence keeps its number and no title is stored.
TEST_F(CarneQuelm, AFirstNumberTheCountersCannotHoldIsRefused)
{
    for (const char* nosso : {"12345600012", "2147483645", "99999999999"}) {
        SCOPED_TRACE(nosso);
        matricial::Trabalho t(matricial::formato32x80());
        const auto r = roda(LeiauteQuelm::Unibanco, pedido("P", nosso), t);
        EXPECT_FALSE(r.gravado);
        EXPECT_TRUE(r.erro.contains(QStringLiteral("não cabe"))) << r.erro.toStdString();
        EXPECT_EQ(quantos(), 0);
        EXPECT_EQ(sequencia(), 100);
    }
    // The largest that still fits: two slips, the sequence left at the
    // number after the next.
    matricial::Trabalho t(matricial::formato32x80());
    const auto r = roda(LeiauteQuelm::Unibanco, pedido("P", "2147483644"), t);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.proximo, 2147483647);
    EXPECT_EQ(sequencia(), 2147483647);
}

TEST_F(CarneQuelm, UnibancoEventSlipsOnePerMarkedEvent)
{
    matricial::Trabalho t(matricial::formato32x80());
    const auto r = roda(LeiauteQuelm::Unibanco, pedido("E"), t);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    ASSERT_EQ(t.paginas(), 2);
    EXPECT_EQ(t.linha(1, 9), QStringLiteral("                                                                 30,00"));
    EXPECT_EQ(t.linha(2, 14), QStringLiteral("      REF.:BALE Parcela:03"));
    EXPECT_EQ(titulos(), (QStringList{"00010|E|1|100|30|0|2012-03-10|409", "00010|E|2|101|20|0|2012-03-10|409"}));
}

// An event slip falls due as the student's monthly fees do: a day the month
// lacks is the month's last day, 29 February in a leap year and 31 in a
// month that has it.
TEST_F(CarneQuelm, UnibancoEventSlipsFallDueOnTheDayTheFeesDo)
{
    executa(QStringLiteral("UPDATE XOVDEVE2 SET EVE2MES02 = 'X' WHERE EVE2CODEVE = '01'"));
    const struct {
        const char* mes;
        const char* dia;
        const char* texto;
        const char* vencimento;
    } casos[] = {
        {"02", "31", "29/02/2012", "2012-02-29"},
        {"02", "29", "29/02/2012", "2012-02-29"},
        {"03", "31", "31/03/2012", "2012-03-31"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mes) + "/" + c.dia);
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        carnes::PedidoDoCarneQuelm p = pedido("E", "100", c.mes);
        p.dia = QString::fromLatin1(c.dia);
        matricial::Trabalho t(matricial::formato32x80());
        const auto r = roda(LeiauteQuelm::Unibanco, p, t);
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        ASSERT_GE(t.paginas(), 1);
        EXPECT_EQ(t.linha(1, 2).mid(58).trimmed(), QString::fromLatin1(c.texto));
        EXPECT_EQ(titulos().value(0).section(QLatin1Char('|'), 6, 6), QString::fromLatin1(c.vencimento));
    }
}

// Two runs over one range of one bank: the Unibanco run gave 100 and 101; a
// Unibanco run of enrolments from 99 would give 100 again and is refused
// before it prints or writes anything. The HSBC numbers are another bank
// agreement's series: the same range is free there.
TEST_F(CarneQuelm, ARunWhoseRangeHoldsAGivenNumberIsRefused)
{
    matricial::Trabalho primeira(matricial::formato32x80());
    ASSERT_TRUE(roda(LeiauteQuelm::Unibanco, pedido(), primeira).gravado);
    matricial::Trabalho t(matricial::formato32x80());
    const auto r = roda(LeiauteQuelm::Unibanco, pedido("M", "99"), t);
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("100 - unidade 01, ano 2012, RGM 00010, tipo P, parcela 03"))) << r.erro.toStdString();
    EXPECT_EQ(quantos(), 2);
    EXPECT_EQ(sequencia(), 103);
    EXPECT_EQ(r.boletos, 0);

    matricial::Trabalho hsbc(matricial::formato32x80());
    EXPECT_TRUE(roda(LeiauteQuelm::Hsbc, pedido("M", "99"), hsbc).gravado);
    EXPECT_EQ(quantos(), 4);
}

TEST_F(CarneQuelm, AFailedRunRecordsNothingAndLeavesTheCounter)
{
    executa(QStringLiteral("CREATE EXCEPTION RECUSA 'recusado'"));
    executa(QStringLiteral("CREATE TRIGGER RECUSA_00011 FOR XOVDCAR BEFORE INSERT AS BEGIN IF (NEW.CARNUMMAT = '00011') "
                           "THEN EXCEPTION RECUSA; END"));
    matricial::Trabalho t(matricial::formato32x80());
    const auto r = roda(LeiauteQuelm::Unibanco, pedido("P", "100", "04"), t);
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("BIA")));
    EXPECT_EQ(quantos(), 0);
    EXPECT_EQ(sequencia(), 100);
    executa(QStringLiteral("DROP TRIGGER RECUSA_00011"));

    // A student's own day 31 in April falls on the 30th, on the slip and on
    // the title.
    executa(QStringLiteral("UPDATE XOVDALU SET ALUDATVEN = 31 WHERE ALUNUMMAT = '00011'"));
    for (const LeiauteQuelm leiaute : {LeiauteQuelm::Unibanco, LeiauteQuelm::Hsbc}) {
        executa(QStringLiteral("DELETE FROM XOVDCAR"));  // each layout's own titles
        matricial::Trabalho abril(matricial::formato32x80());
        const auto certo = roda(leiaute, pedido("P", leiaute == LeiauteQuelm::Unibanco ? "100" : "110", "04"), abril);
        ASSERT_TRUE(certo.gravado) << certo.erro.toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMMAT = '00011'")).toDate(),
                  QDate(2012, 4, 30));
        EXPECT_TRUE(abril.linhasDaPagina(2).join(QLatin1Char('\n')).contains(QStringLiteral("30/04/12")));
    }
    auto p = pedido("X");
    EXPECT_FALSE(carnes::recusaDoPedidoQuelm(p).isEmpty());
    p = pedido();
    p.periodo = true;
    p.rgmInicial = QStringLiteral("20");
    p.rgmFinal = QStringLiteral("10");
    EXPECT_TRUE(carnes::recusaDoPedidoQuelm(p).contains(QStringLiteral("deve ser menor")));
}

// A slip that cannot print keeps nothing: the slips are laid out and
// checked before the run stores its titles or moves the sequence. A form
// of 60 columns cannot hold the due date at column 64, so the printer
// refuses the job.
TEST_F(CarneQuelm, ARunWhoseSlipsPassThePageKeepsNothing)
{
    const QStringList antes = titulos();
    const int sequenciaAntes = sequencia();
    matricial::Trabalho t({32, 60, 8, 10});
    const auto r = roda(LeiauteQuelm::Hsbc, pedido(), t);
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Nada foi gravado"))) << r.erro.toStdString();
    EXPECT_EQ(r.boletos, 0);
    EXPECT_EQ(titulos(), antes);
    EXPECT_EQ(sequencia(), sequenciaAntes);
}

// Texts at the widest a school types them: three events of the month whose
// names fill the catalogue's column (96 characters on line 13), a student
// of 50 characters and a third payer of 200. Each slip of both layouts
// prints them whole, within the form and clear of each other, and the run
// stores its titles.
TEST_F(CarneQuelm, EventsAndAThirdPayerAtFullWidthPrintWhole)
{
    QString erro;
    auto catalogo = eventos::eventosDaUnidade(QStringLiteral("01"), &erro);
    ASSERT_TRUE(catalogo) << erro.toStdString();
    const QStringList nomes{QStringLiteral("JUDÔ E CAPOEIRA NO PERÍODO INT"), QStringLiteral("BALÉ CLÁSSICO E DANÇA DE SALÃO")};
    for (int i = 0; i < catalogo->size(); ++i) {
        (*catalogo)[i].descricao = nomes.value(i);
        ASSERT_TRUE(eventos::gravaEvento((*catalogo)[i], eventos::Numeracao::DaUnidade, &erro)) << erro.toStdString();
    }
    // A new event of March with Ana marked for it, as the catalogue and the
    // class windows save them.
    auto deMarco = [&](const QString& descricao) {
        eventos::Evento e{QStringLiteral("01"), {}, descricao.left(30), db::Dinheiro::deReais(40), {},
                          QDate(2012, 3, 1), QDate(2012, 3, 31)};
        EXPECT_TRUE(eventos::gravaEvento(e, eventos::Numeracao::DaUnidade, &erro)) << erro.toStdString();
        auto turma = eventos::carregaTurma(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("1S"),
                                           QStringLiteral("A"), e, true, &erro);
        EXPECT_TRUE(turma) << erro.toStdString();
        if (!turma)
            return e;
        turma->removeIf([](const eventos::LinhaDaTurma& l) { return l.rgm != QLatin1String("00010"); });
        EXPECT_EQ(turma->size(), 1);
        const auto gravada = eventos::gravaTurma(*turma, e);
        EXPECT_TRUE(gravada.ok) << gravada.erro.toStdString();
        return e;
    };
    const eventos::Evento passeio = deMarco(QStringLiteral("EXCURSÃO PEDAGÓGICA AO MUSEU IP"));
    const QString aluna = largos::texto(50, QStringLiteral("ANA "));
    const QString terceiro = largos::texto(200, QStringLiteral("TERCEIRO "));
    executa(QStringLiteral("UPDATE XOVDALU SET ALUNOMALU = ?, ALUMAERES = 'T' WHERE ALUNUMMAT = '00010'"), {aluna});
    executa(QStringLiteral("UPDATE XOVDRES SET RESNOMTER = ?, RESCPF = '123.456.789-01' WHERE RESNUMCOD = '00001'"),
            {terceiro});
    const QString doMes = nomes.join(QStringLiteral(" + ")) + QStringLiteral(" + ") + passeio.descricao;
    ASSERT_GT(doMes.size(), 78);
    struct Caso {
        const char* nome;
        LeiauteQuelm leiaute;
        const char* tipo;
        const char* nosso;
        QStringList textos;
    };
    const QList<Caso> casos{
        {"HSBC", LeiauteQuelm::Hsbc, "P", "100",
         {doMes, "Apos vencto cobrar 0,2% de mora diaria.", aluna, terceiro + " CPF: 123.456.789-01"}},
        {"Unibanco", LeiauteQuelm::Unibanco, "P", "200", {aluna, terceiro + " CPF: 123.456.789-01"}},
        {"Unibanco, eventos", LeiauteQuelm::Unibanco, "E", "300",
         {"REF.:" + passeio.descricao + " Parcela:03", aluna, terceiro + " CPF.: 123.456.789-01"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each layout prints titles of its own: a title the other bank's
        // run numbered is not rewritten.
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        matricial::Trabalho t(matricial::formato32x80());
        const auto r = roda(c.leiaute, pedido(c.tipo, c.nosso), t);
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        const QStringList faltas = largos::faltas(t, c.textos);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    }

    // Six events of the month pass a condensed line: they go on over line
    // 14, the instructions follow them into the blank line 17, and the
    // student and the payer keep their lines.
    QString todos = doMes;
    for (const QString& outro : {QStringLiteral("NATAÇÃO E HIDROGINÁSTICA INFAN"), QStringLiteral("ROBÓTICA EDUCACIONAL E PROGRAM"),
                                 QStringLiteral("ORQUESTRA DE CÂMARA E CORAL JU")})
        todos += QStringLiteral(" + ") + deMarco(outro).descricao;
    matricial::Trabalho t(matricial::formato32x80());
    const auto r = roda(LeiauteQuelm::Hsbc, pedido("P", "400"), t);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    const QStringList faltas = largos::faltas(t, {todos, "Apos vencto cobrar 0,2% de mora diaria.", aluna});
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t.linha(1, 17).trimmed(), QStringLiteral("Apos vencto cobrar 0,2% de mora diaria."));
    EXPECT_TRUE(t.linha(1, 18).trimmed().startsWith(QStringLiteral("ANA "))) << t.linha(1, 18).toStdString();
}

TEST_F(CarneQuelm, WindowSearchesThenPrintsTheUnibancoRun)
{
    sessao().UniNumero = QStringLiteral("01");
    TFrm_MORVALINE_Unit principal;
    principal.CBANO()->addItem(QStringLiteral("2012"));
    principal.CBANO()->setCurrentText(QStringLiteral("2012"));
    sessao().principal = &principal;
    GravadorDeMensagens mensagens;
    {
        TREL_emi_CARNE_quelm janela;
        janela.show();
        EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("enosso"))->text(), QStringLiteral("100"));
        auto* dia = janela.findChild<QLineEdit*>(QStringLiteral("edDIA"));
        dia->setText(QStringLiteral("10"));
        auto* parcela = janela.findChild<QComboBox*>(QStringLiteral("CBpar"));
        QTest::keyClicks(parcela->lineEdit(), QStringLiteral("3"));
        QTest::keyClick(parcela->lineEdit(), Qt::Key_Return);
        auto* unibanco = janela.findChild<QPushButton*>(QStringLiteral("sbpri"));
        EXPECT_TRUE(unibanco->isHidden());
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SpeedButton2")), Qt::LeftButton);
        ASSERT_FALSE(unibanco->isHidden()) << mensagens.ultimo().toStdString();
        // The run records what the search checked: a parcel and a first
        // nosso número typed after it change nothing.
        parcela->setEditText(QStringLiteral("05"));
        janela.findChild<QLineEdit*>(QStringLiteral("enosso"))->setText(QStringLiteral("500"));
        matricial::CapturaDeImpressao captura;
        QTest::mouseClick(unibanco, Qt::LeftButton);
        ASSERT_EQ(captura.trabalhos.size(), 1);
        EXPECT_EQ(captura.ultimo().paginas(), 2);
        EXPECT_FALSE(captura.ultimo().visualizar());
        EXPECT_EQ(quantos(), 2);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR = '03'")).toInt(), 2);
        EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("enosso"))->text(), QStringLiteral("103"));
        EXPECT_TRUE(unibanco->isHidden());
    }
    sessao().principal = nullptr;
}
