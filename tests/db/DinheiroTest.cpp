#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include <QVariant>
#include <limits>
#include <gtest/gtest.h>

using db::Dinheiro;

namespace {
Dinheiro u(qint64 unidades) { return Dinheiro::deUnidades(unidades); }
Dinheiro reais(double r) { return Dinheiro::deReais(r); }
}  // namespace

TEST(Dinheiro, AThirdIsKeptToFourDecimalsAndRoundedToCentsOnlyWhenAsked)
{
    // 100,00 less 33,3333 %: 66,6667; in cents 66,67.
    const Dinheiro valor = Dinheiro::deCentavos(10000).menosPercentual(u(333333));
    EXPECT_EQ(valor.unidades(), 666667);
    EXPECT_EQ(valor.arredondaParaCentavos(), 6667);
    // 100,00 / 3 as a percentage of 33,3333 %: 33,3333.
    EXPECT_EQ(Dinheiro::deCentavos(10000).percentual(u(333333)).unidades(), 333333);
    // Three thirds do not come back to 100,00: the fixed point does not hide it.
    const Dinheiro terco = Dinheiro::deCentavos(10000).percentual(u(333333));
    EXPECT_EQ((terco + terco + terco).unidades(), 999999);
}

TEST(Dinheiro, TiesGoToTheEvenUnit)
{
    struct Caso {
        qint64 valor, porcentagem, esperado;
    };
    const Caso casos[] = {
        {12345, 500000, 6172},  // 1,2345 less 50 %: 0,61725 -> 0,6172
        {12355, 500000, 6178},  // 1,2355 less 50 %: 0,61775 -> 0,6178
        {3, 500000, 2},         // 0,0003 less 50 %: 0,00015 -> 0,0002
        {3800000, 500000, 1900000},  // 380,00 less 50 %: 190,00
    };
    for (const auto& c : casos)
        EXPECT_EQ(u(c.valor).menosPercentual(u(c.porcentagem)).unidades(), c.esperado) << c.valor;
    // To the cent there is one rounding, the one a page prints: a half
    // cent goes away from zero (a bank file charges what the title bills).
    EXPECT_EQ(u(1250).arredondaParaCentavos(), 13);   // 0,125 -> 0,13
    EXPECT_EQ(u(1350).arredondaParaCentavos(), 14);   // 0,135 -> 0,14
    EXPECT_EQ(u(1251).arredondaParaCentavos(), 13);
    EXPECT_EQ(u(-1250).arredondaParaCentavos(), -13);
}

// What a money mask prints rounds a half cent away from zero, and so does
// every other rounding to the cent: a fee of 1.351,925 prints, is stored
// and is charged as 1.351,93.
TEST(Dinheiro, AsPrintedAHalfCentGoesAwayFromZero)
{
    const struct {
        qint64 unidades, impresso;
    } casos[] = {{13519250, 135193}, {1250, 13}, {1350, 14}, {1249, 12}, {-1250, -13}, {-1249, -12}, {0, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(u(c.unidades).comoImpresso(), Dinheiro::deCentavos(c.impresso)) << c.unidades;
    EXPECT_EQ(u(13519250).arredondaParaCentavos(), 135193);
}

// A fee after a percentage discount is the cent a title of that fee bills;
// the discount is the rest of the fee, so the two always make the fee. Fees
// from 0,01 to 99.999,99 and percentages of every decimal a box takes.
TEST(Dinheiro, AFeeAfterDiscountIsTheCentItsTitleBills)
{
    EXPECT_EQ(Dinheiro::deCentavos(234567).comDesconto(u(100000)), Dinheiro::deCentavos(211110));  // 2.111,103
    EXPECT_EQ(Dinheiro::deCentavos(234567).descontoDe(u(100000)), Dinheiro::deCentavos(23457));
    EXPECT_EQ(Dinheiro::deCentavos(159050).comDesconto(u(150000)), Dinheiro::deCentavos(135193));  // 1.351,925
    EXPECT_EQ(Dinheiro::deCentavos(9999999).comDesconto(u(999999)), Dinheiro::deCentavos(10));     // 0,09999999
    EXPECT_EQ(Dinheiro::deCentavos(1).comDesconto(u(500000)), Dinheiro::deCentavos(1));            // 0,005
    EXPECT_EQ(Dinheiro::deCentavos(1).comDesconto(u(1000000)), Dinheiro());
    for (qint64 fee : {qint64(1), qint64(3), qint64(99), qint64(10005), qint64(234567), qint64(9999999)})
        for (qint64 p : {qint64(0), qint64(10), qint64(5), qint64(12345), qint64(999999), qint64(333333), qint64(1000000)}) {
            const Dinheiro taxa = Dinheiro::deCentavos(fee);
            const Dinheiro liquido = taxa.comDesconto(u(p));
            EXPECT_EQ(liquido, liquido.comoImpresso()) << fee << " " << p;
            EXPECT_EQ(liquido + taxa.descontoDe(u(p)), taxa) << fee << " " << p;
            EXPECT_LE(liquido, taxa);
            EXPECT_GE(liquido, Dinheiro());
        }
}

TEST(Dinheiro, ReadsFloatingReaisToTheNearestUnit)
{
    EXPECT_EQ(Dinheiro::deReais(420.0).unidades(), 4200000);
    EXPECT_EQ(Dinheiro::deReais(0.1 + 0.2).unidades(), 3000);
    EXPECT_DOUBLE_EQ(Dinheiro::deReais(66.6667).reais(), 66.6667);
}

// Amounts where adding, multiplying or rounding in floating point loses or
// gains a unit, computed exactly.
TEST(Dinheiro, SumsProductsAndSharesAreExact)
{
    struct Caso {
        const char* conta;
        Dinheiro obtido;
        qint64 esperado;  // units of 1/10,000
    };
    Dinheiro muitos;
    for (int i = 0; i < 120000; ++i)
        muitos += reais(123.45);
    muitos += reais(0.005);
    Dinheiro menos = reais(102.03);
    menos -= reais(102.035);
    const Caso casos[] = {
        {"0,1 + 0,2", reais(0.1) + reais(0.2), 3000},
        {"1,005 as read", reais(1.005), 10050},
        {"3 x 33,33", reais(33.33).vezes(3), 999900},
        {"3 x 33,33 less 10 %", reais(33.33).vezes(3).menosPercentual(reais(10)), 899910},
        {"10 % of 3 x 33,33", reais(33.33).vezes(3).percentual(reais(10)), 99990},
        {"120.000 titles of 123,45 and a half cent", muitos, 148140000050},
        {"102,03 - 102,035", menos, -50},
        {"-(0,0050)", -reais(0.005), -50},
        {"0,0003 x 1 / 2 (tie to even)", u(3).fracao(1, 2), 2},
        {"0,0005 x 1 / 2 (tie to even)", u(5).fracao(1, 2), 2},
        {"0,0007 x 1 / 2 (tie to even)", u(7).fracao(1, 2), 4},
        {"-0,0003 x 1 / 2 (tie to even)", u(-3).fracao(1, 2), -2},
        {"102,00 x 0,33 % x 10 days / 100", reais(102).fracao(reais(0.33).unidades() * 10, 100LL * 100 * 10000), 337},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido.unidades(), c.esperado) << c.conta;
    EXPECT_EQ(muitos.arredondaParaCentavos(), 1481400001);  // the half cent away from zero
}

TEST(Dinheiro, ReadsAColumnOfAnyTypeTheQueryGives)
{
    struct Caso {
        QVariant coluna;
        qint64 esperado;
    };
    const Caso casos[] = {
        {QVariant(QMetaType(QMetaType::Double)), 0},
        {QVariant(), 0},
        {QVariant(102.0337), 1020337},
        {QVariant(1.005), 10050},
        {QVariant(12), 120000},
        {QVariant(qint64(-7)), -70000},
        {QVariant(QStringLiteral("1234.5678")), 12345678},
        {QVariant(QStringLiteral("-0.0050")), -50},
        {QVariant(QStringLiteral("0.00005")), 0},   // a tie goes to the even unit
        {QVariant(QStringLiteral("0.00015")), 2},
        {QVariant(QStringLiteral("99999999999.9999")), 999999999999999},
        {QVariant(QStringLiteral("12,50")), 0},     // not the database's text
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Dinheiro::deValor(c.coluna).unidades(), c.esperado) << c.coluna.toString().toStdString();
}

// A printed total adds the cent of each amount: 841,3147 + 840,5149 +
// 840,1249 print 841,31, 840,51 and 840,12, and total 2.521,94 (their exact
// sum, 2.521,9545, would print 2.521,95). A half cent goes away from zero on
// each line, a negative amount too, and a partial total adds as it is.
TEST(TotalImpresso, AddsTheCentOfEachAmount)
{
    db::TotalImpresso total;
    for (qint64 unidades : {8413147, 8405149, 8401249})
        total += u(unidades);
    EXPECT_EQ(total.valor(), Dinheiro::deCentavos(252194));

    db::TotalImpresso meios;
    meios += u(1250);   // 0,125 prints 0,13
    meios += u(1250);
    meios += u(-1250);  // -0,125 prints -0,13
    meios -= u(3350);   // 0,335 prints 0,34, taken off
    EXPECT_EQ(meios.valor(), Dinheiro::deCentavos(13 + 13 - 13 - 34));

    db::TotalImpresso geral;
    geral += total;
    geral += u(5);  // 0,0005 prints 0,00
    EXPECT_EQ(geral.valor(), Dinheiro::deCentavos(252194));
}

// The amounts of a late payment are worked exactly and rounded once to the
// cent: rounding first to 1/10,000 and then to the cent moves a cent when
// the exact amount falls just under a half cent.
TEST(Dinheiro, ALatePaymentIsWorkedExactlyAndRoundedOnce)
{
    const Dinheiro doisPorCento = u(20000), umDecimoPorCento = u(1000);
    // 1.000,01 x (1 + 0,02 + 0,001 x 1.476) = 1.000,01 x 2,496 = 2.496,02496.
    EXPECT_EQ(Dinheiro::deCentavos(100001).valorCorrigido(doisPorCento, umDecimoPorCento, 1476),
              Dinheiro::deCentavos(249602));
    // 104,86 x 1,036 = 108,63496 (sixteen days).
    EXPECT_EQ(Dinheiro::deCentavos(10486).valorCorrigido(doisPorCento, umDecimoPorCento, 16), Dinheiro::deCentavos(10863));
    // 3.456,78 x 1,191 = 4.117,02498 (171 days).
    EXPECT_EQ(Dinheiro::deCentavos(345678).valorCorrigido(doisPorCento, umDecimoPorCento, 171),
              Dinheiro::deCentavos(411702));
    // Not late: the fine alone; a negative amount is taken as its size.
    EXPECT_EQ(Dinheiro::deCentavos(10000).valorCorrigido(doisPorCento, umDecimoPorCento, -5), Dinheiro::deCentavos(10200));
    EXPECT_EQ(Dinheiro::deCentavos(-10000).valorCorrigido(doisPorCento, umDecimoPorCento, 10), Dinheiro::deCentavos(10300));

    // The counter: 100,00 + 2 % = 102,00, grown by 3,3 x 56 / 10.000:
    // 102,00 x 1,01848 = 103,88496.
    EXPECT_EQ(Dinheiro::deCentavos(10000).comMultaEJurosSimples(doisPorCento, u(33000), 56), Dinheiro::deCentavos(10388));
    // 823,08 + 2 % = 839,5416, grown by 0,33 x 64 / 10.000: 841,3147118592.
    EXPECT_EQ(Dinheiro::deCentavos(82308).comMultaEJurosSimples(doisPorCento, u(3300), 64), Dinheiro::deCentavos(84131));
    // Edition 4: 100,08 + 4 % = 104,0832, compounded 0,5 % a day for six
    // days: 104,0832 x 1,005^6 = 107,2449883857...
    EXPECT_EQ(Dinheiro::deCentavos(10008).comMultaEJurosCompostos(u(40000), u(5000), 6), Dinheiro::deCentavos(10724));
    // 124,80 x 1,005^3 = 126,6813756; no days, the fine alone.
    EXPECT_EQ(Dinheiro::deCentavos(12000).comMultaEJurosCompostos(u(40000), u(5000), 3), Dinheiro::deCentavos(12668));
    EXPECT_EQ(Dinheiro::deCentavos(12000).comMultaEJurosCompostos(u(40000), u(5000), 0), Dinheiro::deCentavos(12480));
    // A year of daily compounding stays exact: 100,00 x 1,001^365 = 144,0251313...
    EXPECT_EQ(Dinheiro::deCentavos(10000).comMultaEJurosCompostos(Dinheiro(), umDecimoPorCento, 365),
              Dinheiro::deCentavos(14403));

    // A due date mistyped a century back gives the largest amount, at once.
    EXPECT_EQ(Dinheiro::deCentavos(10000).comMultaEJurosCompostos(doisPorCento, u(5000), 40000),
              Dinheiro::deCentavos(std::numeric_limits<qint64>::max() / 100));

    // The fine: 100,26 x 1,9998 % = 2,00499948, a cent under 2,0050.
    EXPECT_EQ(Dinheiro::deCentavos(10026).percentualNoCentavo(u(19998)), Dinheiro::deCentavos(200));
    // 823,08 x 2 % = 16,4616; 100,25 x 2 % = 2,005, the half cent goes up.
    EXPECT_EQ(Dinheiro::deCentavos(82308).percentualNoCentavo(doisPorCento), Dinheiro::deCentavos(1646));
    EXPECT_EQ(Dinheiro::deCentavos(10025).percentualNoCentavo(doisPorCento), Dinheiro::deCentavos(201));
}
