#include "platform/report/Linha.h"
#include "platform/report/OrdemPelaChave.h"
#include "platform/report/Relatorio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace relatorio;

namespace {

// Rows of one query, then each changed as the reports change theirs (a
// column added, overwritten, removed, written through []): every row reads
// as the map it stands for, walked in the map's order, and the other rows of
// the query keep their values.
TEST(Linha, ReadsAndChangesAsTheMapItStandsFor)
{
    const MoldeDeLinhas molde({"CARNUMMAT", "CARNUMPAR", "ALUNOMALU"});
    QList<Linha> linhas;
    QList<QVariantMap> mapas;
    for (int i = 0; i < 3; ++i) {
        const QVariantList v{QString::number(i), QStringLiteral("0%1").arg(i), QVariant()};
        linhas << molde.linha([&](int c) { return v[c]; });
        mapas << QVariantMap{{"CARNUMMAT", v[0]}, {"CARNUMPAR", v[1]}, {"ALUNOMALU", v[2]}};
    }
    const QList<std::function<void(Linha&, QVariantMap&)>> mudancas{
        [](Linha& l, QVariantMap& m) { l.insert("HISNUMSER", "1S"); m.insert("HISNUMSER", "1S"); },
        [](Linha& l, QVariantMap& m) { l.insert("CARNUMPAR", "12"); m.insert("CARNUMPAR", "12"); },
        [](Linha& l, QVariantMap& m) { EXPECT_EQ(l.remove("CARNUMMAT"), m.remove("CARNUMMAT")); },
        [](Linha& l, QVariantMap& m) { EXPECT_EQ(l.remove("NADA"), m.remove("NADA")); },
        [](Linha& l, QVariantMap& m) { l["A_PRIMEIRA"] = 7; m["A_PRIMEIRA"] = 7; },
        [](Linha& l, QVariantMap& m) { l["ALUNOMALU"] = "ANA"; m["ALUNOMALU"] = "ANA"; },
    };
    for (qsizetype k = 0; k < mudancas.size(); ++k) {
        mudancas[k](linhas[1], mapas[1]);
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("change %1, row %2").arg(k).arg(i).toStdString());
            const Linha& l = linhas[i];
            EXPECT_EQ(l.keys(), mapas[i].keys());
            EXPECT_EQ(l.values(), mapas[i].values());
            EXPECT_EQ(l.toMap(), mapas[i]);
            EXPECT_EQ(l, Linha(mapas[i]));
            for (const QString& nome : mapas[i].keys()) {
                EXPECT_TRUE(l.contains(nome));
                EXPECT_EQ(l.constFind(nome).key(), nome);
                EXPECT_EQ(l.value(nome), mapas[i].value(nome));
            }
            EXPECT_FALSE(l.contains("carnumpar"));  // case counts, as in a map
            EXPECT_EQ(l.value("NADA", 3), QVariant(3));
        }
    }
}

// A column read twice (SELECT * over tables naming a column alike) keeps the
// later value, as a map filled column by column did; rows equal by their
// names and values whatever order the columns came in.
TEST(Linha, AColumnReadTwiceKeepsTheLaterValue)
{
    const MoldeDeLinhas molde({"A", "B", "A"});
    const QVariantList v{1, 2, 3};
    const Linha l = molde.linha([&](int c) { return v[c]; });
    EXPECT_EQ(l.size(), 2);
    EXPECT_EQ(l.value("A"), QVariant(3));
    EXPECT_EQ(l, (Linha{{"B", 2}, {"A", 3}}));
    EXPECT_NE(l, (Linha{{"B", 2}, {"A", 1}}));
    EXPECT_NE(l, (Linha{{"B", 2}}));
}

}  // namespace

// A column read by a name's text reads what value() reads (a field, what
// valorDoCampo reads by its rule), row after row of queries whose columns
// come in other orders, from rows that gained or lost a column, and when the
// same buffer holds another name.
TEST(Linha, AColumnReadByItsNameIsTheRowsOwn)
{
    const MoldeDeLinhas ab({QStringLiteral("A"), QStringLiteral("B")});
    const MoldeDeLinhas ba({QStringLiteral("B"), QStringLiteral("A")});
    QList<Linha> linhas;
    for (int i = 0; i < 3; ++i) {
        linhas.append(ab.linha([&](int c) { return QVariant(QStringLiteral("ab%1%2").arg(i).arg(c)); }));
        linhas.append(ba.linha([&](int c) { return QVariant(QStringLiteral("ba%1%2").arg(i).arg(c)); }));
    }
    Linha maisUma = linhas[0];
    maisUma.insert(QStringLiteral("C"), 7);
    Linha semA = linhas[1];
    semA.remove(QStringLiteral("A"));
    linhas << maisUma << semA << Linha() << Linha{{QStringLiteral("a"), 1}};
    char nome[2] = {'A', 0};
    for (int volta = 0; volta < 2; ++volta)
        for (const Linha& l : std::as_const(linhas))
            for (const char letra : {'A', 'B', 'C'}) {
                nome[0] = letra;  // the same address, another name
                EXPECT_EQ(valorDaColuna(l, nome), l.value(QString::fromLatin1(nome))) << nome;
                EXPECT_EQ(valorDoCampo(l, static_cast<const char*>(nome)), valorDoCampo(l, QString::fromLatin1(nome))) << nome;
            }
    // Many names, each in its own buffer, read in turns over rows of two
    // orders of columns: more names than the reader keeps, so some share a
    // place and come and go.
    QStringList colunas;
    std::vector<QByteArray> nomes;
    for (int c = 0; c < 100; ++c) {
        colunas << QStringLiteral("C%1").arg(c);
        nomes.push_back(colunas.last().toLatin1());
    }
    QStringList aoContrario = colunas;
    std::reverse(aoContrario.begin(), aoContrario.end());
    const MoldeDeLinhas direto(colunas), inverso(aoContrario);
    const QList<Linha> muitas{direto.linha([](int c) { return QVariant(c); }),
                              inverso.linha([](int c) { return QVariant(1000 + c); })};
    for (int volta = 0; volta < 3; ++volta)
        for (const Linha& l : muitas)
            for (int passo : {1, 7, 31})
                for (int k = 0; k < 100; ++k) {
                    const QByteArray& n = nomes[size_t((k * passo + volta) % 100)];
                    ASSERT_EQ(valorDaColuna(l, n.constData()), l.value(QString::fromLatin1(n))) << n.constData();
                    ASSERT_EQ(valorDaColuna(l, n.constData()), l.value(QString::fromLatin1(n))) << n.constData();
                }
    // A layout's fields the same way, by their names' texts, and a name
    // changed in its own string.
    LeitorDeCampos campos;
    QStringList campo;
    for (const QString& c : std::as_const(colunas))
        campo << c.toLower();
    for (int volta = 0; volta < 3; ++volta)
        for (const Linha& l : muitas)
            for (int passo : {1, 7, 31})
                for (int k = 0; k < 100; ++k) {
                    const QString& n = campo[(k * passo + volta) % 100];
                    ASSERT_EQ(campos.valor(l, n), valorDoCampo(l, n)) << n.toStdString();
                }
    QString mutavel = QStringLiteral("c1");
    mutavel.detach();
    EXPECT_EQ(campos.valor(muitas[0], mutavel), QVariant(1));
    mutavel[1] = QLatin1Char('2');
    EXPECT_EQ(campos.valor(muitas[0], mutavel), QVariant(2));
}

// Rows go by their keys, each key worked out once a row, and rows of equal
// keys keep their order.
TEST(Linha, RowsSortedByAKeyKeepTheOrderOfEqualKeys)
{
    QList<Linha> linhas;
    for (const auto& [serie, nome] : {std::pair{"2S", "ANA"}, {"1S", "BIA"}, {"2S", "CAU"}, {"1S", "DUDA"}, {"1S", "EVA"}})
        linhas << Linha{{QStringLiteral("SERIE"), QString::fromLatin1(serie)}, {QStringLiteral("NOME"), QString::fromLatin1(nome)}};
    int chaves = 0;
    relatorio::ordenaPelaChave(linhas, [&chaves](const Linha& l) {
        ++chaves;
        return l.value(QStringLiteral("SERIE")).toString();
    });
    QStringList nomes;
    for (const Linha& l : linhas)
        nomes << l.value(QStringLiteral("NOME")).toString();
    EXPECT_EQ(nomes, (QStringList{"BIA", "DUDA", "EVA", "ANA", "CAU"}));
    EXPECT_EQ(chaves, 5);
}
