/*
 * Checks, without a database, how each edition turns a request and a student into a title: net
 * value, reserve value, discount percentage, due date, parcel and running number. A table of cases
 * feeds one parameterised test; each case starts from the same student, changes a few columns and
 * names the result. Two plain tests then cover the units and running numbers, and the titles made
 * from a plan row or from an event. The expected figures follow from the class values in aluno(),
 * so changing one of those moves many cases.
 */
#include <ostream>
#include "billing/TitulosDasEdicoes.h"

#include <gtest/gtest.h>
#include <functional>

using namespace billing;

namespace {

Dinheiro r(double reais) { return Dinheiro::deReais(reais); }

// The default year, 2026, is not a leap year, so February ends on the 28th unless a case passes
// another year such as "2028".
PedidoDaEdicao pedido(Edicao e, const char* tipo, int mes, int dia, const char* parcela, const char* ano = "2026")
{
    PedidoDaEdicao p;
    p.edicao = e;
    p.unidade = QStringLiteral("02");
    p.ano = QLatin1String(ano);
    p.tipo = QLatin1String(tipo);
    p.mes = mes;
    p.dia = dia;
    p.parcela = QLatin1String(parcela);
    return p;
}

// A class of 400 a month, enrolment 300 (250 where CLAVALMAT is used),
// reservation 200; a student with no discount columns filled.
AlunoDaEdicao aluno()
{
    // The class amounts differ from each other (400, 300, 250, 200), so the value of a title shows
    // which column an edition read. An enrolment of 300 comes from CLAMAT, one of 250 from
    // CLAVALMAT.
    AlunoDaEdicao a;
    a.HISNUMUNI = QStringLiteral("02");
    a.ALUNUMMAT = a.HISNUMMAT = QStringLiteral("00031");
    a.HISTIPMAT = QStringLiteral("N");
    a.ALUNUMCOD = QStringLiteral("00007");
    a.CLACODIND = QStringLiteral("R$");
    a.CLAVALIND = r(400);
    a.CLAMAT = r(300);
    a.CLAVALMAT = r(250);
    a.CLAVALRES = r(200);
    return a;
}

// One row of the table. valcar is the value after the discount and valres the reserve value, which
// in several cases stays at the amount before it: 400 less 50 % gives valcar 200 and valres 400.
// perdesValor counts only when perdes is Gravar.
struct Caso {
    const char* nome;
    PedidoDaEdicao pedido;
    std::function<void(AlunoDaEdicao&)> ajusta;
    double valcar, valres;
    PercentualDoTitulo::Acao perdes;
    double perdesValor;
    QDate vencimento;  // invalid: no calendar date
    const char* parcela;
    // Zero unless a case gives it, so only the last field of a few cases brings in paid
    // reservations.
    Dinheiro reservasPagas = {};
};
// Printed as its name, so the test names stay short and stable.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }

using A = PercentualDoTitulo::Acao;

class RegrasPorEdicao : public ::testing::TestWithParam<Caso> {};

TEST_P(RegrasPorEdicao, ValuesDiscountsDatesAndParcel)
{
    const Caso& c = GetParam();
    AlunoDaEdicao a = aluno();
    // Cases that use the student as he stands pass nullptr, and an empty std::function must not be
    // called.
    if (c.ajusta)
        c.ajusta(a);
    const TituloDaEdicao t = tituloDoAluno(c.pedido, a, 1, c.reservasPagas);
    EXPECT_EQ(t.valor - t.desconto, r(c.valcar));
    // Compared with a filled optional, so a title without a reserve value fails here instead of
    // passing as zero.
    EXPECT_EQ(t.valorReserva, std::optional<Dinheiro>(r(c.valres)));
    EXPECT_EQ(t.percentual.acao, c.perdes);
    if (c.perdes == A::Gravar)
        EXPECT_EQ(t.percentual.valor, r(c.perdesValor));
    EXPECT_EQ(t.vencimento, c.vencimento);
    EXPECT_EQ(t.parcela, QLatin1String(c.parcela));
}

// Takes day, month, year, the order in which the dates are read aloud; QDate itself wants the year
// first.
const auto dataD = [](int d, int m, int a) { return QDate(a, m, d); };

// Each case gives name, request, change to the student, valcar, valres, percentage action and
// amount, due date, parcel and, if needed, paid reservations. A discount given as an amount is
// turned into a percentage: 100 off 400 leaves 300 and records 25. The Banco do Brasil series
// discount lowers both values, 400 less 10 % being 360, but needs ALUPERDES and ALUVALDES filled,
// even with zero. A day the month lacks moves to its last day: 31 gives 30 in April, and 28 or 29
// in February.
INSTANTIATE_TEST_SUITE_P(
    Edicoes, RegrasPorEdicao,
    ::testing::Values(
        // Banco do Brasil
        Caso{"BBEnrolmentDiscountPercentage", pedido(Edicao::BancoDoBrasil, "P", 5, 10, "05"),
             [](AlunoDaEdicao& a) { a.HISTIPMAT = "D", a.ALUPERDES = r(50), a.ALUVALDES = r(0); }, 200, 400, A::Gravar, 50,
             dataD(10, 5, 2026), "05"},
        // He left in the middle of the year: his record says "T", and the
        // months before he left are billed with his discount.
        Caso{"BBTransferredKeepsHisDiscountForTheMonthsBefore", pedido(Edicao::BancoDoBrasil, "P", 5, 10, "05"),
             [](AlunoDaEdicao& a) { a.HISTIPMAT = "T", a.ALUPERDES = r(50), a.ALUVALDES = r(0); }, 200, 400, A::Gravar, 50,
             dataD(10, 5, 2026), "05"},
        Caso{"BBSeriesDiscountLowersTheValue", pedido(Edicao::BancoDoBrasil, "P", 5, 10, "05"),
             [](AlunoDaEdicao& a) { a.CLADESESER = r(10), a.ALUPERDES = r(0), a.ALUVALDES = r(0); }, 360, 360, A::Manter, 0,
             dataD(10, 5, 2026), "05"},
        Caso{"BBEmptyDiscountColumnsGiveNoSeriesDiscount", pedido(Edicao::BancoDoBrasil, "P", 5, 10, "05"),
             [](AlunoDaEdicao& a) { a.CLADESESER = r(10); }, 400, 400, A::Manter, 0, dataD(10, 5, 2026), "05"},
        Caso{"BBNineYearTrackIn2007", pedido(Edicao::BancoDoBrasil, "P", 5, 10, "05", "2007"),
             [](AlunoDaEdicao& a) { a.CLADESESER = r(10), a.ALUPERDES = r(0), a.ALUVALDES = r(0), a.ALUNUM9S = "S"; }, 400, 400, A::Manter, 0, dataD(10, 5, 2007), "05"},
        Caso{"BBDiscountValueOfADStudent", pedido(Edicao::BancoDoBrasil, "P", 5, 10, "05"),
             [](AlunoDaEdicao& a) { a.HISTIPMAT = "D", a.ALUVALDES = r(100), a.ALUPERDES = r(0); }, 300, 400, A::Gravar, 25,
             dataD(10, 5, 2026), "05"},
        Caso{"BBOwnDay31InApril", pedido(Edicao::BancoDoBrasil, "P", 4, 10, "04"), [](AlunoDaEdicao& a) { a.ALUDATVEN = 31; },
             400, 400, A::Manter, 0, dataD(30, 4, 2026), "04"},
        Caso{"BBOwnDay31InMay", pedido(Edicao::BancoDoBrasil, "P", 5, 10, "05"), [](AlunoDaEdicao& a) { a.ALUDATVEN = 31; }, 400,
             400, A::Manter, 0, dataD(31, 5, 2026), "05"},
        Caso{"BBOwnDay30InFebruary", pedido(Edicao::BancoDoBrasil, "P", 2, 10, "02"), [](AlunoDaEdicao& a) { a.ALUDATVEN = 30; },
             400, 400, A::Manter, 0, dataD(28, 2, 2026), "02"},
        Caso{"BBOwnDay30InALeapFebruary", pedido(Edicao::BancoDoBrasil, "P", 2, 10, "02", "2028"),
             [](AlunoDaEdicao& a) { a.ALUDATVEN = 30; }, 400, 400, A::Manter, 0, dataD(29, 2, 2028), "02"},
        Caso{"ItauDay31InALeapFebruary", pedido(Edicao::Itau, "P", 2, 31, "02", "2028"), nullptr, 400, 400, A::Manter, 0,
             dataD(29, 2, 2028), "02"},
        Caso{"BBTypedDay30InFebruaryForAFee", pedido(Edicao::BancoDoBrasil, "P", 2, 30, "02"), nullptr, 400, 400, A::Manter,
             0, dataD(28, 2, 2026), "02"},
        Caso{"BBEnrolmentIsParcel99AndItsDayWalksDownTheMonth", pedido(Edicao::BancoDoBrasil, "M", 2, 30, "02"), nullptr, 300,
             300, A::Manter, 0, dataD(28, 2, 2026), "99"},
        Caso{"BBReservationFallsDueTheYearBefore", pedido(Edicao::BancoDoBrasil, "R", 11, 10, "11", "2013"), nullptr, 200, 200, A::Manter, 0, dataD(10, 11, 2012), "11"},
        Caso{"BBNewStudentWithoutParcelIs98", pedido(Edicao::BancoDoBrasil, "N", 3, 10, "xx"), nullptr, 300, 300,
             A::Manter, 0, dataD(10, 3, 2026), "98"},
        Caso{"BBFeeWithoutParcelTakesTheMonth", pedido(Edicao::BancoDoBrasil, "P", 3, 10, "xx"), nullptr, 400, 400,
             A::Manter, 0, dataD(10, 3, 2026), "03"},
        // Itaú
        Caso{"ItauOverrideAndPercentage", pedido(Edicao::Itau, "P", 1, 31, "01"),
             [](AlunoDaEdicao& a) { a.HISVALOR = r(350), a.ALUPERDES = r(10); }, 315, 350, A::Gravar, 10, dataD(31, 1, 2026),
             "01"},
        Caso{"ItauNoSpecialDiscounts",
             [] {
                 auto p = pedido(Edicao::Itau, "A", 1, 10, "01");
                 // The flag drops the percentage but not the student's own value: 350 stays 350
                 // instead of becoming 315, and the action is to empty the percentage, not to keep
                 // it.
                 p.semDescontos = true;
                 return p;
             }(),
             [](AlunoDaEdicao& a) { a.HISVALOR = r(350), a.ALUPERDES = r(10); }, 350, 350, A::Esvaziar, 0, dataD(10, 1, 2026),
             "01"},
        Caso{"ItauMaterialTheYearBefore",
             [] {
                 auto p = pedido(Edicao::Itau, "M", 12, 15, "05", "2013");
                 // With the flag, December of school year 2013 falls due on 15 December 2012. The
                 // typed parcel "05" is kept although the month is 12.
                 p.vencimentoNoAnoAnterior = true;
                 return p;
             }(),
             nullptr, 250, 250, A::Manter, 0, dataD(15, 12, 2012), "05"},
        Caso{"ItauReservationLessPaidReservations",
             [] {
                 auto p = pedido(Edicao::Itau, "R", 12, 10, "71");
                 // The base is the monthly fee, as in the case after this one: 400 less the 200
                 // already paid leaves 200. The reserve value comes down with it. The due date
                 // lies in the year before for this type, with no flag set.
                 p.descontarReservasPagas = true;
                 return p;
             }(),
             nullptr, 200, 200, A::Manter, 0, dataD(10, 12, 2025), "71", r(200)},
        Caso{"ItauReservationIsTheMonthlyFee", pedido(Edicao::Itau, "R", 12, 10, "71"), nullptr, 400, 400, A::Manter, 0,
             dataD(10, 12, 2025), "71"},
        // Brix
        Caso{"BrixOverrideDiscountAndFamily", pedido(Edicao::Brix, "P", 3, 10, "03"),
             [](AlunoDaEdicao& a) { a.HISVALOR = r(380), a.ALUPERDES = r(5); }, 361, 380, A::Gravar, 5, dataD(10, 3, 2026),
             "03"},
        Caso{"BrixEnrolmentOverride", pedido(Edicao::Brix, "M", 3, 10, "91"), [](AlunoDaEdicao& a) { a.HISVALORM = r(200); }, 200,
             200, A::Esvaziar, 0, dataD(10, 3, 2026), "91"},
        Caso{"BrixEnrolmentWithoutOverride", pedido(Edicao::Brix, "M", 3, 10, "91"), [](AlunoDaEdicao& a) { a.HISVALORM = r(0); },
             300, 300, A::Esvaziar, 0, dataD(10, 3, 2026), "91"},
        // Quelm
        Caso{"QuelmFullValueWithoutDiscount", pedido(Edicao::Quelm, "P", 4, 10, "04"),
             [](AlunoDaEdicao& a) { a.HISVALOR = r(0), a.ALUPERDES = r(30); }, 400, 400, A::Manter, 0, dataD(10, 4, 2026),
             "04"},
        Caso{"QuelmEnrolmentCapsTheDay", pedido(Edicao::Quelm, "M", 4, 31, "91"), nullptr, 250, 250, A::Manter, 0,
             dataD(30, 4, 2026), "91"},
        // Belmoro
        Caso{"BelmoroFeeWithOwnDay", pedido(Edicao::Belmoro, "P", 2, 10, "02"),
             [](AlunoDaEdicao& a) { a.ALUDATVEN = 31, a.ALUPERDES = r(10); }, 360, 400, A::Gravar, 10, dataD(28, 2, 2026), "02"},
        Caso{"BelmoroReservationOnDay31", pedido(Edicao::Belmoro, "R", 4, 31, "71"), nullptr, 200, 200, A::Manter, 0,
             dataD(30, 4, 2025), "71"},
        Caso{"BelmoroPaidReservationsCanGoNegative",
             [] {
                 auto p = pedido(Edicao::Belmoro, "R", 4, 10, "72");
                 // With the flag the figures start from the monthly fee, not from the reservation
                 // of 200: 400 less 500 paid gives -100, and it is not raised to zero. The 10 % is
                 // recorded but takes nothing off the value.
                 p.descontarReservasPagas = true;
                 return p;
             }(),
             [](AlunoDaEdicao& a) { a.ALUPERDES = r(10); }, -100, -100, A::Gravar, 10, dataD(10, 4, 2025), "72", r(500)}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

TEST(RegrasDasEdicoes, UnitsAndRunningNumbers)
{
    AlunoDaEdicao a = aluno();
    // Every edition files a title under its student's enrolment unit.
    for (const Edicao e : {Edicao::BancoDoBrasil, Edicao::Itau, Edicao::Brix, Edicao::Quelm, Edicao::Belmoro})
        EXPECT_EQ(tituloDoAluno(pedido(e, "P", 4, 10, "04"), a, 7).unidade, QStringLiteral("02"));
    // Banco do Brasil writes the running number without leading zeros.
    EXPECT_EQ(tituloDoAluno(pedido(Edicao::BancoDoBrasil, "P", 4, 10, "04"), a, 7).sequencia, QStringLiteral("7"));
    // A running number of five digits comes back empty for Quelm; its event title below shows 1
    // written in four digits, as "0001".
    EXPECT_EQ(tituloDoAluno(pedido(Edicao::Quelm, "P", 4, 10, "04"), a, 10000).sequencia, QString());
    EXPECT_EQ(tituloDoAluno(pedido(Edicao::Brix, "P", 4, 10, "04"), a, 7).sequencia, QString());  // set when appended
    // Brix asks for a title that is already stored to be kept.
    EXPECT_TRUE(tituloDoAluno(pedido(Edicao::Brix, "P", 4, 10, "04"), a, 7).mantemExistente);
}

TEST(RegrasDasEdicoes, EventTitles)
{
    // The row carries its own date, percentage and amount: 50 less 10 % is 45. The due date is the
    // row's 15 March, not the 1 January of the request.
    LinhaDeEventoDoPlano linha{2, QDate(2026, 3, 15), QStringLiteral("03"), r(0), r(10), r(50)};
    const TituloDaEdicao plano = tituloDoPlano(pedido(Edicao::Brix, "E", 1, 1, "03"), aluno(), linha);
    EXPECT_EQ(plano.valor - plano.desconto, r(45));
    EXPECT_EQ(plano.percentual.valor, r(5));  // the amount, not a percentage
    // A plan title has no reserve value at all, whereas the event title below has one that is
    // zero; the two must not be confused.
    EXPECT_FALSE(plano.valorReserva.has_value());
    EXPECT_EQ(plano.CARCODIND, QStringLiteral("R$"));
    EXPECT_EQ(plano.vencimento, QDate(2026, 3, 15));

    const auto p = pedido(Edicao::Quelm, "E", 5, 31, "05");
    const TituloDaEdicao evento = tituloDoEvento(p, aluno(), 3, r(45), 1);
    EXPECT_EQ(evento.vencimento, QDate(2026, 5, 31));  // the day the month has
    EXPECT_EQ(evento.sequencia, QStringLiteral("0001"));
    EXPECT_EQ(evento.valorReserva, std::optional<Dinheiro>(r(0)));
    EXPECT_EQ(mesDosEventos(p), 5);
    // The month is still 5 here, but parcel "91" gives 0: the parcel decides whether there is a
    // month of events.
    EXPECT_EQ(mesDosEventos(pedido(Edicao::Quelm, "E", 5, 31, "91")), 0);
}

}  // namespace
