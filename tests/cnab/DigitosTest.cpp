/*
 * Pins the check digits and text clean-up of cnab with literal inputs and results, needing no
 * database or fixture. The digit routines take a string of digits and report through a bool
 * pointer whether it could be used, so an empty result has to be read together with that flag.
 * DigitoNossoNumero is tried on the same student, parcel and year as the last rows of the Itaú and
 * Bradesco tables, which ties the key it assembles to the digits worked there.
 */
#include "cnab/Digitos.h"
#include "cnab/Texto.h"

#include <gtest/gtest.h>

namespace {

// One table row: the digits given to the routine and the one-character result, which is text
// because it may be "P".
struct CasoDigito {
    const char* entrada;
    const char* digito;
};

}  // namespace

TEST(DacNossoNumeroItau, WorkedValues)
{
    // Weights 1 and 2 alternate from the left and the digits of each product are added: 7 x 2 = 14
    // counts 5. A sum of 71 gives 10 - 1 = 9.
    const CasoDigito casos[] = {
        {"00571234511012345678", "8"},  // agency 0057, account 12345, portfolio 110, number 12345678: sum 72
        {"00571234517210009036", "0"},  // sum 60, a multiple of 10: "0", never "10"
        {"00000000000000000000", "0"},
        {"00571234517212345036", "9"},  // sum 71
        {"00571234517212345036999", "9"},  // characters past the twentieth are not read
    };
    for (const auto& c : casos) {
        // Starts false in each round, so a routine that leaves the flag unset fails the case.
        bool ok = false;
        EXPECT_EQ(cnab::DacNossoNumeroItau(QString::fromLatin1(c.entrada), &ok), QString::fromLatin1(c.digito)) << c.entrada;
        EXPECT_TRUE(ok);
    }
}

TEST(DacNossoNumeroBradesco, WorkedValues)
{
    // Weights run 2 to 7 from the right, then restart; the digit is 11 less the remainder, so 159
    // leaves 5 and gives 6.
    const CasoDigito casos[] = {
        {"0910009032026", "P"},  // sum 133, remainder 1: 10 is written "P"
        {"0910003032026", "0"},  // sum 121, remainder 0
        {"0912345032026", "6"},  // sum 159, remainder 5
    };
    for (const auto& c : casos) {
        bool ok = false;
        EXPECT_EQ(cnab::DacNossoNumeroBradesco(QString::fromLatin1(c.entrada), &ok), QString::fromLatin1(c.digito)) << c.entrada;
        EXPECT_TRUE(ok);
    }
}

TEST(DacNossoNumeroSantander, WorkedValues)
{
    // Weights grow from 2 at the right, hence the harmless leading zeros: 4x2 + 3x3 + 2x4 + 1x5 =
    // 30.
    const CasoDigito casos[] = {
        {"0001234", "3"},       // sum 30, remainder 8
        {"000000001234", "3"},  // leading zeros change nothing
        {"0000019", "1"},       // sum 21, remainder 10 gives "1"
        {"0000006", "0"},       // sum 12, remainder 1 gives "0"
        {"0000000", "0"},       // remainder 0
    };
    for (const auto& c : casos) {
        bool ok = false;
        EXPECT_EQ(cnab::DacNossoNumeroSantander(QString::fromLatin1(c.entrada), &ok), QString::fromLatin1(c.digito)) << c.entrada;
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    EXPECT_TRUE(cnab::DacNossoNumeroSantander(QStringLiteral("12a4"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST(DigitoNossoNumero, ChoosesTheRoutineByKind)
{
    const QString ag = QStringLiteral("0057"), cc = QStringLiteral("12345"), cart = QStringLiteral("172");
    const QString rgm = QStringLiteral("12345"), par = QStringLiteral("03"), ano = QStringLiteral("2026");
    for (int tipo : {1, 2, 4})
        EXPECT_EQ(cnab::DigitoNossoNumero(tipo, ag, cc, cart, par, rgm, ano), QStringLiteral("9")) << tipo;
    EXPECT_EQ(cnab::DigitoNossoNumero(3, ag, cc, cart, par, rgm, ano), QStringLiteral("6"));
    bool ok = false;
    // Kind 5 has no digit: empty text with the flag true is an answer, not a refusal.
    EXPECT_EQ(cnab::DigitoNossoNumero(5, ag, cc, cart, par, rgm, ano, &ok), QString());
    EXPECT_TRUE(ok);
}

TEST(DigitoNossoNumero, RefusesInputThatIsNotDigitsOrTooShort)
{
    bool ok = true;
    // The four-digit account leaves the key at 19 characters, one short of the twenty summed.
    EXPECT_EQ(cnab::DigitoNossoNumero(1, QStringLiteral("0057"), QStringLiteral("1234"), QStringLiteral("172"),
                                      QStringLiteral("03"), QStringLiteral("12345"), QStringLiteral("2026"), &ok),
              QString());
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(cnab::DigitoNossoNumero(3, {}, {}, {}, QStringLiteral("0A"), QStringLiteral("12345"), QStringLiteral("2026"), &ok),
              QString());
    EXPECT_FALSE(ok);
}

TEST(TiraAcentos, ReplacesTheListedLettersOnly)
{
    EXPECT_EQ(cnab::TiraAcentos(QStringLiteral("Ação")), QStringLiteral("Acao"));
    EXPECT_EQ(cnab::TiraAcentos(QStringLiteral("CRÉDITO")), QStringLiteral("CREDITO"));
    // The grave e and the tilde n stay as they are.
    EXPECT_EQ(cnab::TiraAcentos(QStringLiteral("João Müller è ñ")), QStringLiteral("Joao Muller è ñ"));
}

TEST(SoNumeros, KeepsDigitsAndLeavesBlankTextAlone)
{
    EXPECT_EQ(cnab::SoNumeros(QStringLiteral("123.456.789-09")), QStringLiteral("12345678909"));
    EXPECT_EQ(cnab::SoNumeros(QStringLiteral("01310-100")), QStringLiteral("01310100"));
    EXPECT_EQ(cnab::SoNumeros(QStringLiteral("   ")), QStringLiteral("   "));
    EXPECT_EQ(cnab::SoNumeros(QStringLiteral("sem")), QString());
}

TEST(ParaLatin1, WritesOneBytePerCharacter)
{
    EXPECT_EQ(cnab::paraLatin1(QStringLiteral("São")), QByteArray("S\xe3o"));
    // The euro sign has no Latin-1 byte and becomes "?"; the line break becomes a space, so the
    // length holds and the text cannot split a record.
    EXPECT_EQ(cnab::paraLatin1(QStringLiteral("a€b\nc")), QByteArray("a?b c"));
}
