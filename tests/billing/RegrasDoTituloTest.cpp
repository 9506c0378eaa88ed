/*
 * Checks the billing rules that fix a title's amount, due date, open or overdue state and
 * identity, then the queries that number titles and find stored ones. The first tests work on
 * values built in memory: tables of cases run through one function, with a label or type printed
 * on failure in the money tables. Amounts are compared as Dinheiro, so an expected value is exact
 * to the cent. The last three tests use the database fixture and insert the rows they read,
 * including near misses that differ from the wanted row in one field.
 */
#include "billing/RegrasDoTitulo.h"
#include "support/BancoDeTeste.h"

#include <gtest/gtest.h>

using namespace billing;

namespace {
// Lets the case tables hold plain doubles while the comparisons are made between Dinheiro values.
Dinheiro reais(double r) { return Dinheiro::deReais(r); }
}  // namespace

TEST(ValorPorTipoPagamento, TakesTheClassValueOfTheType)
{
    ValoresDaClasse classe;
    classe.CLAVALIND = reais(380);
    classe.CLAMAT = reais(500);
    classe.CLAVALMAT = reais(550);
    classe.CLAMATERIAL = reais(120);
    classe.CLAVALRES = reais(200);
    classe.CLAVALADI = reais(90);
    struct Caso {
        const char* tipo;
        double HISVALOR;
        bool porCLAVALMAT;
        double esperado;
    };
    // Type P takes HISVALOR when it is above zero and CLAVALIND otherwise: 0 gives 380, 420 gives
    // 420. Type M ignores HISVALOR, and the flag picks CLAVALMAT (550) over CLAMAT (500). E takes
    // the separate amount passed in, 75, since no class field serves it, and an unknown type gives
    // zero.
    const Caso casos[] = {
        {"P", 0, false, 380}, {"P", 420, false, 420}, {"M", 420, false, 500}, {"M", 0, true, 550},
        {"T", 0, false, 120}, {"R", 0, false, 200},   {"A", 0, false, 90},    {"E", 0, false, 75},
        {"X", 0, false, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValorPorTipoPagamento(QString::fromLatin1(c.tipo), classe, reais(c.HISVALOR), reais(75), c.porCLAVALMAT),
                  reais(c.esperado))
            << c.tipo;
}

TEST(CalculaValor, PlanOverridesAndDiscount)
{
    // The row's type is M, yet the first case applies its 10 % to a P title: calculaValor goes by
    // the type it is given, not by the type in the plan row.
    const LinhaDePlano planoSoPercentual{QStringLiteral("03"), QStringLiteral("M"), {}, reais(10), {}};
    const LinhaDePlano planoSoValor{QStringLiteral("03"), QStringLiteral("P"), reais(500), {}, {}};
    struct Caso {
        const char* nome;
        const char* tipo;
        double base;
        double ALUPERDES;
        const LinhaDePlano* plano;
        double valor;
        double percentual;
    };
    // For type P a positive plan value replaces the base and a positive plan percentage replaces
    // ALUPERDES, each on its own. So 420 less the plan's 10 % is 378, and a plan value of 500 less
    // the student's 20 % is 400.
    const Caso casos[] = {
        {"plan value 0 and 10 %: the student's own 25 % is not used", "P", 420, 25, &planoSoPercentual, 378, 10},
        {"plan value 500 with the student's percentage", "P", 420, 20, &planoSoValor, 400, 20},
        {"no plan, student's discount", "P", 380, 50, nullptr, 190, 50},
        {"full scholarship", "P", 380, 100, nullptr, 0, 100},
        {"other types carry no discount", "M", 500, 50, &planoSoPercentual, 500, 0},
    };
    for (const auto& c : casos) {
        const ValorDoTitulo r = calculaValor(QString::fromLatin1(c.tipo), reais(c.base), reais(c.ALUPERDES), c.plano);
        EXPECT_EQ(r.valor, reais(c.valor)) << c.nome;
        EXPECT_EQ(r.percentual, reais(c.percentual)) << c.nome;
        // Value plus discount must give back the gross amount the percentage was taken from. With
        // the plan value of 500 that is 400 + 100, not the base of 420; for types other than P it
        // is the base itself.
        EXPECT_EQ(r.valor + r.desconto, c.plano && c.plano->PLANVALCAR.positivo() && QLatin1String(c.tipo) == QLatin1String("P")
                                             ? c.plano->PLANVALCAR
                                             : reais(c.base))
            << c.nome;
    }
    // A class value kept past the cent by older versions bills its cent.
    EXPECT_EQ(calculaValor(QStringLiteral("M"), reais(300.005), {}, nullptr).valor, db::Dinheiro::deCentavos(30001));
    // Only the full 100 % counts as a full scholarship; one hundredth less does not.
    EXPECT_TRUE(bolsaIntegral(reais(100)));
    EXPECT_FALSE(bolsaIntegral(reais(99.99)));
}

TEST(LinhaDoPlano, ThePlanRowOfTheParcelWhateverItsType)
{
    const QList<LinhaDePlano> plano{{QStringLiteral("02"), QStringLiteral("P"), reais(1), {}, {}},
                                    {QStringLiteral("03"), QStringLiteral("M"), reais(2), {}, {}}};
    // ASSERT stops the test here when no row is found, because the next line dereferences the
    // result.
    ASSERT_TRUE(linhaDoPlano(plano, QStringLiteral("03")));
    EXPECT_EQ(linhaDoPlano(plano, QStringLiteral("03"))->PLANVALCAR, reais(2));
    EXPECT_FALSE(linhaDoPlano(plano, QStringLiteral("04")));
}

TEST(DataDeVencimento, OwnDueDayAndPlanDate)
{
    const LinhaDePlano plano{QStringLiteral("03"), QStringLiteral("P"), {}, {}, QDate(2026, 3, 20)};
    struct Caso {
        const char* tipo;
        int ALUDATVEN;
        const LinhaDePlano* plano;
        bool usaPlano;
        QDate esperada;
    };
    // An ALUDATVEN of 0 means the student has no due day of his own, so the general day 5 applies.
    // The plan's date wins over the own day 10 only when usaPlano is set; passing the plan alone
    // changes nothing.
    const Caso casos[] = {
        {"P", 0, nullptr, false, QDate(2026, 3, 5)},
        {"P", 10, nullptr, false, QDate(2026, 3, 10)},
        {"M", 10, nullptr, false, QDate(2026, 3, 5)},  // the own day serves monthly fees only
        {"P", 10, &plano, true, QDate(2026, 3, 20)},
        {"P", 10, &plano, false, QDate(2026, 3, 10)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(dataDeVencimento(5, 3, 2026, QString::fromLatin1(c.tipo), c.ALUDATVEN, c.plano, c.usaPlano), c.esperada);
    // A day the month lacks falls on its last day; a month that does not exist
    // gives no date.
    EXPECT_EQ(dataDeVencimento(5, 2, 2026, QStringLiteral("P"), 31), QDate(2026, 2, 28));
    EXPECT_EQ(dataDeVencimento(5, 2, 2028, QStringLiteral("P"), 31), QDate(2028, 2, 29));
    EXPECT_EQ(dataDeVencimento(31, 4, 2026, QStringLiteral("M"), 0), QDate(2026, 4, 30));
    EXPECT_EQ(dataDeVencimento(31, 5, 2026, QStringLiteral("M"), 0), QDate(2026, 5, 31));
    EXPECT_FALSE(dataDeVencimento(5, 13, 2026, QStringLiteral("M"), 0).isValid());
    EXPECT_FALSE(dataDeVencimento(0, 4, 2026, QStringLiteral("M"), 0).isValid());
}

TEST(TituloEmAberto, PaymentsBefore1950CountAsUnpaid)
{
    EXPECT_TRUE(emAberto(QDate()));
    EXPECT_TRUE(emAberto(QDate(1949, 12, 31)));
    EXPECT_FALSE(emAberto(QDate(1950, 1, 1)));
    const QDate hoje(2026, 3, 10);
    // A payment date of 1949 leaves the title open, so it is overdue the day after its due date. A
    // title due today is not overdue yet, and a paid one never is, however old its due date.
    EXPECT_TRUE(vencido(QDate(1949, 12, 31), QDate(2026, 3, 9), hoje));
    EXPECT_FALSE(vencido(QDate(), hoje, hoje));
    EXPECT_FALSE(vencido(QDate(2026, 3, 1), QDate(2026, 3, 9), hoje));
}

TEST(IdentidadeDoTitulo, EventAndMonthlyFeeOfTheSameParcelDiffer)
{
    const IdentidadeDoTitulo p{QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("12345"), QStringLiteral("P"),
                               QStringLiteral("03"), 0};
    // Each copy changes only what it must: e differs from p in type and event code, outroEvento
    // from e in the event code alone.
    IdentidadeDoTitulo e = p;
    e.tipo = QStringLiteral("E");
    e.codigoDoEvento = 3;
    IdentidadeDoTitulo outroEvento = e;
    outroEvento.codigoDoEvento = 4;
    EXPECT_FALSE(mesmaIdentidade(p, e));
    EXPECT_FALSE(mesmaIdentidade(e, outroEvento));
    EXPECT_TRUE(mesmaIdentidade(e, e));
    // A transferred enrolment bills the months before he left: the month decides, not the type.
    EXPECT_FALSE(ficaForaDaRemessa(QStringLiteral("T")));
    EXPECT_TRUE(ficaForaDaRemessa(QStringLiteral("F")));
    EXPECT_FALSE(ficaForaDaRemessa(QStringLiteral("N")));
}

// Adds nothing to BancoDeTeste; it gives the database tests their own suite name. GoogleTest
// builds a new fixture object for each test.
class TitulosNoBanco : public BancoDeTeste {};

TEST_F(TitulosNoBanco, SequenceRunsOnFromTheStoredNumber)
{
    // The row holds the last number given out, so 17 calls starting from 40 yield 41 to 57 and
    // leave 57 stored. The next call gives 58.
    executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', '2026', 40)"));
    QStringList numeros;
    for (int i = 0; i < 17; ++i) {
        const auto n = tomaNumeroDaSequencia(QStringLiteral("01"), QStringLiteral("2026"));
        ASSERT_TRUE(n);
        numeros << numeroDaSequencia(*n);
    }
    EXPECT_EQ(numeros.first(), QStringLiteral("0041"));
    EXPECT_EQ(numeros.last(), QStringLiteral("0057"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 57);
    EXPECT_EQ(tomaNumeroDaSequencia(QStringLiteral("01"), QStringLiteral("2026")), 58);
    EXPECT_FALSE(tomaNumeroDaSequencia(QStringLiteral("02"), QStringLiteral("2026")));  // no parameters row
}

TEST_F(TitulosNoBanco, ExistingTitleTestUsesTheWholeIdentity)
{
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE) "
                           "VALUES ('01', '2026', '12345', 'E', '03', 3)"));
    IdentidadeDoTitulo t{QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("12345"), QStringLiteral("E"),
                         QStringLiteral("03"), 3};
    // Starts false so that the check after the first call proves existeTitulo set it; the flag
    // keeps a failed query apart from a title that does not exist.
    bool ok = false;
    EXPECT_TRUE(existeTitulo(t, &ok));
    EXPECT_TRUE(ok);
    t.codigoDoEvento = 4;
    EXPECT_FALSE(existeTitulo(t, &ok));
    t.tipo = QStringLiteral("P");
    EXPECT_FALSE(existeTitulo(t, &ok));
    // Type and event code go back to the stored ones, leaving the unit as the only difference.
    t.tipo = QStringLiteral("E");
    t.codigoDoEvento = 3;
    t.unidade = QStringLiteral("02");
    EXPECT_FALSE(existeTitulo(t, &ok));
}

TEST_F(TitulosNoBanco, EventsOfTheMonthAddToTheValueAfterTheDiscount)
{
    executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', '01', 'PASSEIO', 50)"));
    executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', '02', 'FESTA', 30.5)"));
    // Shares code 01 with PASSEIO but belongs to unit 02; picking it up by code alone would bring
    // in 99.
    executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('02', '01', 'OUTRA', 99)"));
    const char* linhas[][5] = {
        {"01", "2026", "01", "00011", "X"},  // counts in April
        {"01", "2026", "02", "00011", "X"},  // counts in April
        {"01", "2025", "01", "00011", "X"},  // another year
        {"02", "2026", "01", "00011", "X"},  // another unit
        {"01", "2026", "01", "00012", "X"},  // another student
    };
    // X in a month's column makes the event count in that month, N does not. Every row starts with
    // April marked and May unmarked.
    for (const auto& l : linhas)
        executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MES04, EVE2MES05) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {l[0], l[1], l[2], l[3], l[4], QStringLiteral("N")});
    // Only one row has code 02, so May holds that event alone while April keeps both.
    executa(QStringLiteral("UPDATE XOVDEVE2 SET EVE2MES05 = 'X' WHERE EVE2CODEVE = '02'"));

    bool ok = false;
    const auto abril = eventosDoMes(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00011"), 4, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(abril.size(), 2);
    EXPECT_EQ(abril[0].EVEDESEVE, QStringLiteral("PASSEIO"));
    // 380 less 10 % plus 50 and 30.50.
    EXPECT_EQ(comEventos(Dinheiro::deCentavos(38000).menosPercentual(Dinheiro::deCentavos(1000)), abril),
              Dinheiro::deCentavos(42250));
    const auto maio = eventosDoMes(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00011"), 5, &ok);
    ASSERT_EQ(maio.size(), 1);
    EXPECT_EQ(maio[0].EVECODEVE, QStringLiteral("02"));
    // A month outside the calendar gives an empty list, not a failure: ok is still true
    // afterwards.
    EXPECT_TRUE(eventosDoMes(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00011"), 13, &ok).isEmpty());
    EXPECT_TRUE(ok);
}
