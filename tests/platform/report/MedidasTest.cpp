#include "platform/report/Medidas.h"

#include <gtest/gtest.h>

using namespace relatorio;

namespace {

// The printable Latin-1 letters (no controls).
QList<QChar> letrasLatinas()
{
    QList<QChar> letras;
    for (char16_t u = 0x20; u < 0x100; ++u)
        if (u < 0x7F || u >= 0xA0)
            letras.append(QChar(u));
    return letras;
}

}  // namespace

// The layout skips shaping a text that its letters' widths added up already
// fit in its box. That holds only while no pair of letters is set wider than
// the two apart: every pair of every shipped face is checked here.
TEST(Medidas, NoPairOfLatinLettersIsWiderThanItsTwoLetters)
{
    const QList<QChar> letras = letrasLatinas();
    for (const Familia familia : {Familia::Proporcional, Familia::Fixa})
        for (const bool negrito : {false, true})
            for (const bool italico : {false, true}) {
                const Fonte fonte{familia, 9.25, negrito, italico};
                Medidas medidas;
                int largos = 0;
                for (const QChar a : letras)
                    for (const QChar b : letras) {
                        const QString par = QString(a) + b;
                        if (medidas.largura(par, fonte) > medidas.larguraMaxima(par, fonte) + 1e-9 && ++largos <= 5)
                            ADD_FAILURE() << "\"" << par.toStdString() << "\" " << int(familia) << negrito << italico;
                    }
                EXPECT_EQ(largos, 0);
            }
}

TEST(Medidas, TheLettersAddedUpBoundEveryText)
{
    const Fonte fonte{Familia::Proporcional, 8, true};
    Medidas medidas;
    const QString textos[] = {
        QStringLiteral("JOÃO DA SILVA ÇAVÁRIÃ  WAVE AV To"),
        QStringLiteral("R. Barão de Itapetininga, 1.234 - Apto. 56 - Vila Mariana"),
        QStringLiteral("ffi fl Æther ½ ¼ ß ÿ ­soft"),  // ligatures, fractions and a soft hyphen
        QStringLiteral("1.234.567,89"),
    };
    for (const QString& t : textos) {
        const double exata = medidas.largura(t, fonte);
        const double letras = medidas.larguraMaxima(t, fonte);
        EXPECT_GE(letras + 1e-9, exata) << t.toStdString();
        // Tight: kerning takes little off, so most texts that fit skip shaping.
        EXPECT_LT(letras, exata * 1.05) << t.toStdString();
    }
    // A tab reaches the next stop, wider than any letter: only shaping tells.
    const QString comTab = QStringLiteral("A\tB");
    EXPECT_GT(medidas.largura(comTab, fonte), 2 * medidas.larguraMaxima(QStringLiteral("W"), fonte));
    EXPECT_GE(medidas.larguraMaxima(comTab, fonte), medidas.largura(comTab, fonte));
    // A letter outside Latin-1 takes the font's widest letter.
    const QString grego = QStringLiteral("Ωmega €");
    EXPECT_GE(medidas.larguraMaxima(grego, fonte), medidas.largura(grego, fonte));
}
