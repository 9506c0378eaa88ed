/*
 * Checks that a typed number comes back padded to five digits, " 7" giving "00007", while a
 * letter, a minus sign or empty text gives no value.
 */
#include "db/Rgm.h"

#include <gtest/gtest.h>

TEST(Rgm, TypedNumberAsFiveDigitsAndNothingForWhatIsNotOne)
{
    const struct {
        const char* digitado;
        std::optional<QString> esperado;
    } casos[] = {
        {" 7", QStringLiteral("00007")}, {"12345", QStringLiteral("12345")}, {"0", QStringLiteral("00000")},
        {"1A", std::nullopt},            {"", std::nullopt},                 {"-3", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(db::rgmComCincoDigitos(QString::fromLatin1(c.digitado)), c.esperado) << c.digitado;
}
