/*
 * Checks how a title is computed from a student's fees and then written to the XOVDCAR table. Two
 * builders give a student row and a half-filled title; CalculaCarne combines them into amount,
 * discount percentage, nosso número and check digit, and GravaCarne stores the outcome. The order
 * matters: the title built here has no unit, student, amount or number until CalculaCarne has run,
 * and GravaCarne refuses a title that lacks its unit, amount or number. The calculation tests work
 * in memory, while the storage tests use the test database.
 */
#include "billing/TAlunoFina.h"
#include "billing/TCarne.h"
#include "db/Banco.h"
#include "support/BancoDeTeste.h"

#include <functional>

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace billing;

namespace {

// Also used for percentages: Dinheiro holds more than two decimals, so 33,3333 survives and cent
// rounding has to happen in the calculation.
Dinheiro reais(double r) { return Dinheiro::deReais(r); }

// The three class fees differ (380 monthly, 500 enrolment, 200 reservation), so a wrong choice by
// title type shows in the result. The student's own fee, the discount and the plan stay at 0,
// which lets the class fee apply.
TAlunoFina aluno()
{
    TAlunoFina a;
    a.HISNUMUNI = QStringLiteral("01");
    a.HISNUMMAT = QStringLiteral("12345");
    a.CLACODIND = QStringLiteral("R$");
    a.CLAVALIND = reais(380);
    a.CLAMAT = reais(500);
    a.CLAVALRES = reais(200);
    return a;
}

// Unit, student number and currency are left blank on purpose, because CalculaCarne copies them
// from the student. The account and the student number are both 12345, so a check digit alone does
// not show which of the two was used.
TCarne carne(const QString& tipo = QStringLiteral("P"), int tipoDigito = 1)
{
    TCarne c;
    c.CARNUMBAN = QStringLiteral("341");
    c.CARNUMPAR = QStringLiteral("03");
    c.CARTIPPAG = tipo;
    c.CARDATVEN = QDate(2026, 3, 10);
    c.CARANOLET = QStringLiteral("2026");
    c.TipoDigito = tipoDigito;
    c.Carteira = QStringLiteral("172");
    c.Agencia = QStringLiteral("0057");
    c.Conta = QStringLiteral("12345");
    c.CodigoCedente = QStringLiteral("7");
    return c;
}

}  // namespace

TEST(CalculaCarne, ValueAndPercentageOfTheTitle)
{
    // A 0 in the inputs means "not given": the calculation falls through to the next source of the
    // fee or of the percentage.
    struct Caso {
        const char* nome;
        const char* tipo;
        double HISVALOR, ALUPERDES, PLANVALCAR, PLANPERDES;
        double valor, percentual;
    };
    // For type P the fee is the plan's value, else the student's own, else the class's; a plan
    // percentage replaces the student's and is not added to it. With 420, 25 % and a plan of 500
    // less 10 %, the title is 500 x 0,90 = 450. Types M and R record the percentage but do not
    // take it off. Half a cent rounds up: 1590,50 x 0,85 = 1351,925 gives 1351,93.
    const Caso casos[] = {
        {"own fee above the class", "P", 420, 0, 0, 0, 420, 0},
        {"class fee", "P", 0, 0, 0, 0, 380, 0},
        {"student's discount", "P", 0, 50, 0, 0, 190, 50},
        {"plan value less plan percentage", "P", 420, 25, 500, 10, 450, 10},
        {"plan value 0 with plan 10 %", "P", 420, 25, 0, 10, 378, 10},
        {"enrolment charges the class value undiscounted", "M", 420, 50, 0, 0, 500, 50},
        {"reservation likewise", "R", 0, 50, 0, 0, 200, 50},
        {"full scholarship gives 0", "P", 0, 100, 0, 0, 0, 100},
        // The title stores the cent it bills.
        {"a third off", "P", 100, 33.3333, 0, 0, 66.67, 33.3333},
        {"10 % off 2.345,67 bills 2.111,10", "P", 2345.67, 10, 0, 0, 2111.10, 10},
        {"15 % off 1.590,50: half a cent goes up", "P", 1590.50, 15, 0, 0, 1351.93, 15},
        {"99,9999 % off 99.999,99", "P", 99999.99, 99.9999, 0, 0, 0.10, 99.9999},
    };
    for (const auto& c : casos) {
        TAlunoFina a = aluno();
        a.HISVALOR = reais(c.HISVALOR);
        a.ALUPERDES = reais(c.ALUPERDES);
        a.PLANVALCAR = reais(c.PLANVALCAR);
        a.PLANPERDES = reais(c.PLANPERDES);
        TCarne t = carne(QString::fromLatin1(c.tipo));
        ASSERT_TRUE(t.CalculaCarne(a, QStringLiteral("2026")));
        EXPECT_EQ(t.CARVALCAR, reais(c.valor)) << c.nome;
        // The paid amount starts equal to the billed one even though nothing has been paid, so it
        // cannot tell a paid title from an open one.
        EXPECT_EQ(t.CARVALPAG, t.CARVALCAR) << c.nome;
        EXPECT_EQ(t.CARPERDES, reais(c.percentual)) << c.nome;
    }
}

// A fee kept past the cent by older versions (the student's own fee, the
// class's enrolment) bills its cent.
TEST(CalculaCarne, AFeeKeptPastTheCentBillsItsCent)
{
    // 420,125 sits exactly on half a cent and goes up to 420,13; 500,004 goes down to 500,00.
    // Expected values are built from whole cents, so a leftover fraction would fail the
    // comparison.
    TAlunoFina a = aluno();
    a.HISVALOR = reais(420.125);
    a.CLAMAT = reais(500.004);
    TCarne p = carne(QStringLiteral("P"));
    ASSERT_TRUE(p.CalculaCarne(a, QStringLiteral("2026")));
    EXPECT_EQ(p.CARVALCAR, db::Dinheiro::deCentavos(42013));
    EXPECT_EQ(p.CARVALPAG, db::Dinheiro::deCentavos(42013));
    TCarne m = carne(QStringLiteral("M"));
    ASSERT_TRUE(m.CalculaCarne(a, QStringLiteral("2026")));
    EXPECT_EQ(m.CARVALCAR, db::Dinheiro::deCentavos(50000));
}

TEST(CalculaCarne, NossoNumeroAndCheckDigitByKind)
{
    struct Caso {
        int tipo;
        const char* nosso;
        const char* digito;
    };
    // Kind 1 worked through: weights 2 and 1 alternate from the right over the listed digits,
    // two-digit products have their digits added, the sum is 71, and 80 - 71 = 9. Kind 3 works out
    // with weights 2 to 7 from the right: the sum is 159, 159 mod 11 = 5, and 11 - 5 = 6. Kinds 0
    // and 5 still succeed but leave both fields empty, and GravaCarne refuses a title without a
    // number.
    const Caso casos[] = {
        {1, "12345036", "9"},     // RGM + parcel + last year digit; modulo 10 over 0057 12345 172 12345 03 6
        {2, "12345032026", "9"},  // RGM + parcel + year
        {3, "12345032026", "6"},  // modulo 11 over 09 12345 03 2026
        {4, "23450326", "9"},     // RGM characters 2-5 + parcel + year characters 3-4
        {0, "", ""},
        {5, "", ""},
    };
    for (const auto& c : casos) {
        TCarne t = carne(QStringLiteral("P"), c.tipo);
        ASSERT_TRUE(t.CalculaCarne(aluno(), QStringLiteral("2026")));
        EXPECT_EQ(t.CARNOSSO, QString::fromLatin1(c.nosso)) << c.tipo;
        EXPECT_EQ(t.CARDIGITO, QString::fromLatin1(c.digito)) << c.tipo;
    }
}

TEST(CalculaCarne, AnAccountThatIsNotDigitsIsReportedNotComputed)
{
    TCarne t = carne();
    t.Conta = QStringLiteral("12A45");
    QString erro;
    EXPECT_FALSE(t.CalculaCarne(aluno(), QStringLiteral("2026"), &erro));
    // The account here is 12A45, so 12345 in the message can only be the student's number: the
    // error tells the clerk whose title failed.
    EXPECT_TRUE(erro.contains(QStringLiteral("12345")));
    EXPECT_TRUE(t.CARNOSSO.isEmpty());
}

TEST(CarregaAluno, CopiesTheRowAndNamesAMissingColumn)
{
    QSqlRecord r;
    // CarregaAluno needs these columns in the student row; the plan comes in a separate, optional
    // record.
    const char* colunas[] = {"HISNUMUNI", "HISNUMMAT", "ALUNOMALU", "HISNUMSER", "HISTIPTUR", "HISNUMCHA", "HISTIPPER",
                             "HISVALOR",  "ALUPERDES", "ALUMAERES", "RESNOMPAI", "RESCPFPAI", "RESNOMMAE", "RESCPFMAE",
                             "RESNOMTER", "RESCPF",    "RESDESEND", "RESCOMPLE", "RESDESBAI", "RESDESCID", "RESDESUFE",
                             "RESNUMCEP", "CLADESSER", "CLACODIND", "CLAVALIND", "CLAVALRES", "CLAMAT"};
    for (const char* c : colunas)
        r.append(QSqlField(QString::fromLatin1(c), QMetaType::fromType<QString>()));
    r.setValue(QStringLiteral("HISNUMMAT"), QStringLiteral("12345"));
    r.setValue(QStringLiteral("HISVALOR"), 420.5);
    QSqlRecord plano;
    plano.append(QSqlField(QStringLiteral("PLANVALCAR"), QMetaType::fromType<double>()));
    plano.append(QSqlField(QStringLiteral("PLANPERDES"), QMetaType::fromType<double>()));
    // PLANPERDES stays NULL, to show that an empty plan column loads as 0 just as an empty student
    // column does.
    plano.setValue(0, 500.0);
    TAlunoFina a;
    QString erro;
    ASSERT_TRUE(a.CarregaAluno(r, &plano, &erro)) << erro.toStdString();
    EXPECT_EQ(a.HISNUMMAT, QStringLiteral("12345"));
    EXPECT_EQ(a.HISVALOR, reais(420.5));
    EXPECT_EQ(a.ALUPERDES, Dinheiro());  // NULL gives 0
    EXPECT_EQ(a.PLANVALCAR, reais(500));
    EXPECT_EQ(a.PLANPERDES, Dinheiro());
    r.remove(r.indexOf(QStringLiteral("CLAMAT")));
    EXPECT_FALSE(a.CarregaAluno(r, nullptr, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("CLAMAT")));
}

// The empty subclass gives the storage tests their own suite name on top of the test database.
class GravaCarne : public BancoDeTeste {};

TEST_F(GravaCarne, StoresAGeneratedTitleUnpaid)
{
    TAlunoFina a = aluno();
    a.ALUPERDES = reais(33.3333);
    a.HISVALOR = reais(100);
    TCarne t = carne();
    ASSERT_TRUE(t.CalculaCarne(a, QStringLiteral("2026")));
    QString erro;
    ASSERT_TRUE(t.GravaCarne(&erro)) << erro.toStdString();
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT CARNUMUNI, CARNUMMAT, CARNUMPAR, CARTIPPAG, CARANOLET, CARNUMBAN, CARVALCAR, CARVALPAG, CARPERDES, "
        "CARDATVEN, CARNOSSO, CARDIGITO, CARCODIND, CARDATPAG, CARDATA, CARVALMUL, CARTIPBAI, CARNUMSEQ, CARCHEQUE, "
        "CARCONCHE, CARPAG, CARREMESSA FROM XOVDCAR")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("01"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("12345"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("03"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("P"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("2026"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("341"));
    // The cent the title bills (a third off 100,00 is 66,666667).
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 66.67);
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 66.67);
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 33.3333);
    EXPECT_EQ(q.value(9).toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(q.value(10).toString(), QStringLiteral("12345036"));
    EXPECT_EQ(q.value(11).toString(), QStringLiteral("9"));
    EXPECT_EQ(q.value(12).toString(), QStringLiteral("R$"));
    // Columns 13 to 21 run from CARDATPAG to CARREMESSA. The NULL payment date is what marks the
    // title as open, since CARVALPAG is already filled.
    for (int i = 13; i <= 21; ++i)
        EXPECT_TRUE(q.value(i).isNull()) << i;
    EXPECT_FALSE(q.next());
}

TEST_F(GravaCarne, RefusesWhatMayNotBeWritten)
{
    struct Caso {
        const char* nome;
        std::function<void(TCarne&)> muda;
    };
    const Caso casos[] = {
        {"value 0", [](TCarne& t) { t.CARVALCAR = {}; }},
        {"no nosso número", [](TCarne& t) { t.CARNOSSO.clear(); }},
        {"blank unit", [](TCarne& t) { t.CARNUMUNI = QStringLiteral("  "); }},
        {"due date before 1900", [](TCarne& t) { t.CARDATVEN = QDate(1899, 12, 31); }},
        {"paid title with nothing to pay", [](TCarne& t) {
             t.CARVALPAG = Dinheiro::deCentavos(50);
             t.CARDATPAG = QDate(2026, 1, 1);
         }},
    };
    for (const auto& c : casos) {
        TCarne t = carne();
        ASSERT_TRUE(t.CalculaCarne(aluno(), QStringLiteral("2026")));
        // The change comes after CalculaCarne, which would otherwise overwrite the amount, number
        // and unit. Each case spoils an otherwise complete title, so the refusal comes from that
        // change.
        c.muda(t);
        EXPECT_FALSE(t.GravaCarne()) << c.nome;
    }
    // A full scholarship computes without error to an amount of 0; the refusal comes only when the
    // title is written.
    TAlunoFina bolsista = aluno();
    bolsista.ALUPERDES = reais(100);
    TCarne t = carne();
    ASSERT_TRUE(t.CalculaCarne(bolsista, QStringLiteral("2026")));
    EXPECT_FALSE(t.GravaCarne());
    // Counts once for the whole test, so a row left behind by one of the cases above would show
    // here too.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
}

// The lower limit is inclusive: 31/12/1899 is refused above, while 01/01/1900 stands for "no due
// date" and goes to the table as NULL.
TEST_F(GravaCarne, ADueDateOfExactly1900PassesAndIsStoredEmpty)
{
    TCarne t = carne();
    ASSERT_TRUE(t.CalculaCarne(aluno(), QStringLiteral("2026")));
    t.CARDATVEN = QDate(1900, 1, 1);
    ASSERT_TRUE(t.GravaCarne());
    EXPECT_TRUE(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR")).isNull());
}
