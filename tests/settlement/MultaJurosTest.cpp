/*
 * Checks the amounts charged on late payments: the fine and interest by two rules, the surcharge
 * on a late event, and the count of days late. A table of cases feeds one parameterised test,
 * which derives the payment date from a fixed due date, calls the rule the case names and compares
 * three amounts exactly. Separate tests cover zero amounts, missing dates and early payment.
 */
#include <ostream>
#include "settlement/MultaJuros.h"
#include "db/Dinheiro.h"

#include <gtest/gtest.h>

using namespace baixa;

namespace {

const QDate kVencimento(2026, 3, 10);

// One row of the table. valorDaClasse is used only by edition 4, and empty means that no class
// value is given. The name becomes part of the test name, so it must be unique and made of letters
// and digits.
struct Caso {
    const char* nome;
    int edicao;  // 0 general rule, 4 edition 4
    double valor;
    std::optional<double> valorDaClasse;
    int diasDeAtraso;
    double taxaMulta, taxaDiaria;
    double valorEsperado, multaEsperada, receberEsperado;
};
// Printed as its name, so the test names stay short and stable.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }

class Regras : public ::testing::TestWithParam<Caso> {};

TEST_P(Regras, ValoresDaRegra)
{
    const Caso& c = GetParam();
    const QDate pagamento = kVencimento.addDays(c.diasDeAtraso);
    const db::Dinheiro valor = db::Dinheiro::deReais(c.valor);
    std::optional<db::Dinheiro> valorDaClasse;
    if (c.valorDaClasse)
        valorDaClasse = db::Dinheiro::deReais(*c.valorDaClasse);
    // Any edition other than 4 takes the general rule.
    const auto a = c.edicao == 4
                       ? multaJurosPendrila(valor, valorDaClasse, kVencimento, pagamento, c.taxaMulta, c.taxaDiaria)
                       : multaJuros(valor, kVencimento, pagamento, c.taxaMulta, c.taxaDiaria);
    // Must stop the test here: the lines below read the optional, which is empty when there is
    // nothing to calculate.
    ASSERT_TRUE(a.has_value());
    // Each to the cent: the exact amount rounded once.
    const auto unidades = [](double reais) { return db::Dinheiro::deReais(reais).unidades(); };
    // Both sides are whole units, so the comparison needs no tolerance.
    EXPECT_EQ(a->valor.unidades(), unidades(c.valorEsperado));
    EXPECT_EQ(a->multa.unidades(), unidades(c.multaEsperada));
    EXPECT_EQ(a->receber.unidades(), unidades(c.receberEsperado));
}

// In the general rows the fine excludes the interest, and a fine rate of 0 brings no interest
// either. In the late edition 4 rows the class value replaces the amount when given; days one and
// two add 2 % each (120 to 122,40 to 124,80), later days compound at 0,5 %, and the fine is the
// whole difference.
INSTANTIATE_TEST_SUITE_P(
    MultaJuros, Regras,
    ::testing::Values(
        // 102,00 + 0,33 x 10 x 102,00 / 10000 = 102,0337.
        Caso{"GeralDezDias", 0, 100, {}, 10, 2, 0.33, 100, 2.00, 102.03},
        Caso{"GeralNoVencimento", 0, 100, {}, 0, 2, 0.33, 100, 0, 100},
        // 102,00 + 0,5 x 102,00 / 10000 = 102,0051.
        Caso{"GeralUmDia", 0, 100, {}, 1, 2, 0.5, 100, 2.00, 102.01},
        Caso{"GeralSemMulta", 0, 100, {}, 10, 0, 0.33, 100, 0, 100},
        // 51,00 + 0,5 x 3 x 51,00 / 10000 = 51,00765.
        Caso{"GeralMeioCentavoSobe", 0, 50, {}, 3, 2, 0.5, 50, 1.00, 51.01},
        // 102,00 x (1 + 3,3 x 56 / 10000) = 103,88496: held to 1/10,000 first
        // it would be 103,8850 and then 103,89.
        Caso{"GeralArredondaUmaVez", 0, 100, {}, 56, 2, 3.3, 100, 2.00, 103.88},
        // 823,08: a fine of 16,4616, to receive 839,5416 x 1,002112 = 841,3147118592.
        Caso{"GeralDoBalcao", 0, 823.08, {}, 64, 2, 0.33, 823.08, 16.46, 841.31},
        // 124,80 x 1,005^3 = 126,6813756.
        Caso{"PendrilaCincoDias", 4, 100, 120.0, 5, 2, 0.5, 120, 6.68, 126.68},
        Caso{"PendrilaUmDia", 4, 100, 120.0, 1, 2, 0.5, 120, 2.40, 122.40},
        Caso{"PendrilaDoisDias", 4, 100, 120.0, 2, 2, 0.5, 120, 4.80, 124.80},
        // 124,80 x 1,005 = 125,424.
        Caso{"PendrilaTresDias", 4, 100, 120.0, 3, 2, 0.5, 120, 5.42, 125.42},
        // 104,0832 x 1,005^6 = 107,24498838...: day by day to 1/10,000 it
        // would reach 107,2450 and then 107,25.
        Caso{"PendrilaArredondaUmaVez", 4, 100, 100.08, 8, 2, 0.5, 100.08, 7.16, 107.24},
        Caso{"PendrilaEmDiaFicaComOCarne", 4, 100, 120.0, 0, 2, 0.5, 100, 0, 100},
        Caso{"PendrilaSemClasseFicaComOCarne", 4, 100, std::nullopt, 2, 2, 0.5, 100, 4.0, 104.0}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

TEST(MultaJuros, TituloSemValorNaoMuda)
{
    // A zero amount gives an empty result under both rules, even five days late.
    EXPECT_FALSE(multaJuros(db::Dinheiro(), kVencimento, kVencimento.addDays(5), 2, 0.33).has_value());
    EXPECT_FALSE(
        multaJurosPendrila(db::Dinheiro(), std::nullopt, kVencimento, kVencimento.addDays(5), 2, 0.5).has_value());
}

TEST(MultaJuros, EventoAtrasadoGanhaSeuPercentual)
{
    // One day late adds the whole 10 %, 50,00 to 55,00. On the due date, or with no payment date,
    // the amount stays as it is.
    const db::Dinheiro cinquenta = db::Dinheiro::deCentavos(5000);
    EXPECT_EQ(receberEvento(cinquenta, kVencimento, kVencimento.addDays(1), 10), db::Dinheiro::deCentavos(5500));
    EXPECT_EQ(receberEvento(cinquenta, kVencimento, kVencimento, 10), cinquenta);
    EXPECT_EQ(receberEvento(cinquenta, kVencimento, QDate(), 10), cinquenta);
    // 33,33 + 2,5 % = 34,16325: to receive 34,16.
    EXPECT_EQ(receberEvento(db::Dinheiro::deCentavos(3333), kVencimento, kVencimento.addDays(1), 2.5),
              db::Dinheiro::deCentavos(3416));
}

TEST(MultaJuros, DiasDeAtraso)
{
    // Paying three days early counts as 0, not -3, and so does a missing due date.
    EXPECT_EQ(diasDeAtraso(kVencimento, kVencimento.addDays(10)), 10);
    EXPECT_EQ(diasDeAtraso(kVencimento, kVencimento.addDays(-3)), 0);
    EXPECT_EQ(diasDeAtraso(QDate(), kVencimento), 0);
}

}  // namespace
