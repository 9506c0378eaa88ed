/*
 * Runs the backup against a scratch database and folder, through exportaTabelas directly and
 * through Button1Click on Tfrm_backup. A click exports tables to XML files, hands them to the
 * archiver named by MORVALINE_ARQUIVADOR (zip when it is unset) and puts the archive in folder A
 * of the working directory, which plays the floppy drive. The tests judge a run by its last
 * message, the archive in A, the log and the absence of left-over XML. The environment and umask
 * they change belong to the whole process, so they are put back before the next test.
 */
#include "ShellFixture.h"

#include "app/Backup.h"
#include "app/Sessao.h"
#include "app/Tfrm_backup.h"
#include "support/OutraEstacao.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

class BackupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The name carries &, < and > so that the export has to escape them.
        unidade(QStringLiteral("01"), QStringLiteral("ESCOLA & CIA <UM>"), 3);
        executa(QStringLiteral("CREATE TABLE XOVDMED (MEDDATLET VARCHAR(4), MEDNOTA DOUBLE PRECISION)"));
        // One mark in each of two years gives the filter on 2012 a row to drop and a row to keep.
        executa(QStringLiteral("INSERT INTO XOVDMED VALUES ('2011', 5.5)"));
        executa(QStringLiteral("INSERT INTO XOVDMED VALUES ('2012', 7.25)"));
        sessao().UsuarioLogado = QStringLiteral("CAIXA");
    }

    // A stand-in "rar" outside the working directory, named by its path:
    // writes the archive with the names it was given and leaves a mark.
    QString arquivadorDeTeste(const QByteArray& corpo = "shift\nout=\"$1\"\nshift\necho \"$@\" > \"$out\"\n")
    {
        QDir(pasta.caminho()).mkpath(QStringLiteral("bin"));
        // The script drops its first argument, takes the second as the archive and writes the rest
        // into it: called with "x out f1 f2", it leaves the text "f1 f2" in out. The mark is
        // appended before the body runs, so even a body that fails leaves it.
        pasta.escreve(QStringLiteral("bin/rar"), "#!/bin/sh\necho rodou >> \"" + pasta.arquivo(QStringLiteral("rodou")).toUtf8()
                                                     + "\"\n" + corpo);
        // The shell has to open the script to interpret it, so the read bit is needed beside the
        // execute bit.
        QFile::setPermissions(pasta.arquivo(QStringLiteral("bin/rar")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        qputenv("MORVALINE_ARQUIVADOR", pasta.arquivo(QStringLiteral("bin/rar")).toUtf8());
        return pasta.arquivo(QStringLiteral("bin/rar"));
    }
    void TearDown() override
    {
        // Left set, it would choose the archiver of the next test, and the default would not be
        // tried.
        qunsetenv("MORVALINE_ARQUIVADOR");
        ShellTest::TearDown();
    }
    // No data file is ever left in the working directory.
    void semArquivosDeDados()
    {
        const QStringList xml = QDir(pasta.caminho()).entryList({QStringLiteral("*.xml"), QStringLiteral("*.XML")});
        EXPECT_TRUE(xml.isEmpty()) << xml.join(QLatin1Char(' ')).toStdString();
    }
};

TEST_F(BackupTest, DataFilesHoldEveryRowAndTheMarksOfTheSchoolYearOnly)
{
    const ExportacaoDoBackup exportacao = exportaTabelas(pasta.caminho(), QStringLiteral("2012"));
    // A table missing from the schema does not count as unsaved: XOVDMAT gets no file below, yet
    // this list stays empty.
    EXPECT_TRUE(exportacao.naoSalvas.isEmpty()) << exportacao.naoSalvas.join(QLatin1Char(' ')).toStdString();
    const QStringList& arquivos = exportacao.arquivos;
    EXPECT_TRUE(arquivos.contains(pasta.arquivo(QStringLiteral("XOVDUNI.xml"))));
    EXPECT_TRUE(arquivos.contains(pasta.arquivo(QStringLiteral("xovdusu.xml"))));
    EXPECT_EQ(QFile::permissions(pasta.arquivo(QStringLiteral("xovdusu.xml"))),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_FALSE(QFile::exists(pasta.arquivo(QStringLiteral("XOVDMAT.xml"))));  // no such table here
    const QByteArray unidades = pasta.le(QStringLiteral("XOVDUNI.xml"));
    EXPECT_TRUE(unidades.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    // The field type and width follow the column: a two-character text becomes string with WIDTH
    // 2, an integer becomes i4 with no width.
    EXPECT_TRUE(unidades.contains("<FIELD attrname=\"UNINUMUNI\" fieldtype=\"string\" WIDTH=\"2\"/>"));
    EXPECT_TRUE(unidades.contains("<FIELD attrname=\"UNIESCOLA\" fieldtype=\"i4\"/>"));
    EXPECT_TRUE(unidades.contains("<ROW UNINUMUNI=\"01\" UNIDESUNI=\"ESCOLA &amp; CIA &lt;UM&gt;\" UNIESCOLA=\"3\"/>"));
    const QByteArray notas = pasta.le(QStringLiteral("XOVDMED.xml"));
    EXPECT_TRUE(notas.contains("MEDDATLET=\"2012\""));
    EXPECT_FALSE(notas.contains("MEDDATLET=\"2011\""));
}

// Another workstation enrols a student (the student and the school-year
// record in one commit) while the backup is between the record table and
// the student table: the files hold the database of one moment, with both
// rows or neither.
TEST_F(BackupTest, TheFilesHoldTheDatabaseOfOneMoment)
{
    // The callback gets table names during the export and acts only at XOVDALU, by when XOVDHIS
    // has been read. A failed ASSERT inside it leaves the lambda, not the test, so the comparison
    // below still runs.
    const ExportacaoDoBackup exportacao =
        exportaTabelas(pasta.caminho(), QStringLiteral("2012"), [this](const QString& tabela) {
            if (tabela != QLatin1String("XOVDALU"))
                return;
            OutraEstacao outra(caminhoDoBanco());
            ASSERT_TRUE(outra.comeca());
            ASSERT_TRUE(outra.executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT) "
                                                     "VALUES ('01', '2012', '00077')")));
            ASSERT_TRUE(outra.executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) "
                                                     "VALUES ('01', '00077', 'ANA')")));
            ASSERT_TRUE(outra.confirma());
        });
    EXPECT_TRUE(exportacao.naoSalvas.isEmpty()) << exportacao.naoSalvas.join(QLatin1Char(' ')).toStdString();
    // Equality accepts 00077 in both files or in neither. If each table were read at its own
    // moment, XOVDHIS would lack it and XOVDALU would hold it: true against false.
    EXPECT_EQ(pasta.le(QStringLiteral("XOVDALU.xml")).contains("\"00077\""),
              pasta.le(QStringLiteral("XOVDHIS.xml")).contains("\"00077\""));
}

TEST_F(BackupTest, RunPacksCopiesAndLogsOrSaysWhatIsMissing)
{
    Tfrm_backup janela;
    // The path is set before the script exists, so the first click must stop at the missing
    // archiver.
    qputenv("MORVALINE_ARQUIVADOR", pasta.arquivo(QStringLiteral("bin/rar")).toUtf8());
    janela.Button1Click();
    EXPECT_EQ(mensagens->ultimo(),
              QStringLiteral("não existe arquivo ") + pasta.arquivo(QStringLiteral("bin/rar")) + QStringLiteral(" - A B O R T A N D O"));
    semArquivosDeDados();

    // Now the archiver is there but folder A is not, which the program reports as a drive without
    // a disk.
    arquivadorDeTeste();
    janela.Button1Click();
    EXPECT_EQ(mensagens->ultimo(), QStringLiteral("Não há Disco no drive A:\nTente novamente."));

    QDir(pasta.caminho()).mkdir(QStringLiteral("A"));
    janela.Button1Click();
    EXPECT_EQ(mensagens->ultimo(), QStringLiteral("$$$   FIM DO BACKUP  $$$"));
    // The script writes the names it was given as the archive's content, so finding XOVDUNI.xml
    // shows that the file was passed to it.
    EXPECT_TRUE(pasta.le(QStringLiteral("A/bkpDados.rar")).contains("XOVDUNI.xml"));
    semArquivosDeDados();
    // The log is named after the logged-in user and read as Latin-1; decoded otherwise, the
    // accented "Início" might not match.
    const QString log = QString::fromLatin1(pasta.le(QStringLiteral("CAIXAxov.log")));
    EXPECT_TRUE(log.contains(QStringLiteral(" Início do Backup ")));
    EXPECT_TRUE(log.contains(QStringLiteral(" Tabela:[ XOVDCAR]")));
    EXPECT_TRUE(log.contains(QStringLiteral(" Fim do Backup ")));
}

TEST_F(BackupTest, TheDefaultArchiverIsZipAndTheArchiveIsNamedAfterIt)
{
    QDir(pasta.caminho()).mkdir(QStringLiteral("A"));
    Tfrm_backup janela;
    janela.Button1Click();
    EXPECT_EQ(mensagens->ultimo(), QStringLiteral("$$$   FIM DO BACKUP  $$$"));
    const QByteArray pacote = pasta.le(QStringLiteral("A/bkpDados.zip"));
    // These four bytes open a ZIP file. ZIP keeps entry names uncompressed, which is why the next
    // check can search for one in the raw bytes.
    EXPECT_TRUE(pacote.startsWith("PK\x03\x04"));
    EXPECT_TRUE(pacote.contains("xovdusu.xml"));
    // The extension comes from the program's base name, with the directory dropped; an archiver it
    // does not know, such as tar, gives an empty name.
    EXPECT_EQ(pacoteDoArquivador(QStringLiteral("/usr/bin/7z")), QStringLiteral("bkpDados.7z"));
    EXPECT_EQ(pacoteDoArquivador(QStringLiteral("rar")), QStringLiteral("bkpDados.rar"));
    EXPECT_EQ(pacoteDoArquivador(QStringLiteral("tar")), QString());
}

// The archive holds password hashes and the families' documents: only its
// owner reads it, under the program's umask and over an earlier copy that
// others could read.
TEST_F(BackupTest, TheArchiveIsReadableByItsOwnerOnly)
{
    // Under 027 a file created with mode 0666 comes out as 0640, readable by the group, so the
    // umask alone cannot make this test pass.
    const mode_t antes = umask(027);
    QDir(pasta.caminho()).mkdir(QStringLiteral("A"));
    pasta.escreve(QStringLiteral("A/bkpDados.zip"), "ANTERIOR");
    // Writing into an existing file keeps its mode, so a plain overwrite would leave the new
    // archive at 0644.
    QFile::setPermissions(pasta.arquivo(QStringLiteral("A/bkpDados.zip")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    Tfrm_backup janela;
    janela.Button1Click();
    umask(antes);
    EXPECT_EQ(mensagens->ultimo(), QStringLiteral("$$$   FIM DO BACKUP  $$$"));
    // The mask keeps the owner, group and other digits and drops the user digit, which Qt fills in
    // for the current user. Mode 0600 gives 0x6000 and passes; 0640 would give 0x6040.
    EXPECT_EQ(QFile::permissions(pasta.arquivo(QStringLiteral("A/bkpDados.zip"))) & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Each failure leaves the previous backup where it was and is not called done.
TEST_F(BackupTest, AFailedRunNeverReplacesThePreviousBackup)
{
    QDir(pasta.caminho()).mkdir(QStringLiteral("A"));
    pasta.escreve(QStringLiteral("A/bkpDados.rar"), "ANTERIOR");
    // This older archive has the name the archiver is asked to produce. When the archiver writes
    // nothing, it must not be taken for the new one and copied over "ANTERIOR".
    pasta.escreve(QStringLiteral("bkpDados.rar"), "VELHO DA PASTA DE TRABALHO");
    Tfrm_backup janela;

    // An archiver that ends well but writes nothing.
    arquivadorDeTeste("exit 0\n");
    janela.Button1Click();
    EXPECT_TRUE(mensagens->ultimo().startsWith(QStringLiteral("O arquivo de backup não pôde ser gerado ou copiado.")))
        << mensagens->ultimo().toStdString();
    EXPECT_EQ(pasta.le(QStringLiteral("A/bkpDados.rar")), QByteArray("ANTERIOR"));

    // An archiver that fails.
    arquivadorDeTeste("echo disco cheio\nexit 3\n");
    janela.Button1Click();
    EXPECT_TRUE(mensagens->ultimo().contains(QStringLiteral("disco cheio"))) << mensagens->ultimo().toStdString();
    EXPECT_EQ(pasta.le(QStringLiteral("A/bkpDados.rar")), QByteArray("ANTERIOR"));

    // A table that cannot be read: named, and the archiver never runs.
    arquivadorDeTeste();
    // The two earlier runs left the mark, which would make the check for an archiver that never
    // ran fail.
    QFile::remove(pasta.arquivo(QStringLiteral("rodou")));
    // The division fails only when a row is read, so the table needs the row inserted next; empty,
    // it would export without an error.
    executa(QStringLiteral("ALTER TABLE XOVDCLA ADD FALHA COMPUTED BY (1 / 0)"));
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER) VALUES ('01', '1S')"));
    janela.Button1Click();
    EXPECT_TRUE(mensagens->ultimo().startsWith(QStringLiteral("O backup não foi feito: estas tabelas não puderam ser salvas:\nXOVDCLA: ")))
        << mensagens->ultimo().toStdString();
    EXPECT_FALSE(QFile::exists(pasta.arquivo(QStringLiteral("rodou"))));
    EXPECT_EQ(pasta.le(QStringLiteral("A/bkpDados.rar")), QByteArray("ANTERIOR"));
    EXPECT_TRUE(QString::fromLatin1(pasta.le(QStringLiteral("CAIXAxov.log"))).contains(QStringLiteral("tabelas não salvas")));
    semArquivosDeDados();
}

TEST_F(BackupTest, AnArchiverPlantedInTheWorkingDirectoryNeverRuns)
{
    QDir(pasta.caminho()).mkdir(QStringLiteral("A"));
    // The script needs nothing from PATH, since /bin/sh is absolute and echo is built into the
    // shell. With PATH emptied it could still run, so a missing mark means it was not started.
    pasta.escreve(QStringLiteral("rar"), "#!/bin/sh\necho plantado > plantado\n");
    QFile::setPermissions(pasta.arquivo(QStringLiteral("rar")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QDir(pasta.caminho()).mkdir(QStringLiteral("vazia"));
    const QByteArray caminhoAntes = qgetenv("PATH");
    // An empty directory as the whole PATH hides any rar installed on the machine; the only one
    // left is in the working directory, where a bare name must not be looked for.
    qputenv("PATH", pasta.arquivo(QStringLiteral("vazia")).toUtf8());
    qputenv("MORVALINE_ARQUIVADOR", "rar");
    Tfrm_backup janela;
    janela.Button1Click();
    qputenv("PATH", caminhoAntes);
    EXPECT_EQ(mensagens->ultimo(), QStringLiteral("não existe arquivo rar - A B O R T A N D O"));
    EXPECT_FALSE(QFile::exists(pasta.arquivo(QStringLiteral("plantado"))));
}
