/*
 * Checks how a KEY=value settings file is read, reported on and rewritten, using real files on
 * disk. A test first creates its temporary folder and writes morvaline.conf there; lookups that
 * take no path then find that file, while the lower-level read and write calls are given its path.
 * Reading yields both values and a list of problem messages, so a bad line costs only itself.
 * Writes are checked by comparing the whole file byte for byte, since lines the caller did not
 * name must survive. The last test goes through a separate process, the database tool.
 */
#include "db/Configuracao.h"
#include "support/MemoriaApertada.h"
#include "support/PastaTemporaria.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

// Values are read as written: the INI conventions of commas, quotes and
// ";" comments after a value do not apply.
TEST(Configuracao, ValuesAreReadAsWrittenAndKeysInAnyCase)
{
    PastaTemporaria pasta;
    // Comments and the section header are skipped without complaint but still count as lines,
    // which makes the one without "=" number 7. The PASTA_BACKUP value has a second "=", so the
    // split must happen at the first. The "\r" of a CRLF ending and the spaces around key and
    // value are dropped.
    pasta.escreve(QStringLiteral("morvaline.conf"),
                  "; comentário\n"
                  "# outro comentário\n"
                  "[General]\n"
                  "SENHA_BANCO_1=a,b\r\n"
                  "FIRMAS_RECIBO=Firma A;Firma B\n"
                  "senha_banco_2 = \"entre aspas\" \n"
                  "ESTA LINHA NAO TEM IGUAL\n"
                  "PASTA_BACKUP=/mnt/x=y # sem comentário\n"
                  "VAZIA=\n");
    const struct {
        const char* chave;
        const char* esperado;
    } casos[] = {
        {"SENHA_BANCO_1", "a,b"},
        {"FIRMAS_RECIBO", "Firma A;Firma B"},
        {"SENHA_BANCO_2", "\"entre aspas\""},
        {"Senha_Banco_2", "\"entre aspas\""},
        {"PASTA_BACKUP", "/mnt/x=y # sem comentário"},
        {"VAZIA", ""},
        {"AUSENTE", "padrão"},
    };
    // The default is for an absent key only: VAZIA is present with nothing after "=", so it gives
    // an empty string.
    for (const auto& caso : casos)
        EXPECT_EQ(db::configuracao(QString::fromLatin1(caso.chave), QStringLiteral("padrão")), QString::fromUtf8(caso.esperado))
            << caso.chave;
    const QStringList problemas = db::problemasDaConfiguracao();
    ASSERT_EQ(problemas.size(), 1);
    EXPECT_TRUE(problemas[0].contains(QStringLiteral("linha 7"))) << problemas[0].toStdString();
}

// A line longer than any setting is not taken (nor held whole): it is
// reported, the other settings are read, and writing a setting leaves the
// file as it was rather than lose that line.
TEST(Configuracao, ALineTooLongIsReportedAndNeverRewritten)
{
    PastaTemporaria pasta;
    // 13 + 5000 = 5013 characters, past the limit of 4096 named in the message.
    const QByteArray longa = "PASTA_BACKUP=" + QByteArray(5000, 'x') + "\n";
    const QByteArray conteudo = "CODIGO_MANUTENCAO=X\n" + longa + "FIRMAS_RECIBO=A\n";
    pasta.escreve(QStringLiteral("morvaline.conf"), conteudo);
    EXPECT_EQ(db::configuracao(QStringLiteral("CODIGO_MANUTENCAO")), QStringLiteral("X"));
    EXPECT_EQ(db::configuracao(QStringLiteral("FIRMAS_RECIBO")), QStringLiteral("A"));
    EXPECT_EQ(db::configuracao(QStringLiteral("PASTA_BACKUP"), QStringLiteral("padrão")), QStringLiteral("padrão"));
    const QStringList problemas = db::problemasDaConfiguracao();
    ASSERT_EQ(problemas.size(), 1);
    EXPECT_TRUE(problemas[0].contains(QStringLiteral("linha 2: tem mais de 4096 caracteres"))) << problemas[0].toStdString();
    QString erro;
    EXPECT_FALSE(db::gravaConfiguracao(pasta.arquivo(QStringLiteral("morvaline.conf")),
                                       {{QStringLiteral("SENHA_BANCO_1"), QStringLiteral("nova")}}, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("linha 2"))) << erro.toStdString();
    EXPECT_EQ(pasta.le(QStringLiteral("morvaline.conf")), conteudo);
}

// A file of millions of lines (a damaged or wrong file) is read a line at a
// time: the settings it holds are found in a fixed amount of memory, and
// the message names the first lines it cannot take and counts the rest.
TEST(Configuracao, AFileOfMillionsOfLinesIsReadInBoundedMemory)
{
    PastaTemporaria pasta;
    // Blank lines are not problems but are counted, so the first bad line is number 3000001.
    QByteArray conteudo(3000000, '\n');
    for (int i = 0; i < 1000; ++i)
        conteudo += "SEM IGUAL\n";
    conteudo += "FIRMAS_RECIBO=A\n";
    pasta.escreve(QStringLiteral("morvaline.conf"), conteudo);
    conteudo.clear();
    conteudo.squeeze();
    // Declared outside the block so that the result outlives the memory limit and is checked once
    // that is lifted.
    db::LeituraDaConfiguracao lida;
    bool semMemoria = false;
    {
        // 32 MiB over 3,001,001 lines is about 11 bytes a line, too little for a list of strings.
        MemoriaApertada apertada(32L << 20);
        ASSERT_TRUE(apertada.ativo());
        try {
            lida = db::leConfiguracao(pasta.arquivo(QStringLiteral("morvaline.conf")));
        } catch (const std::bad_alloc&) {
            semMemoria = true;
        }
    }
    ASSERT_FALSE(semMemoria) << "the lines were held whole";
    EXPECT_EQ(lida.valores.value(QStringLiteral("FIRMAS_RECIBO")), QStringLiteral("A"));
    // 20 messages name a line each and one last message counts the rest: 1000 - 20 = 980.
    ASSERT_EQ(lida.problemas.size(), 21);
    EXPECT_TRUE(lida.problemas[0].contains(QStringLiteral("linha 3000001: não é CHAVE=valor"))) << lida.problemas[0].toStdString();
    EXPECT_TRUE(lida.problemas[20].endsWith(QStringLiteral("mais 980 linha(s) com problemas."))) << lida.problemas[20].toStdString();
}

TEST(Configuracao, AFileThatCannotBeReadIsReported)
{
    PastaTemporaria pasta;
    EXPECT_TRUE(db::problemasDaConfiguracao().isEmpty());  // absent is fine
    pasta.escreve(QStringLiteral("morvaline.conf"), "CODIGO_MANUTENCAO=X\n");
    QFile::setPermissions(pasta.arquivo(QStringLiteral("morvaline.conf")), QFileDevice::WriteOwner);
    // Permission bits do not stop root on Unix, so the test tries the open itself before relying
    // on them.
    if (QFile(pasta.arquivo(QStringLiteral("morvaline.conf"))).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running as a user who reads any file";
    ASSERT_EQ(db::problemasDaConfiguracao().size(), 1);
    EXPECT_TRUE(db::problemasDaConfiguracao()[0].contains(QStringLiteral("não pôde ser lido")));
}

TEST(Configuracao, WritingAKeyKeepsEveryOtherLineAndTheFileIsPrivate)
{
    PastaTemporaria pasta;
    pasta.escreve(QStringLiteral("morvaline.conf"), "; da escola\nsenha_banco_1=velha\nFIRMAS_RECIBO=A;B\nSENHA_BANCO_1=repetida\n");
    QString erro;
    ASSERT_TRUE(db::gravaConfiguracao(pasta.arquivo(QStringLiteral("morvaline.conf")),
                                      {{QStringLiteral("SENHA_BANCO_1"), QStringLiteral("nova")},
                                       {QStringLiteral("CODIGO_MANUTENCAO"), QStringLiteral("XY")}},
                                      &erro))
        << erro.toStdString();
    // The new value takes the place of the first match, in the caller's spelling; the later
    // duplicate is removed, and a key not yet present goes at the end.
    EXPECT_EQ(pasta.le(QStringLiteral("morvaline.conf")),
              QByteArray("; da escola\nSENHA_BANCO_1=nova\nFIRMAS_RECIBO=A;B\nCODIGO_MANUTENCAO=XY\n"));
    // Qt reports the owner's and the current user's rights separately, so mode 0600 shows as four
    // flags. Equality also proves that group and others have none.
    EXPECT_EQ(QFile::permissions(pasta.arquivo(QStringLiteral("morvaline.conf"))),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

// morvaline-db writes the password it made the database with beside it.
TEST(Configuracao, MorvalineDbWritesThePasswordItUsedBesideTheDatabase)
{
    PastaTemporaria pasta;
    pasta.escreve(QStringLiteral("morvaline.conf"), "FIRMAS_RECIBO=A;B\n");
    QProcess ferramenta;
    // setProcessEnvironment replaces the whole environment, so the variable is added to a copy of
    // the current one.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("MORVALINE_SENHA_BANCO_1"), QStringLiteral("s3gredo"));
    ferramenta.setProcessEnvironment(ambiente);
    ferramenta.start(QStringLiteral(MORVALINE_DB_TOOL), {QStringLiteral("create"), pasta.arquivo(QStringLiteral("novo.fdb"))});
    // Also false if the tool never started; the exit code means something only after this.
    ASSERT_TRUE(ferramenta.waitForFinished(120000));
    ASSERT_EQ(ferramenta.exitCode(), 0) << ferramenta.readAllStandardError().toStdString();
    EXPECT_EQ(pasta.le(QStringLiteral("morvaline.conf")), QByteArray("FIRMAS_RECIBO=A;B\nSENHA_BANCO_1=s3gredo\n"));
}
