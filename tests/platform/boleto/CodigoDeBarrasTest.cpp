// Bar codes and digitable lines checked against examples worked out by hand
// from the FEBRABAN rules, each step written down below.
#include "platform/boleto/CodigoDeBarras.h"

#include <gtest/gtest.h>

using namespace boleto;

TEST(FatorDeVencimento, CountsDaysFromTheBaseAndRestartsAfter9999)
{
    const struct {
        QDate data;
        int fator;
    } casos[] = {
        {QDate(2000, 7, 3), 1000},   // 07/10/1997 + 1000 days
        {QDate(2025, 2, 21), 9999},  // the last day of the first cycle
        {QDate(2025, 2, 22), 1000},  // the cycle restarts
        {QDate(2026, 3, 10), 1381},  // 22/02/2025 + 381 days
        {QDate(), 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fatorDeVencimento(c.data), c.fator) << c.data.toString().toStdString();
}

TEST(Modulos, FieldDigitAndGeneralDigit)
{
    // "005712345" from the right, weights 2,1,2...: 5x2=10->1, 4, 3x2=6, 2, 1x2=2,
    // 7, 5x2=10->1, 0, 0: sum 23, 10 - 3 = 7.
    EXPECT_EQ(modulo10(QStringLiteral("005712345")), 7);
    // A sum that is a multiple of 10 gives 0: "0" -> 10 - 0 = 10 -> 0.
    EXPECT_EQ(modulo10(QStringLiteral("0")), 0);
    // Remainders giving 0, 10 or 11 become 1: all zeros -> 11 - 0 = 11 -> 1.
    EXPECT_EQ(digitoGeral(QString(43, QLatin1Char('0'))), 1);
}

// Itaú, portfolio 175, agency 0057, account 12345, nosso número 12345678,
// due 10/03/2026, R$ 400,00.
//   nosso-número digit: modulo 10 of 0057 12345 175 12345678 = 1
//   agency/account digit: modulo 10 of 005712345 = 7
//   free field: 175 12345678 1 0057 12345 7 000
//   factor 1381, amount 0000040000
//   43 digits 341 9 1381 0000040000 1751234567810057123457000: weighted sum
//   711, 711 mod 11 = 7, 11 - 7 = 4 -> general digit 4.
//   field 1 "341917512" -> digit 4; field 2 "3456781005" -> 5;
//   field 3 "7123457000" -> 1.
TEST(CodigoDeBarras, ItauWorkedExample)
{
    const QString codigo = codigoDeBarras(QStringLiteral("341"), QDate(2026, 3, 10), 40000,
                                          QStringLiteral("1751234567810057123457000"));
    EXPECT_EQ(codigo, QStringLiteral("34194138100000400001751234567810057123457000"));
    EXPECT_EQ(linhaDigitavel(codigo), QStringLiteral("34191.75124 34567.810055 71234.570001 4 13810000040000"));
}

// Bradesco, agency 1234, portfolio 09, nosso número 00000000123, account
// 0012345, due 22/02/2025 (factor 1000 of the new cycle), R$ 1.234,56.
//   free field: 1234 09 00000000123 0012345 0
//   weighted sum of the 43 digits 416, 416 mod 11 = 9, 11 - 9 = 2.
//   field 1 "237912340" -> 5; field 2 "9000000001" -> 9; field 3 "2300123450" -> 1.
TEST(CodigoDeBarras, BradescoWorkedExample)
{
    const QString codigo = codigoDeBarras(QStringLiteral("237"), QDate(2025, 2, 22), 123456,
                                          QStringLiteral("1234090000000012300123450"));
    EXPECT_EQ(codigo, QStringLiteral("23792100000001234561234090000000012300123450"));
    EXPECT_EQ(linhaDigitavel(codigo), QStringLiteral("23791.23405 90000.000019 23001.234501 2 10000000123456"));
}

TEST(CodigoDeBarras, RefusesWhatDoesNotFit)
{
    const QString livre(25, QLatin1Char('0'));
    EXPECT_TRUE(codigoDeBarras(QStringLiteral("34"), QDate(2026, 1, 1), 1, livre).isEmpty());
    EXPECT_TRUE(codigoDeBarras(QStringLiteral("341"), QDate(2026, 1, 1), 10000000000LL, livre).isEmpty());
    EXPECT_TRUE(codigoDeBarras(QStringLiteral("341"), QDate(2026, 1, 1), 1, livre.left(24)).isEmpty());
    EXPECT_TRUE(linhaDigitavel(QStringLiteral("123")).isEmpty());
}

// Interleaved 2 of 5: start bar-space-bar-space narrow, each pair of digits
// five bars (first digit) interleaved with five spaces (second digit), wide
// = 3 modules; stop wide bar, narrow space, narrow bar.
TEST(Barras, Interleaved2de5PatternOfTheFirstPairAndTheStop)
{
    const QList<int> b = barrasInterleaved2de5(QStringLiteral("34194138100000400001751234567810057123457000"));
    ASSERT_EQ(b.size(), 4 + 22 * 10 + 3);
    EXPECT_EQ(b.mid(0, 4), QList<int>({1, 1, 1, 1}));
    // "3" = wide wide narrow narrow narrow (bars), "4" = narrow narrow wide narrow wide (spaces).
    EXPECT_EQ(b.mid(4, 10), QList<int>({3, 1, 3, 1, 1, 3, 1, 1, 1, 3}));
    EXPECT_EQ(b.mid(b.size() - 3), QList<int>({3, 1, 1}));
    int modulos = 0;
    for (int l : b)
        modulos += l;
    EXPECT_EQ(modulos, 405);
}
