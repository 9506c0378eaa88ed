/*
 * Checks both forms a stored password can take: senhaConfere accepts a hash from hashDeSenha for
 * its own password, and also compares with text stored in clear.
 */
#include "db/Senhas.h"

#include <gtest/gtest.h>

TEST(Senhas, HashMatchesOnlyItsPasswordAndNeverHoldsItInClear)
{
    const QString hash = db::hashDeSenha(QStringLiteral("ABC12"));
    EXPECT_TRUE(db::ehHashDeSenha(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("ABC12")));
    EXPECT_TRUE(db::senhaConfere(QStringLiteral("ABC12"), hash));
    EXPECT_FALSE(db::senhaConfere(QStringLiteral("ABC13"), hash));
    EXPECT_NE(hash, db::hashDeSenha(QStringLiteral("ABC12")));  // salted
}

TEST(Senhas, ClearPasswordsOfOlderDatabasesStillMatch)
{
    EXPECT_TRUE(db::senhaConfere(QStringLiteral("CAIXA"), QStringLiteral("CAIXA")));
    EXPECT_FALSE(db::senhaConfere(QStringLiteral("CAIX"), QStringLiteral("CAIXA")));
    // Two null strings compare equal, so a plain comparison would accept this pair; an empty
    // password must not match an empty stored one.
    EXPECT_FALSE(db::senhaConfere(QString(), QString()));
    EXPECT_FALSE(db::senhaConfere(QStringLiteral("\" OR \"\"=\""), QStringLiteral("CAIXA")));
}

TEST(Senhas, RandomPasswordsUseCapitalsAndDigits)
{
    const QString senha = db::senhaAleatoria(5);
    EXPECT_EQ(senha.size(), 5);
    for (QChar c : senha)
        EXPECT_TRUE(c.isDigit() || c.isUpper());
}
