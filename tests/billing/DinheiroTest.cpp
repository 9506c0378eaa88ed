/*
 * Pins the fixed-point arithmetic of billing::Dinheiro, where one unit is a ten-thousandth of a
 * real. The cases go from percentages to ties and then to values read from floating point.
 * Comparing raw units keeps a difference of a single unit visible.
 */
#include "billing/Dinheiro.h"

#include <gtest/gtest.h>

using billing::Dinheiro;

namespace {
// Serves for amounts and for percentages, both with four decimals: 500000 is 50 %.
Dinheiro u(qint64 unidades) { return Dinheiro::deUnidades(unidades); }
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
    // 3 × 333333 stops one unit short of 1000000.
    EXPECT_EQ((terco + terco + terco).unidades(), 999999);
}

TEST(Dinheiro, TiesGoToTheEvenUnit)
{
    struct Caso {
        qint64 valor, porcentagem, esperado;
    };
    // The first three rows fall on a half, such as 6172,5 units; the last is exact.
    const Caso casos[] = {
        {12345, 500000, 6172},  // 1,2345 less 50 %: 0,61725 -> 0,6172
        {12355, 500000, 6178},  // 1,2355 less 50 %: 0,61775 -> 0,6178
        {3, 500000, 2},         // 0,0003 less 50 %: 0,00015 -> 0,0002
        {3800000, 500000, 1900000},  // 380,00 less 50 %: 190,00
    };
    for (const auto& c : casos)
        EXPECT_EQ(u(c.valor).menosPercentual(u(c.porcentagem)).unidades(), c.esperado) << c.valor;
    EXPECT_EQ(u(1250).arredondaParaCentavos(), 12);   // 0,125 -> 0,12
    EXPECT_EQ(u(1350).arredondaParaCentavos(), 14);   // 0,135 -> 0,14
    EXPECT_EQ(u(1251).arredondaParaCentavos(), 13);
    // Rounding halves away from zero would give -13.
    EXPECT_EQ(u(-1250).arredondaParaCentavos(), -12);
}

TEST(Dinheiro, ReadsFloatingReaisToTheNearestUnit)
{
    EXPECT_EQ(Dinheiro::deReais(420.0).unidades(), 4200000);
    // The sum is 0.30000000000000004 in binary, so only rounding gives a clean 3000.
    EXPECT_EQ(Dinheiro::deReais(0.1 + 0.2).unidades(), 3000);
    EXPECT_DOUBLE_EQ(Dinheiro::deReais(66.6667).reais(), 66.6667);
}
