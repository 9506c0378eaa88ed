/*
 * Checks small shared routines against worked tables: corrected value of a late payment, school
 * level of a class code, accent removal and a check digit, all computed from their arguments
 * alone. The last group needs a database: a fixture writes records for two units, then asks
 * whether a class or an event is in use. Those answers have three states, yes, no and no answer,
 * and the last test provokes the third by breaking the query. Its order matters, since it removes
 * a table.
 */
#include "app/Rotinas.h"
#include "BancoComAlunos.h"
#include "support/GravadorDeMensagens.h"

#include <gtest/gtest.h>

#include <ctime>

#include "support/ImpressaoQt.h"

namespace {
// Passed in as the reference day, so the expected values do not depend on the computer's clock.
const QDate hoje(2026, 5, 20);
QDateTime meiaNoite(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
}  // namespace

namespace {
const db::Dinheiro kCem = db::Dinheiro::deCentavos(10000);
// Units are ten-thousandths, so 20000 is 2.0000 and is read as a percentage; 1000 below is 0.1000,
// the rate for one day.
const db::Dinheiro kDoisPorCento = db::Dinheiro::deUnidades(20000);
const db::Dinheiro kUmDecimoPorCento = db::Dinheiro::deUnidades(1000);

db::Dinheiro reais(qint64 centavos) { return db::Dinheiro::deCentavos(centavos); }
}  // namespace

// Fine and interest are both taken on the original value, never one on the other: 100,00 ten days
// late is 100,00 + 2,00 + 10 x 0,10 = 103,00. The fine is charged even before the due date.
TEST(ValorCorrigido, MultaSempreEJurosPorDiaDeAtraso)
{
    struct Caso {
        QDateTime vencimento;
        qint64 esperado;
    };
    // Days are whole 24-hour spans up to midnight of the reference day: due at 18:00 the day
    // before is 6 hours, so no day; due at 18:00 two days before is 30 hours, so one day.
    const Caso casos[] = {
        {meiaNoite(hoje), 10200},                                 // due today: fine only
        {meiaNoite(hoje.addDays(-10)), 10300},                    // ten days late
        {meiaNoite(hoje.addDays(15)), 10200},                     // not yet due
        {QDateTime(hoje.addDays(-1), QTime(18, 0)), 10200},       // less than a whole day
        {QDateTime(hoje.addDays(-2), QTime(18, 0)), 10210},       // one whole day
        {QDateTime(), 10200},                                     // no date: no days
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValorCorrigido(c.vencimento, kCem, kDoisPorCento, kUmDecimoPorCento, hoje), reais(c.esperado))
            << c.vencimento.toString().toStdString();
    // A negative value is corrected by its size and comes back positive.
    EXPECT_EQ(ValorCorrigido(meiaNoite(hoje.addDays(-10)), -kCem, kDoisPorCento, kUmDecimoPorCento, hoje), reais(10300));
    // The form that takes a plain date must agree with the one that takes a date and time, also
    // when the date is null.
    EXPECT_EQ(ValorCorrigido(hoje.addDays(-10), kCem, kDoisPorCento, kUmDecimoPorCento, hoje), reais(10300));
    EXPECT_EQ(ValorCorrigido(QDate(), kCem, kDoisPorCento, kUmDecimoPorCento, hoje), reais(10200));
    // Worked exactly and rounded once: 3.456,78 due 30/11/2029 and corrected
    // on 20/05/2030 (171 days) is 3.456,78 x 1,191 = 4.117,02498; 1.000,01
    // due 28/02/2027, 1.476 days later, is 1.000,01 x 2,496 = 2.496,02496.
    EXPECT_EQ(ValorCorrigido(QDate(2029, 11, 30), reais(345678), kDoisPorCento, kUmDecimoPorCento, QDate(2030, 5, 20)),
              reais(411702));
    EXPECT_EQ(ValorCorrigido(QDate(2027, 2, 28), reais(100001), kDoisPorCento, kUmDecimoPorCento, QDate(2031, 3, 15)),
              reais(249602));
}

// Brazil's summer time began at midnight of 4 November 2018: the nine days
// from the 1st to the 10th are nine days of interest, though one is 23 hours.
TEST(ValorCorrigido, ASummerTimeChangeMovesNoDay)
{
    // A null result means the variable was not set, which differs from set but empty; the restore
    // below depends on that.
    const QByteArray antes = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // The C library reads the zone again only here, so the change must be followed by this call,
    // and so must the restore.
    tzset();
    const QDate vencimento(2018, 11, 1), dia(2018, 11, 10);
    // Only 215 hours pass between these midnights. Dividing by 24 would give 8 days and 102,80;
    // counting calendar days gives 9 and 102,90.
    EXPECT_EQ(ValorCorrigido(meiaNoite(vencimento), kCem, kDoisPorCento, kUmDecimoPorCento, dia), reais(10290));
    EXPECT_EQ(ValorCorrigido(vencimento, kCem, kDoisPorCento, kUmDecimoPorCento, dia), reais(10290));
    if (antes.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", antes);
    tzset();
}

// Codes are exactly two characters, in that order and case: "1c", "M1" and "1SA" have no level.
// The range depends on the letter, so "4M" is valid while "4C" is not.
TEST(NivelDaSerie, TabelaDeSeries)
{
    const std::pair<const char*, const char*> casos[] = {
        {"MT", "Educação Infantil"}, {"N1", "Educação Infantil"}, {"P2", "Educação Infantil"},
        {"1S", "Ensino Fundamental"}, {"9S", "Ensino Fundamental"}, {"1A", "Ensino Fundamental"},
        {"9A", "Ensino Fundamental"}, {"1C", "Ensino Médio"}, {"3C", "Ensino Médio"},
        {"1E", "Curso Normal"}, {"4M", "Curso Normal"}, {"1c", ""}, {"4C", ""}, {"0S", ""},
        {"M1", ""}, {"", ""}, {"1SA", ""},
    };
    for (const auto& [serie, nivel] : casos)
        EXPECT_EQ(NivelDaSerie(QString::fromUtf8(serie)), QString::fromUtf8(nivel)) << serie;
}

TEST(TiraAcentos, SoAsLetrasDaListaMudam)
{
    EXPECT_EQ(TiraAcentos(QStringLiteral("Ação")), QStringLiteral("Acao"));
    EXPECT_EQ(TiraAcentos(QStringLiteral("CRÉDITO")), QStringLiteral("CREDITO"));
    EXPECT_EQ(TiraAcentos(QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ")),
              QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU"));
    // Accented letters outside the list stay as they are instead of being dropped.
    EXPECT_EQ(TiraAcentos(QStringLiteral("è ñ º")), QStringLiteral("è ñ º"));
    EXPECT_EQ(TiraAcentos(QString()), QString());
}

// Kind 1 reads 0057 12345 109 01234 03 6, the last being the year's final digit. Weighted 1, 2, 1,
// 2 and so on, with the digits of two-digit products added, this sums to 62, and 8 more reaches
// 70.
TEST(DigitoNossoNumero, Modulo10Modulo11EOutrosTipos)
{
    struct Caso {
        int tipo;
        const char* rgm;
        const char* ano;
        const char* esperado;
    };
    // agência 0057, conta 12345, carteira 109, parcela 03
    const Caso casos[] = {
        {1, "01234", "2026", "8"},
        {2, "01234", "2026", "8"},
        {4, "01234", "2026", "8"},
        {1, "00002", "2026", "0"},  // digit sum 50: "0", never "10"
        {3, "01234", "2026", "4"},
        {3, "00006", "2026", "0"},  // remainder 0
        {3, "00001", "2026", "P"},  // remainder 1
        {5, "01234", "2026", ""},
        {0, "01234", "2026", ""},
    };
    for (const Caso& c : casos) {
        bool ok = false;
        EXPECT_EQ(DigitoNossoNumero(c.tipo, QStringLiteral("0057"), QStringLiteral("12345"), QStringLiteral("109"),
                                    QStringLiteral("03"), QString::fromLatin1(c.rgm), QString::fromLatin1(c.ano), &ok),
                  QString::fromLatin1(c.esperado))
            << c.tipo << " " << c.rgm;
        // A kind without a digit also returns an empty text, yet succeeds: callers must tell
        // failure by this flag, not by the empty result.
        EXPECT_TRUE(ok);
    }
    // Characters past the 20th (kind 3: 13th) are not read.
    EXPECT_EQ(DigitoNossoNumero(3, {}, {}, {}, QStringLiteral("03"), QStringLiteral("01234"), QStringLiteral("2026XYZ")),
              QStringLiteral("4"));
}

TEST(DigitoNossoNumero, EntradaCurtaOuNaoNumericaFalha)
{
    // Set to true beforehand, here and before each later call, so the test passes only if the
    // routine itself writes false.
    bool ok = true;
    // An rgm of four characters leaves 19 of the 20 that are needed.
    EXPECT_EQ(DigitoNossoNumero(1, QStringLiteral("0057"), QStringLiteral("12345"), QStringLiteral("109"),
                                QStringLiteral("03"), QStringLiteral("1234"), QStringLiteral("2026"), &ok),
              QString());
    EXPECT_FALSE(ok);
    ok = true;
    DigitoNossoNumero(3, {}, {}, {}, QStringLiteral("0A"), QStringLiteral("01234"), QStringLiteral("2026"), &ok);
    EXPECT_FALSE(ok);
    ok = true;
    DigitoNossoNumero(1, QStringLiteral("0057"), QStringLiteral("12345"), QStringLiteral("109"), QStringLiteral("03"),
                      QStringLiteral("01234"), QStringLiteral("26"), &ok);
    EXPECT_FALSE(ok);  // no fourth character of the year
}

// Each unit gets one enrolment and one title, with different classes and events, so a query that
// forgot to filter by unit would answer true where false is expected.
class CodigosEmUso : public BancoComAlunos {
protected:
    void SetUp() override
    {
        // Overriding hides the base set-up, which therefore has to be called explicitly before any
        // row is added.
        BancoComAlunos::SetUp();
        matricula(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00001"), QStringLiteral("1S"),
                  QStringLiteral("A"));
        matricula(QStringLiteral("02"), QStringLiteral("2026"), QStringLiteral("00002"), QStringLiteral("2S"),
                  QStringLiteral("A"));
        titulo(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00001"), QStringLiteral("E"),
               QStringLiteral("01"), 10, QDate(2026, 3, 10), {}, 3);
        titulo(QStringLiteral("02"), QStringLiteral("2026"), QStringLiteral("00002"), QStringLiteral("E"),
               QStringLiteral("01"), 10, QDate(2026, 3, 10), {}, 4);
    }
};

// A class is in use by its own unit's records only.
TEST_F(CodigosEmUso, CadaUnidadeContaAsSuasMatriculas)
{
    EXPECT_EQ(SerieEmUso(QStringLiteral("1S")), std::optional<bool>(true));
    EXPECT_EQ(SerieEmUso(QStringLiteral("2S")), std::optional<bool>(false));  // only unit 02 uses it
    EXPECT_EQ(SerieEmUso(QStringLiteral("2S"), QStringLiteral("02")), std::optional<bool>(true));
    EXPECT_EQ(SerieEmUso(QStringLiteral("1S"), QStringLiteral("02")), std::optional<bool>(false));  // only unit 01 uses it
    EXPECT_EQ(SerieEmUso(QStringLiteral("3S"), QStringLiteral("02")), std::optional<bool>(false));
    EXPECT_EQ(SerieEmUso(QStringLiteral("1s")), std::optional<bool>(false));
    // One after the other, each answers from its own table.
    EXPECT_EQ(EventoEmUso(QStringLiteral("3"), QStringLiteral("01")), std::optional<bool>(true));
    EXPECT_EQ(SerieEmUso(QStringLiteral("3")), std::optional<bool>(false));
}

// Each unit numbers its own events: an event is in use by its own unit's titles.
TEST_F(CodigosEmUso, EventoContaOsTitulosDaSuaUnidade)
{
    // The event was stored as the number 3, and both "03" and "3" find it: codes are compared by
    // value, unlike classes, where "1s" is not "1S".
    EXPECT_EQ(EventoEmUso(QStringLiteral("03"), QStringLiteral("01")), std::optional<bool>(true));
    EXPECT_EQ(EventoEmUso(QStringLiteral("03"), QStringLiteral("02")), std::optional<bool>(false));
    EXPECT_EQ(EventoEmUso(QStringLiteral("4"), QStringLiteral("02")), std::optional<bool>(true));
    EXPECT_EQ(EventoEmUso(QStringLiteral("4"), QStringLiteral("01")), std::optional<bool>(false));
}

TEST_F(CodigosEmUso, CodigoNaoNumericoOuConsultaQueFalhaAvisamENaoRespondem)
{
    // Must exist before the first call, so that both warnings are counted.
    GravadorDeMensagens mensagens;
    EXPECT_EQ(EventoEmUso(QStringLiteral("AB"), QStringLiteral("01")), std::nullopt);
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    // The titles' triggers lock the year's record: they go first.
    executa(QStringLiteral("DROP TRIGGER MORVALINE_TITULO_SEGURA_HIS"));
    executa(QStringLiteral("DROP TRIGGER MORVALINE_FAMILIA_SEGURA_HIS"));
    executa(QStringLiteral("DROP TABLE XOVDHIS"));
    // With its table gone the query fails, and the answer is empty rather than false, which would
    // wrongly say the class is free.
    EXPECT_EQ(SerieEmUso(QStringLiteral("1S")), std::nullopt);
    EXPECT_EQ(mensagens.mostradas.size(), 2);
    EXPECT_EQ(mensagens.mostradas.last().icone, ui::Icone::Erro);
}
