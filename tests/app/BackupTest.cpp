#include "ShellFixture.h"

#include "app/Backup.h"
#include "app/Sessao.h"
#include "app/Tfrm_backup.h"

#include <QDir>
#include <QFile>

class BackupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        unidade(QStringLiteral("01"), QStringLiteral("ESCOLA & CIA <UM>"), 3);
        executa(QStringLiteral("CREATE TABLE XOVDMED (MEDDATLET VARCHAR(4), MEDNOTA DOUBLE PRECISION)"));
        executa(QStringLiteral("INSERT INTO XOVDMED VALUES ('2011', 5.5)"));
        executa(QStringLiteral("INSERT INTO XOVDMED VALUES ('2012', 7.25)"));
        sessao().UsuarioLogado = QStringLiteral("CAIXA");
    }

    // A stand-in archiver: writes the archive with the names it was given.
    void arquivadorDeTeste()
    {
        pasta.escreve(QStringLiteral("arquivador.sh"), "#!/bin/sh\nshift\nout=\"$1.rar\"\nshift\necho \"$@\" > \"$out\"\n");
        QFile::setPermissions(pasta.arquivo(QStringLiteral("arquivador.sh")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        qputenv("MORVALINE_ARQUIVADOR", pasta.arquivo(QStringLiteral("arquivador.sh")).toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("MORVALINE_ARQUIVADOR");
        ShellTest::TearDown();
    }
};

TEST_F(BackupTest, DataFilesHoldEveryRowAndTheMarksOfTheSchoolYearOnly)
{
    const QStringList arquivos = exportaTabelas(pasta.caminho(), QStringLiteral("2012"));
    EXPECT_TRUE(arquivos.contains(pasta.arquivo(QStringLiteral("XOVDUNI.xml"))));
    EXPECT_TRUE(arquivos.contains(pasta.arquivo(QStringLiteral("xovdusu.xml"))));
    EXPECT_FALSE(QFile::exists(pasta.arquivo(QStringLiteral("XOVDMAT.xml"))));  // no such table here
    const QByteArray unidades = pasta.le(QStringLiteral("XOVDUNI.xml"));
    EXPECT_TRUE(unidades.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    EXPECT_TRUE(unidades.contains("<FIELD attrname=\"UNINUMUNI\" fieldtype=\"string\" WIDTH=\"2\"/>"));
    EXPECT_TRUE(unidades.contains("<FIELD attrname=\"UNIESCOLA\" fieldtype=\"i4\"/>"));
    EXPECT_TRUE(unidades.contains("<ROW UNINUMUNI=\"01\" UNIDESUNI=\"ESCOLA &amp; CIA &lt;UM&gt;\" UNIESCOLA=\"3\"/>"));
    const QByteArray notas = pasta.le(QStringLiteral("XOVDMED.xml"));
    EXPECT_TRUE(notas.contains("MEDDATLET=\"2012\""));
    EXPECT_FALSE(notas.contains("MEDDATLET=\"2011\""));
}

TEST_F(BackupTest, RunPacksCopiesAndLogsOrSaysWhatIsMissing)
{
    Tfrm_backup janela;
    qputenv("MORVALINE_ARQUIVADOR", "programa-que-nao-existe");
    janela.Button1Click();
    EXPECT_EQ(mensagens->ultimo(), QStringLiteral("não existe arquivo rar.exe - A B O R T A N D O"));
    EXPECT_TRUE(QFile::exists(pasta.arquivo(QStringLiteral("XOVDUNI.xml"))));

    arquivadorDeTeste();
    janela.Button1Click();
    EXPECT_EQ(mensagens->ultimo(), QStringLiteral("Não há Disco no drive A:\nTente novamente."));

    QDir(pasta.caminho()).mkdir(QStringLiteral("A"));
    janela.Button1Click();
    EXPECT_EQ(mensagens->ultimo(), QStringLiteral("$$$   FIM DO BACKUP  $$$"));
    EXPECT_TRUE(pasta.le(QStringLiteral("A/bkpDados.rar")).contains("XOVDUNI.xml"));
    const QString log = QString::fromLatin1(pasta.le(QStringLiteral("CAIXAxov.log")));
    EXPECT_TRUE(log.contains(QStringLiteral(" Início do Backup ")));
    EXPECT_TRUE(log.contains(QStringLiteral(" Tabela:[ XOVDCAR]")));
    EXPECT_TRUE(log.contains(QStringLiteral(" Fim do Backup ")));
}
