#include "db/Banco.h"
#include "db/Esquema.h"
#include "db/UnidadeDeTrabalho.h"
#include "support/BancoDeTeste.h"

#include <QSqlQuery>
#include <QSqlRecord>

TEST(ComandosDoPasso, SplitsAtSemicolonsAndSkipsComments)
{
    const auto comandos = db::comandosDoPasso(QStringLiteral("-- a table\nCREATE TABLE A (X INTEGER);\n\n"
                                                             "INSERT INTO A VALUES (1);\nINSERT INTO A\n VALUES (2);\n"));
    ASSERT_EQ(comandos.size(), 3);
    EXPECT_EQ(comandos[0], QStringLiteral("CREATE TABLE A (X INTEGER)"));
    EXPECT_EQ(comandos[2], QStringLiteral("INSERT INTO A\n VALUES (2)"));
}

class EsquemaTest : public BancoDeTeste {};

TEST_F(EsquemaTest, TemplateHasEveryStepAndReapplyingChangesNothing)
{
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_ESQUEMA")), db::passosDoEsquema().size());
    for (const char* tabela : {"XOVDUNI", "XOVDUSU", "XOVDPAR", "XOVDLOG"})
        EXPECT_TRUE(db::ibdb().tables().contains(QString::fromLatin1(tabela))) << tabela;
    QString erro;
    EXPECT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_ESQUEMA")), db::passosDoEsquema().size());
}

// Columns the shared table definitions name that a later step added.
TEST_F(EsquemaTest, SharedColumnsAddedLaterArePresent)
{
    for (const char* coluna : {"XOVDHIS.HISBANCAR"}) {
        const QStringList partes = QString::fromLatin1(coluna).split(QLatin1Char('.'));
        EXPECT_TRUE(db::ibdb().record(partes[0]).contains(partes[1])) << coluna;
    }
}

TEST_F(EsquemaTest, UpgradeAppliesOnlyTheMissingSteps)
{
    // An older database: the last step is not recorded and its tables are gone.
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("001_shell.sql")});
    for (const char* tabela : {"XOVDUNI", "XOVDUSU", "XOVDPAR", "XOVDLOG"})
        executa(QStringLiteral("DROP TABLE ") + QString::fromLatin1(tabela));
    QString erro;
    ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_TRUE(db::ibdb().tables().contains(QStringLiteral("XOVDPAR")));
}

// A database made before the report indexes gets them from the upgrade.
TEST_F(EsquemaTest, UpgradeBringsTheReportIndexesToAnOlderDatabase)
{
    const QStringList indices{"IX_XOVDCAR_PAGAMENTO", "IX_XOVDCAR_ALUNO", "IX_XOVDEVE2_ALUNO"};
    auto existentes = [&] {
        return conta(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN (?, ?, ?)"),
                     {indices[0], indices[1], indices[2]});
    };
    ASSERT_EQ(existentes(), 3);
    for (const QString& indice : indices)
        executa(QStringLiteral("DROP INDEX ") + indice);
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("130_report_indexes.sql")});
    ASSERT_EQ(existentes(), 0);
    QString erro;
    ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_EQ(existentes(), 3);
}

TEST_F(EsquemaTest, UnitOfWorkRollsBackUnlessCommitted)
{
    {
        db::UnidadeDeTrabalho trabalho;
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('01')"));
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 0);
    {
        db::UnidadeDeTrabalho trabalho;
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('02')"));
        {
            db::UnidadeDeTrabalho interna;  // joins the outer unit
            executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('03')"));
            EXPECT_TRUE(interna.commit());
        }
        EXPECT_TRUE(trabalho.commit());
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 2);
}

TEST_F(EsquemaTest, AFailedInnerUnitMakesTheOuterCommitFailAndKeepsNothing)
{
    for (bool explicita : {true, false}) {
        {
            db::UnidadeDeTrabalho trabalho;
            executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('01')"));
            {
                db::UnidadeDeTrabalho interna;
                executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('02')"));
                if (explicita)
                    interna.rollback();
            }  // or left without a commit
            EXPECT_FALSE(trabalho.commit()) << "explicit rollback: " << explicita;
            EXPECT_FALSE(trabalho.erro().isEmpty());
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 0);
        // The failure belongs to that unit only: the next one commits.
        db::UnidadeDeTrabalho seguinte;
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('09')"));
        EXPECT_TRUE(seguinte.commit());
        executa(QStringLiteral("DELETE FROM XOVDUNI"));
    }
}

TEST_F(EsquemaTest, ConfirmaTransacaoCommitsMidUnitAndLaterUnitsStillWork)
{
    db::ConfirmaTransacao();  // nothing open: nothing to do
    {
        db::UnidadeDeTrabalho trabalho;
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('01')"));
        db::ConfirmaTransacao();
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('02')"));
    }  // rolled back: only the work after the commit goes
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 1);
    db::UnidadeDeTrabalho depois;
    EXPECT_TRUE(depois.iniciada());
    executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('03')"));
    EXPECT_TRUE(depois.commit());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 2);
}
