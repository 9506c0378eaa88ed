/*
 * Exercises GruposDeLinhas, which gathers rows under a text key taken from one column or worked
 * out by a function. Both tests build a few rows with titulo(), group them and read them back by
 * key; parcelas() reduces a group to its CARNUMPAR texts, so one comparison checks both which rows
 * are in it and their order.
 */
#include "platform/report/Grupos.h"

#include <gtest/gtest.h>

using namespace relatorio;

namespace {

Linha titulo(const QString& rgm, const QString& parcela)
{
    return {{QStringLiteral("CARNUMMAT"), rgm}, {QStringLiteral("CARNUMPAR"), parcela}};
}

QStringList parcelas(const Linhas& linhas)
{
    QStringList p;
    for (const Linha& l : linhas)
        p << l.value(QStringLiteral("CARNUMPAR")).toString();
    return p;
}

// Rows of a key scattered among others, a key padded with blanks, a key
// absent: each key keeps its rows in their order, keys in order of first row.
TEST(GruposDeLinhas, GroupsEveryRowOfAKeyInOrderWhereverItStands)
{
    const Linhas linhas{titulo("00020", "01"), titulo("00010", "01"), titulo("00020 ", "02"),
                        titulo("00030", "01"), titulo("00010", "02"), titulo("00020", "03")};
    const GruposDeLinhas grupos(linhas, "CARNUMMAT");
    EXPECT_EQ(grupos.chaves(), QStringList({"00020", "00010", "00030"}));
    EXPECT_EQ(parcelas(grupos.linhas("00020")), QStringList({"01", "02", "03"}));
    EXPECT_EQ(parcelas(grupos.linhas("00010")), QStringList({"01", "02"}));
    EXPECT_TRUE(grupos.linhas("00040").isEmpty());
    EXPECT_FALSE(grupos.contem("00040"));
    ASSERT_NE(grupos.primeira("00030"), nullptr);
    EXPECT_EQ(grupos.primeira("00030")->value("CARNUMPAR").toString(), "01");
    EXPECT_EQ(grupos.primeira("00040"), nullptr);
}

TEST(GruposDeLinhas, GroupsByAKeyOfSeveralColumnsAndOutlivesItsRows)
{
    GruposDeLinhas grupos;
    {
        Linhas linhas{titulo("00010", "01"), titulo("00010", "99"), titulo("00011", "01")};
        // Only this row gets CARANOLET, so its key is "2025|00010" while the first row, with the
        // same CARNUMMAT, has "|00010": the two must not merge.
        linhas[1].insert(QStringLiteral("CARANOLET"), QStringLiteral("2025"));
        grupos = GruposDeLinhas(linhas, [](const Linha& l) {
            return l.value("CARANOLET").toString() + QLatin1Char('|') + textoDaColuna(l, "carnummat");
        });
    }
    // linhas has gone out of scope here, so grupos must answer without that list.
    EXPECT_EQ(grupos.chaves(), QStringList({"|00010", "2025|00010", "|00011"}));
    EXPECT_EQ(parcelas(grupos.linhas("2025|00010")), QStringList({"99"}));
}

}  // namespace
