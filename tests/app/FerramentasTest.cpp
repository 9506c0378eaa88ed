/*
 * Tests two maintenance windows on small tables made for the purpose: one removes rows with
 * repeated keys, the other copies rows between tables. The tests fill in the table, key and
 * condition fields as a user would, call the click handlers and then count rows in the database.
 * In the first window the full list and the distinct list are loaded before the removal is run.
 * Names or conditions the database cannot accept must give an error and leave the data as it was.
 */
#include "ShellFixture.h"

#include "app/TFrm_COPIARTABELA_Unit.h"
#include "app/TFrm_RetirarRegistrosDuplicados_Unit.h"
#include "support/OutraEstacao.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

class FerramentasTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The table has no primary key, so the same unit and RGM can be stored twice.
        executa(QStringLiteral("CREATE TABLE ALUNOS_T (ALUNUMUNI VARCHAR(2), ALUNUMMAT VARCHAR(5), ALUNOME VARCHAR(20))"));
        // EXTRA exists only in the target, so the two tables do not match column for column and a
        // copy has to name its columns.
        executa(QStringLiteral("CREATE TABLE COPIA_T (ALUNUMUNI VARCHAR(2), ALUNUMMAT VARCHAR(5), ALUNOME VARCHAR(20), "
                               "EXTRA INTEGER)"));
    }
    // Values go in by position and must follow the column order of ALUNOS_T.
    void aluno(const char* uni, const char* mat, const char* nome)
    {
        executa(QStringLiteral("INSERT INTO ALUNOS_T VALUES (?, ?, ?)"),
                {QString::fromLatin1(uni), QString::fromLatin1(mat), QString::fromUtf8(nome)});
    }
    // The field is used as soon as it is found, so the name must be that of a line edit in the
    // window.
    void preenche(QWidget* janela, const char* campo, const QString& texto)
    {
        janela->findChild<QLineEdit*>(QString::fromLatin1(campo))->setText(texto);
    }
    // Both lists of the table, keyed by unit and RGM, as the user loads them.
    void listaPorUnidadeERgm(TFrm_RetirarRegistrosDuplicados_Unit* janela)
    {
        // Written in lower case on purpose: the window must accept it for a table created as
        // ALUNOS_T.
        preenche(janela, "TABELA", QStringLiteral("alunos_t"));
        preenche(janela, "CHAVE1", QStringLiteral("ALUNUMUNI"));
        preenche(janela, "CHAVE2", QStringLiteral("ALUNUMMAT"));
        // The list of all rows is loaded first, then the list of distinct keys; the removal that
        // follows works from both.
        janela->BuscaGeralClick();
        janela->DistintosClick();
    }
};

// Four rows hold three distinct keys, as 01/00001 appears twice. The same RGM in unit 02 is
// another key and must survive.
TEST_F(FerramentasTest, RepeatedKeysKeepTheFirstRowListed)
{
    aluno("01", "00001", "PRIMEIRA");
    aluno("01", "00001", "SEGUNDA");
    aluno("01", "00002", "OUTRO");
    aluno("02", "00001", "OUTRA UNIDADE");
    TFrm_RetirarRegistrosDuplicados_Unit janela;
    listaPorUnidadeERgm(&janela);
    // Rows of equal keys come in the server's order: the first listed wins.
    const QString primeiraListada = janela.findChild<QTableWidget*>(QStringLiteral("Grade1"))->item(0, 2)->text();
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("Contador1"))->text(), QStringLiteral("4"));
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("Contador2"))->text(), QStringLiteral("3"));
    janela.RetirarClick();
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("Contador3"))->text(), QStringLiteral("3"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ALUNOS_T")), 3);
    // One of the two repeated rows remains; the next check shows that it is the one listed first,
    // whose name was read from the grid before the removal.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ALUNOS_T WHERE ALUNOME IN ('PRIMEIRA', 'SEGUNDA')")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ALUNOS_T WHERE ALUNOME = ?"), {primeiraListada}), 1);
    EXPECT_TRUE(mensagens->mostradas.isEmpty());
}

// The removal must not rebuild the table from the lists on screen: that would lose NOVO and bring
// back the name before the correction. From three rows, one is added and one repeat goes, which
// leaves three.
TEST_F(FerramentasTest, RowsAnotherWorkstationWroteAfterTheListingAreKept)
{
    aluno("01", "00001", "PRIMEIRA");
    aluno("01", "00001", "SEGUNDA");
    aluno("02", "00001", "OUTRA UNIDADE");
    TFrm_RetirarRegistrosDuplicados_Unit janela;
    listaPorUnidadeERgm(&janela);
    {
        // While the lists are on screen, a clerk elsewhere adds a row and corrects another.
        OutraEstacao outra(caminhoDoBanco());
        ASSERT_TRUE(outra.executa(QStringLiteral("INSERT INTO ALUNOS_T VALUES ('02', '00002', 'NOVO')")));
        ASSERT_TRUE(
            outra.executa(QStringLiteral("UPDATE ALUNOS_T SET ALUNOME = 'CORRIGIDA' WHERE ALUNOME = 'OUTRA UNIDADE'")));
    }
    // The other workstation's object ended with the block above, so its changes are finished
    // before the removal starts.
    janela.RetirarClick();
    EXPECT_TRUE(mensagens->mostradas.isEmpty()) << mensagens->ultimo().toStdString();
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("Contador3"))->text(), QStringLiteral("3"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ALUNOS_T WHERE ALUNOME IN ('PRIMEIRA', 'SEGUNDA')")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ALUNOS_T WHERE ALUNUMUNI = '02' AND "
                                   "ALUNOME IN ('CORRIGIDA', 'NOVO')")),
              2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ALUNOS_T")), 3);
}

// With only the first key filled in, rows are compared by RGM alone, and here the two values
// differ.
TEST_F(FerramentasTest, TableWithoutRepeatsIsLeftUntouchedAndUnknownNamesAreRefused)
{
    aluno("01", "00001", "A");
    aluno("01", "00002", "B");
    TFrm_RetirarRegistrosDuplicados_Unit janela;
    preenche(&janela, "TABELA", QStringLiteral("ALUNOS_T"));
    preenche(&janela, "CHAVE1", QStringLiteral("ALUNUMMAT"));
    janela.BuscaGeralClick();
    janela.DistintosClick();
    janela.RetirarClick();
    // The third counter stays at 0 when there is nothing to remove; it does not show the two rows
    // that remain.
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("Contador3"))->text(), QStringLiteral("0"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ALUNOS_T")), 2);

    // A key field that carries a second statement must be refused as a whole: the window shows its
    // SQL error and both rows are still there.
    preenche(&janela, "CHAVE1", QStringLiteral("ALUNUMMAT; DELETE FROM ALUNOS_T"));
    janela.BuscaGeralClick();
    EXPECT_EQ(mensagens->ultimo(), QStringLiteral("Erro na execução da instrução SQL"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ALUNOS_T")), 2);
}

TEST_F(FerramentasTest, CopyAppendsTheFilteredRowsByColumnName)
{
    aluno("01", "00001", "A");
    aluno("02", "00002", "B");
    // A row already in the target, with only the RGM filled in. It must still be there after the
    // copy, so the count ends at 1 + 1 = 2.
    executa(QStringLiteral("INSERT INTO COPIA_T (ALUNUMMAT) VALUES ('99999')"));
    TFrm_COPIARTABELA_Unit janela;
    preenche(&janela, "TB1", QStringLiteral("ALUNOS_T"));
    preenche(&janela, "TB2", QStringLiteral("COPIA_T"));
    // The condition field holds the complete clause, with the word WHERE included.
    preenche(&janela, "CONDICAO", QStringLiteral("WHERE ALUNUMUNI = '02'"));
    janela.ExecuteClick();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM COPIA_T")), 2);
    // Finding the name under ALUNOME shows that the values went to the columns of the same name.
    EXPECT_EQ(valor(QStringLiteral("SELECT ALUNOME FROM COPIA_T WHERE ALUNUMMAT = '00002'")).toString(), QStringLiteral("B"));
}

TEST_F(FerramentasTest, BadConditionWritesNothingAndEscCloses)
{
    aluno("01", "00001", "A");
    TFrm_COPIARTABELA_Unit janela;
    preenche(&janela, "TB1", QStringLiteral("ALUNOS_T"));
    preenche(&janela, "TB2", QStringLiteral("COPIA_T"));
    // The column does not exist, so the copy fails as a whole and the target stays empty.
    preenche(&janela, "CONDICAO", QStringLiteral("WHERE COLUNA_QUE_NAO_EXISTE = 1"));
    janela.ExecuteClick();
    // The program's text, then the database's reason.
    EXPECT_TRUE(mensagens->ultimo().startsWith(QStringLiteral("Erro na execução da instrução SQL\nErro do banco de dados:")))
        << mensagens->ultimo().toStdString();
    EXPECT_TRUE(mensagens->ultimo().contains(QStringLiteral("COLUNA_QUE_NAO_EXISTE"))) << mensagens->ultimo().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM COPIA_T")), 0);
    // The window has to be on screen first; otherwise the check after Esc would pass without the
    // key doing anything.
    janela.show();
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}
