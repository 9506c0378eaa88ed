/*
 * Checks how nomeDoPagador picks a name from the payer kind: P gives the father, M the mother, T
 * the aunt, and an empty or unknown kind an empty name.
 */
#include "app/Pagador.h"

#include <gtest/gtest.h>

TEST(Pagador, ThePayerKindNamesWhoPays)
{
    struct Caso {
        const char* tipo;
        const char* pai;
        bool maeQuandoSemPai;
        const char* esperado;
    };
    // Blanks are trimmed: " M " still means M, and a father of " " counts as missing, so MARIA
    // pays when the flag is true.
    const Caso casos[] = {
        {"P", "JOSE", false, "JOSE"}, {"P", "", false, ""},      {"P", " ", true, "MARIA"}, {"P", "JOSE", true, "JOSE"},
        {"M", "JOSE", false, "MARIA"}, {"T", "JOSE", false, "TIA"}, {"", "JOSE", false, ""},  {"X", "JOSE", true, ""},
        {" M ", "JOSE", false, "MARIA"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(nomeDoPagador(QString::fromLatin1(c.tipo), QString::fromLatin1(c.pai), QStringLiteral("MARIA"),
                                QStringLiteral("TIA"), c.maeQuandoSemPai),
                  QString::fromLatin1(c.esperado))
            << c.tipo << "/" << c.pai;
}
