#include "platform/ui/Mascara.h"

#include <QDate>
#include <gtest/gtest.h>

#include "support/ImpressaoQt.h"

TEST(Mascaras, NumerosComoNoPapel)
{
    struct Caso {
        double valor;
        const char* mascara;
        const char* esperado;
    };
    const Caso casos[] = {
        {1234.5, "###,##0.00", "1.234,50"},
        {1234567.891, "#,###,##0.00", "1.234.567,89"},
        {0, "###,##0.00", "0,00"},
        {0.5, "#.00", ",50"},
        {10, "#.00", "10,00"},
        {3, "00", "03"},
        {150.5, "0.00", "150,50"},
        {2.675, "0.00", "2,68"},
        {-12.5, "#,##0.00", "-12,50"},
        {-0.001, "0.00", "0,00"},
        {1234.5, "R$ ###,##0.00", "R$ 1.234,50"},
        {12.3456, "##0.00%", "12,35%"},
        {5, "##,#00.00", "05,00"},
        {7, "##0", "7"},
        {7.25, "0.##", "7,25"},
        {7.2, "0.##", "7,2"},
        {7, "0.##", "7"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ui::formataMascara(c.valor, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.esperado))
            << c.valor << " " << c.mascara;
}

TEST(Mascaras, ValoresDeLinhas)
{
    EXPECT_EQ(ui::formataValor(QDate(2026, 3, 5), QStringLiteral("dd/mm/yyyy")), QStringLiteral("05/03/2026"));
    EXPECT_EQ(ui::formataValor(QDate(2026, 3, 5), QString()), QStringLiteral("05/03/2026"));
    EXPECT_EQ(ui::formataValor(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QStringLiteral("dd/mm/yyyy hh:nn")),
              QStringLiteral("05/03/2026 14:07"));
    EXPECT_EQ(ui::formataValor(1234.5, QStringLiteral("###,##0.00")), QStringLiteral("1.234,50"));
    EXPECT_EQ(ui::formataValor(150.5, QString()), QStringLiteral("150,5"));
    EXPECT_EQ(ui::formataValor(QStringLiteral("JOÃO"), QStringLiteral("0.00")), QStringLiteral("JOÃO"));
    EXPECT_EQ(ui::formataValor(QVariant(), QStringLiteral("0.00")), QString());
}
