#include "db/Lote.h"
#include "support/BancoDeTeste.h"

#include <QSqlQuery>

class Lote : public BancoDeTeste {
protected:
    static db::Lote::Entrada entrada(const char* nome, const char* coluna)
    {
        return {QLatin1String(nome), QStringLiteral("TYPE OF COLUMN XOVDPAR.") + QLatin1String(coluna)};
    }
    int linhas() { return valor(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR")).toInt(); }
};

// Each row runs the statement with its own values (an input named twice
// takes the same value); the flags tell which rows changed exactly one row.
TEST_F(Lote, RunsTheStatementForEachRowAndTellsWhichChangedOneRow)
{
    db::Lote insercao({entrada("U", "PARNUMUNI"), entrada("A", "PARDATLET"), entrada("S", "PARNUMSEQ")},
                      QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) SELECT :U, :A, :S FROM RDB$DATABASE "
                                     "WHERE NOT EXISTS (SELECT 1 FROM XOVDPAR WHERE PARNUMUNI = :U AND PARDATLET = :A)"));
    const auto feitas = insercao.executa({QStringLiteral("01"), QStringLiteral("2026"), 5,   //
                                          QStringLiteral("02"), QStringLiteral("2026"), 7,   //
                                          QStringLiteral("01"), QStringLiteral("2026"), 9}); // already there by then
    ASSERT_TRUE(feitas) << insercao.erro().text().toStdString();
    EXPECT_EQ(*feitas, (QList<bool>{true, true, false}));
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(PARNUMSEQ) FROM XOVDPAR")).toInt(), 12);

    db::Lote soma({entrada("U", "PARNUMUNI"), entrada("S", "PARNUMSEQ")},
                  QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = PARNUMSEQ + :S WHERE PARNUMUNI = :U"));
    const auto somadas = soma.executa({QStringLiteral("02"), 10, QStringLiteral("09"), 1});
    ASSERT_TRUE(somadas) << soma.erro().text().toStdString();
    EXPECT_EQ(*somadas, (QList<bool>{true, false}));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = '02'")).toInt(), 17);
}

// Inputs whose names end in digits keep apart in a block of many rows: row
// 10 of "S1" is not row 0 of "S11".
TEST_F(Lote, InputsNamedWithDigitsKeepApartInLongBlocks)
{
    db::Lote insercao({entrada("S1", "PARNUMUNI"), entrada("S11", "PARNUMSEQ")},
                      QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES (:S1, '2026', :S11)"));
    QVariantList valores;
    for (int i = 0; i < 12; ++i)
        valores << QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')) << 100 + i;
    const auto feitas = insercao.executa(valores);
    ASSERT_TRUE(feitas) << insercao.erro().text().toStdString();
    EXPECT_EQ(feitas->count(true), 12);
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = '11'")).toInt(), 110);
}

// Blocks of every size met in a run (a return's blocks end wherever a title
// repeats) each run exactly their own rows, nothing more: the rows a block
// of a larger prepared size leaves empty write nothing.
TEST_F(Lote, BlocksOfAnySizeRunExactlyTheirRows)
{
    db::Lote insercao({entrada("U", "PARNUMUNI"), entrada("S", "PARNUMSEQ")},
                      QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES (:U, '2026', :S)"));
    int unidade = 0;
    for (const int tamanho : {1, 2, 3, 5, 7, 11, 21, 41}) {
        QVariantList valores;
        for (int i = 0; i < tamanho; ++i) {
            ++unidade;
            valores << QStringLiteral("%1").arg(unidade, 2, 10, QLatin1Char('0')) << tamanho;
        }
        const auto feitas = insercao.executa(valores);
        ASSERT_TRUE(feitas) << tamanho << ": " << insercao.erro().text().toStdString();
        EXPECT_EQ(*feitas, QList<bool>(tamanho, true)) << tamanho;
    }
    EXPECT_EQ(linhas(), 91);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR WHERE PARNUMSEQ = 41")).toInt(), 41);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR WHERE PARNUMUNI IS NULL OR PARNUMSEQ IS NULL")).toInt(), 0);
}

// A block is one statement: a row the database refuses leaves none of the
// block's rows, and the reason is kept.
TEST_F(Lote, ARefusedBlockLeavesNothingAndKeepsTheReason)
{
    db::Lote insercao({entrada("U", "PARNUMUNI"), entrada("A", "PARDATLET")},
                      QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET) VALUES (:U, :A)"));
    EXPECT_FALSE(insercao.executa({QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("02"), QStringLiteral("2026"),
                                   QStringLiteral("01"), QStringLiteral("2026")}));
    EXPECT_TRUE(insercao.erro().isValid());
    EXPECT_FALSE(insercao.erro().text().isEmpty());
    EXPECT_EQ(linhas(), 0);

    // Values that do not make whole rows are refused before the database.
    EXPECT_FALSE(insercao.executa({QStringLiteral("01")}));
    EXPECT_EQ(linhas(), 0);
}

// Rows in blocks: the rows of the blocks that ran are told; a refused
// block's rows go one by one to the caller, who stops at the one that fails.
TEST_F(Lote, ARefusedBlockIsHandedBackRowByRow)
{
    executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET) VALUES ('04', '2026')"));
    db::Lote insercao({entrada("U", "PARNUMUNI"), entrada("A", "PARDATLET")},
                      QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET) VALUES (:U, :A)"));
    const QStringList unidades{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
                               QStringLiteral("05")};
    QList<qsizetype> feitas, sozinhas;
    const bool certo = insercao.executaEmBlocos(
        unidades.size(), [&](qsizetype i, QVariantList& v) { v << unidades[i] << QStringLiteral("2026"); },
        [&](qsizetype i, bool umaLinha) {
            EXPECT_TRUE(umaLinha);
            feitas << i;
        },
        [&](qsizetype i) {
            sozinhas << i;
            return unidades[i] != QLatin1String("04");  // the row already there
        },
        2);
    EXPECT_FALSE(certo);
    EXPECT_EQ(feitas, (QList<qsizetype>{0, 1}));
    EXPECT_EQ(sozinhas, (QList<qsizetype>{2, 3}));  // the refused block; "05" never reached
    EXPECT_EQ(linhas(), 3);                         // 01, 02 and the row that was there
}

// Inputs a block's rows share are given once, before the rows, and every
// row of every block reads them; values with no row are refused.
TEST_F(Lote, SharedInputsAreGivenOncePerBlockAndReadByEveryRow)
{
    db::Lote insercao({entrada("U", "PARNUMUNI"), entrada("S", "PARNUMSEQ")},
                      QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES (:U, :A, :S + :D)"), {},
                      {entrada("A", "PARDATLET"), entrada("D", "PARNUMSEQ")});
    QList<bool> umaLinha;
    ASSERT_TRUE(insercao.executaEmBlocos(
        5, [](qsizetype i, QVariantList& v) { v << QStringLiteral("0%1").arg(i + 1) << int(i); },
        [&](qsizetype, bool uma) { umaLinha << uma; }, [](qsizetype) { return false; }, 2,
        {QStringLiteral("2027"), 100}))
        << insercao.erro().text().toStdString();
    EXPECT_EQ(umaLinha, QList<bool>(5, true));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(PARNUMUNI || ':' || PARDATLET || ':' || PARNUMSEQ, ' ') FROM "
                                   "(SELECT * FROM XOVDPAR ORDER BY PARNUMUNI)"))
                  .toString(),
              QStringLiteral("01:2027:100 02:2027:101 03:2027:102 04:2027:103 05:2027:104"));

    EXPECT_FALSE(insercao.executa({QStringLiteral("2027"), 100}));
    EXPECT_FALSE(insercao.executa({QStringLiteral("2027"), 100, QStringLiteral("09")}));
    EXPECT_EQ(linhas(), 5);
}
