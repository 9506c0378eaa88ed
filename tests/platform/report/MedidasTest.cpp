#include "platform/report/Medidas.h"

#include <gtest/gtest.h>

#include "Largura.h"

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
    // So does a tab after a letter outside Latin-1.
    const QString gregoComTab = QStringLiteral("Ω\tB");
    EXPECT_GE(medidas.larguraMaxima(gregoComTab, fonte), medidas.largura(gregoComTab, fonte));
    // A letter outside Latin-1 takes the font's widest letter.
    const QString grego = QStringLiteral("Ωmega €");
    EXPECT_GE(medidas.larguraMaxima(grego, fonte), medidas.largura(grego, fonte));
}

namespace {

// Each line the longest run of words whose whole line, shaped, fits.
QStringList quebraMedindoCadaLinha(const QString& paragrafo, double largura, const Fonte& f)
{
    QStringList linhas;
    QString atual;
    for (const QString& palavra : paragrafo.split(QLatin1Char(' '))) {
        const QString tentativa = atual.isNull() ? palavra : atual + QLatin1Char(' ') + palavra;
        if (!atual.isEmpty() && larguraEmMm(tentativa, f) > largura) {
            linhas.append(atual);
            atual = palavra;
        } else {
            atual = tentativa;
        }
    }
    linhas.append(atual);
    return linhas;
}

}  // namespace

// Breaking a paragraph adds its words' widths and measures a whole line
// only where kerning could decide: the lines are those that measuring every
// line would give, at every width, with kerned pairs at the line's end.
TEST(Medidas, AParagraphBreaksWhereMeasuringEachLineWould)
{
    const QString paragrafos[] = {
        QStringLiteral("Em nossos registros não consta o pagamento da mensalidade de seu filho, devidamente "
                       "matriculado na 1ª série, turma A, referente aos meses abaixo. AV AVA To Ty Wa LT P. VAVAVA."),
        QStringLiteral("WAVE TAVARES AVENIDA YVONNE LAVÍNIA TOYOTA VÁRZEA AWAY PAYTON VATAPÁ"),
        QStringLiteral("Ω € … “aspas” ÁVILA — T. Y. W. fora do Latin-1"),
        // Short ones, one line at the wider boxes: a name and its RGM, as the
        // receipts print them, and kerned pairs around a double space.
        QStringLiteral("MARIA APARECIDA DOS SANTOS  01234"),
        QStringLiteral("VAVÁ  To AYRTON Ltda."),
    };
    for (const Fonte& fonte : {Fonte{Familia::Proporcional, 11}, Fonte{Familia::Proporcional, 8.5, true},
                               Fonte{Familia::Fixa, 10}})
        for (const QString& p : paragrafos) {
            Medidas medidas;
            for (double largura = 18; largura <= 180; largura += 0.37) {
                const QStringList esperadas = quebraMedindoCadaLinha(p, largura, fonte);
                // Lines that do not hold a wider word than the box.
                bool largas = false;
                for (const QString& l : esperadas)
                    largas = largas || (!l.contains(QLatin1Char(' ')) && larguraEmMm(l, fonte) > largura);
                if (!largas) {
                    ASSERT_EQ(medidas.quebra(p, largura, fonte), esperadas) << largura << " " << p.toStdString();
                }
            }
        }
}
