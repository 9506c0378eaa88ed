/*
 * Checks the activity log through its three destinations: the text pane, a text file in the test's
 * folder, and a row of table XOVDLOG. The simpler tests hand GravaLog a file name and a pane and
 * compare what arrived in both. The tests of a whole period take the file name from
 * arquivoDeLog(), which follows the logged user at the moment of the call, so setting the user
 * before or after a write decides the file. The last tests leave the program by a signal, with a
 * refused row or with a stuck main thread, and look at what was still written.
 */
#include "ShellFixture.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/Tfrm_senha.h"
#include "db/Saida.h"
#include "db/Senhas.h"
#include "support/Janelas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class LogTest : public ShellTest {
protected:
    // Splitting at CRLF keeps the empty ends: a log with one line, "\r\nA\r\n", gives three
    // elements, "", "A" and "". The first log line is therefore at index 1. The bytes are read as
    // Latin-1, which the accented "INÍCIO" needs in order to match.
    QStringList linhasDoArquivo(const QString& nome)
    {
        return QString::fromLatin1(pasta.le(nome)).split(QStringLiteral("\r\n"));
    }
};

TEST_F(LogTest, NewFileStartsWithAnEmptyLineAndEachCallAppendsOne)
{
    QPlainTextEdit painel;
    GravaLog(QStringLiteral("CAIXA - primeira"), QStringLiteral("CAIXAxov.log"), &painel);
    GravaLog(QStringLiteral("CAIXA - segunda"), QStringLiteral("CAIXAxov.log"), &painel);
    // The whole content is compared as bytes, so a second leading CRLF from the second call would
    // show. The pane has no such empty first line and no line end after its last line.
    EXPECT_EQ(pasta.le(QStringLiteral("CAIXAxov.log")), QByteArray("\r\nCAIXA - primeira\r\nCAIXA - segunda\r\n"));
    EXPECT_EQ(painel.toPlainText(), QStringLiteral("CAIXA - primeira\nCAIXA - segunda"));
}

TEST_F(LogTest, TheLogIsPrivateToItsGroupAndNeverFollowsALink)
{
    QPlainTextEdit painel;
    GravaLog(QStringLiteral("CAIXA - primeira"), QStringLiteral("CAIXAxov.log"), &painel);
    EXPECT_FALSE(QFile::permissions(pasta.arquivo(QStringLiteral("CAIXAxov.log"))) & QFileDevice::ReadOther);

    // The target exists with known content before the link is made, so a log that followed the
    // link would append to it and change the comparison below.
    pasta.escreve(QStringLiteral("alvo.txt"), "intacto\n");
    ASSERT_TRUE(QFile::link(pasta.arquivo(QStringLiteral("alvo.txt")), pasta.arquivo(QStringLiteral("ANAxov.log"))));
    GravaLog(QStringLiteral("ANA - linha"), QStringLiteral("ANAxov.log"), &painel);
    EXPECT_EQ(pasta.le(QStringLiteral("alvo.txt")), QByteArray("intacto\n"));
    // The file was refused, yet the line must still reach the pane; the first line is there too,
    // hence endsWith.
    EXPECT_TRUE(painel.toPlainText().endsWith(QStringLiteral("ANA - linha")));
}

TEST_F(LogTest, APipeOrAFolderNamedLikeTheLogGetsNothingAndHoldsNothingUp)
{
    QPlainTextEdit painel;
    const QByteArray fifo = QFile::encodeName(pasta.arquivo(QStringLiteral("ANAxov.log")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // A pipe with a reader takes what is written; the log writes nothing to it.
    const int leitor = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the read end open although nobody writes yet; without it this open would
    // itself wait.
    ASSERT_GE(leitor, 0);
    GravaLog(QStringLiteral("ANA - linha"), QStringLiteral("ANAxov.log"), &painel);
    char lido[64];
    // With nothing in the pipe, read() gives 0 when there is no writer and -1 when one still holds
    // it open. Both pass; a positive count would mean that log bytes arrived.
    EXPECT_LE(::read(leitor, lido, sizeof lido), 0);
    ::close(leitor);
    // Without a reader, opening it for writing would wait for one.
    GravaLog(QStringLiteral("ANA - outra"), QStringLiteral("ANAxov.log"), &painel);
    // A folder under the log's name cannot be opened for writing, which is the third kind of entry
    // tried here.
    ASSERT_TRUE(QDir(pasta.caminho()).mkdir(QStringLiteral("BIAxov.log")));
    GravaLog(QStringLiteral("BIA - linha"), QStringLiteral("BIAxov.log"), &painel);
    EXPECT_EQ(painel.toPlainText(), QStringLiteral("ANA - linha\nANA - outra\nBIA - linha"));
}

TEST_F(LogTest, UnwritableFileKeepsTheLineInThePane)
{
    QPlainTextEdit painel;
    // The folder in the path is missing, so the file cannot be created and the pane holds the only
    // copy of the line.
    GravaLog(QStringLiteral("linha"), QStringLiteral("pasta-que-nao-existe/xov.log"), &painel);
    EXPECT_EQ(painel.toPlainText(), QStringLiteral("linha"));
}

TEST_F(LogTest, StartLineGoesToXovLogAndLogoutStoresTheUsersPeriod)
{
    anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
    principal()->LUNI()->setText(QStringLiteral("01 - ESCOLA"));
    // No user is logged in yet, so arquivoDeLog() gives xov.log.
    GravaLog(linhaDeInicioDoLog(principal()->anoLetivo()), arquivoDeLog(), principal()->memolog());
    const QStringList inicio = linhasDoArquivo(QStringLiteral("xov.log"));
    ASSERT_GE(inicio.size(), 2);
    // Index 1 skips the empty first line. The line begins with " - " because the place of the
    // user's name is empty.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ - INÍCIO DO LOG  - \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - "
                                                  "MENU PRINCIPAL - FINA - Ano:2012$"))
                    .match(inicio[1])
                    .hasMatch())
        << inicio[1].toStdString();

    // From here arquivoDeLog() gives CAIXAxov.log, so the period is spread over two files.
    sessao().UsuarioLogado = QStringLiteral("CAIXA");
    GravaLog(QStringLiteral("CAIXA - trabalho"), arquivoDeLog(), principal()->memolog());
    principal()->FinalizaLog();
    // Expected elements: "" at 0, "CAIXA - trabalho" at 1, and at 2 the end line that
    // FinalizaLog() wrote.
    const QStringList caixa = linhasDoArquivo(QStringLiteral("CAIXAxov.log"));
    ASSERT_GE(caixa.size(), 3);
    EXPECT_TRUE(caixa[2].startsWith(QStringLiteral("CAIXA - FIM DO LOG  - ")));
    EXPECT_TRUE(caixa[2].endsWith(QStringLiteral(" - MENU PRINCIPAL - FINA - Ano:2012")));

    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDLOG")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT LOGNUMUNI FROM XOVDLOG")).toString(), QStringLiteral("01"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LOGUSU FROM XOVDLOG")).toString(), QStringLiteral("CAIXA"));
    // The stored history opens with the line from xov.log and closes with the one from
    // CAIXAxov.log, so it must cover the whole period and not a single file.
    const QString historico = valor(QStringLiteral("SELECT LOGHIS FROM XOVDLOG")).toString();
    EXPECT_TRUE(historico.startsWith(QStringLiteral(" - INÍCIO DO LOG  - ")));
    EXPECT_TRUE(historico.endsWith(caixa[2] + QStringLiteral("\r\n")));
}

TEST_F(LogTest, SairStoresNoRow)
{
    anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
    GravaLog(QStringLiteral("algo"), arquivoDeLog(), principal()->memolog());
    principal()->Sair();
    EXPECT_TRUE(principal()->terminacaoPedida());
    janela.reset();  // the window goes with the program
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDLOG")), 0);
}

TEST_F(LogTest, ClosingTheMainWindowStoresOneRow)
{
    anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
    principal()->LUNI()->setText(QStringLiteral("01 - ESCOLA"));
    principal()->close();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDLOG")), 1);
}

// With the database open, SIGTERM and SIGINT close the main window: the end
// of the log is written and stored as when the user closes it.
TEST_F(LogTest, TerminationSignalsCloseTheMainWindowWithTheEndOfTheLog)
{
    anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
    for (const int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        // Emptying the table in each round keeps the expected count at 1 for both signals.
        executa(QStringLiteral("DELETE FROM XOVDLOG"));
        // The window of the previous round has already been asked to end; dropping it makes
        // principal() start from a new one.
        janela.reset();
        principal()->LUNI()->setText(QStringLiteral("01 - ESCOLA"));
        // The default action of both signals would kill the test process, so merely getting past
        // this line shows that they are handled.
        ASSERT_EQ(std::raise(sinal), 0);
        // The closing is done from the event loop, which qWaitFor keeps running until the flag is
        // set.
        EXPECT_TRUE(QTest::qWaitFor([this] { return principal()->terminacaoPedida(); }));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDLOG")), 1);
    }
}

// The start line goes to the file of no user (before the login), the
// period's other lines to the user's: when the period's row cannot be stored
// on the way out, standard error names each file that holds some of them.
TEST_F(LogTest, APeriodNotStoredOnTheWayOutNamesEachFileItsLinesAreIn)
{
    unidade(QStringLiteral("01"), QStringLiteral("ESCOLA"), 3);
    anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
    usuario(QStringLiteral("01"), QStringLiteral("CAIXA"), db::hashDeSenha(QStringLiteral("AB12")), QString(100, QLatin1Char('S')));
    // Registered before show(), because the login window opens by itself once the main window is
    // up and would otherwise wait for input.
    aoAbrirModal([](QWidget* login) {
        login->findChild<QLineEdit*>(QStringLiteral("eUni"))->setText(QStringLiteral("1"));
        login->findChild<QLineEdit*>(QStringLiteral("edsenha"))->setText(QStringLiteral("AB12"));
        static_cast<Tfrm_senha*>(login)->FBt1Click();
    });
    principal()->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return sessao().UsuarioLogado == QLatin1String("CAIXA"); }));
    // The trigger raises this exception on every insert into XOVDLOG, so storing the period's row
    // must fail.
    executa(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
    executa(QStringLiteral("CREATE TRIGGER T_RECUSA FOR XOVDLOG BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END"));

    // Standard error, for the close, into a file of the test.
    const QByteArray arquivo = QFile::encodeName(pasta.arquivo(QStringLiteral("stderr.txt")));
    // Text already buffered has to leave before the descriptor is swapped, or it would end up in
    // the test's file.
    std::fflush(stderr);
    // A copy of the real standard error, needed to put it back after the close.
    const int antes = ::dup(STDERR_FILENO);
    const int saida = ::open(arquivo.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(saida, 0);
    ::dup2(saida, STDERR_FILENO);
    principal()->close();
    // Flushed again while the descriptor still points to the file; later, the text of the close
    // would go to the real standard error.
    std::fflush(stderr);
    ::dup2(antes, STDERR_FILENO);
    ::close(saida);
    ::close(antes);

    const QString texto = QString::fromLocal8Bit(pasta.le(QStringLiteral("stderr.txt")));
    // Ends in a separator, because the expected text puts the file names straight after %1. A
    // single arg() call fills both places.
    const QString naPasta = QDir::toNativeSeparators(pasta.caminho() + QLatin1Char('/'));
    EXPECT_TRUE(texto.contains(QStringLiteral("Linhas do período (também nos arquivos %1xov.log, a linha de início, e "
                                              "%1CAIXAxov.log, as outras):")
                                   .arg(naPasta)))
        << texto.toStdString();
    EXPECT_TRUE(QString::fromLatin1(pasta.le(QStringLiteral("xov.log"))).contains(QStringLiteral(" - INÍCIO DO LOG  - ")));
    EXPECT_TRUE(pasta.le(QStringLiteral("CAIXAxov.log")).contains("CAIXA - FIM DO LOG  - "));
}

// The bound on the program's way out ends, when it runs out, the period of
// work the main thread could not end (it waits on a database that does not
// answer): the end line goes into the logged user's file, once; a period
// the main thread ended, or a way out without an end line ("Sair"), gets
// none from it.
TEST_F(LogTest, TheBoundOnTheWayOutWritesTheEndLineTheMainThreadCouldNot)
{
    // Runs the given preparation, then arms the bound: 50 ms, exit code 7. The main thread never
    // returns, so the exit must come from the bound and not from normal control flow.
    const auto saiSemOLacoPrincipal = [](const std::function<void()>& antes) {
        antes();
        db::defineUltimoPassoDaSaida(&fechaPeriodoNaSaida);
        db::limitaASaida(std::chrono::milliseconds(50), 7);
        // pause() returns after a handled signal, hence the loop.
        for (;;)
            ::pause();
    };
    // EXPECT_EXIT runs the statement in a child process. Its session and period vanish with it,
    // but the files it wrote stay and can be read here.
    EXPECT_EXIT(saiSemOLacoPrincipal([] { abrePeriodoNoArquivo(QStringLiteral("CAIXA"), QStringLiteral("2012")); }),
                ::testing::ExitedWithCode(7), "não terminou");
    const QStringList linhas = linhasDoArquivo(QStringLiteral("CAIXAxov.log"));
    // Three elements mean exactly one line between the two empty ends; an end line written twice
    // would give four.
    ASSERT_EQ(linhas.size(), 3) << linhas.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(linhas[0], QString());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^CAIXA - FIM DO LOG  - \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - MENU PRINCIPAL - "
                                                  "FINA - Ano:2012$"))
                    .match(linhas[1])
                    .hasMatch())
        << linhas[1].toStdString();
    EXPECT_EQ(linhas[2], QString());

    // Two periods in one child: OUTRO is ended by its own callback, TERCEIRO is opened and then
    // forgotten. When the bound runs out, no period is left to end.
    EXPECT_EXIT(saiSemOLacoPrincipal([] {
                    abrePeriodoNoArquivo(QStringLiteral("OUTRO"), QStringLiteral("2012"));
                    fechaPeriodoNoArquivo([] { GravaLog(QStringLiteral("fim pela janela"), QStringLiteral("OUTROxov.log"), nullptr); });
                    abrePeriodoNoArquivo(QStringLiteral("TERCEIRO"), QStringLiteral("2012"));
                    esquecePeriodoNoArquivo();
                }),
                ::testing::ExitedWithCode(7), "não terminou");
    EXPECT_EQ(linhasDoArquivo(QStringLiteral("OUTROxov.log")), (QStringList{QString(), QStringLiteral("fim pela janela"), QString()}));
    // A forgotten period must not even create its file.
    EXPECT_FALSE(QFile::exists(pasta.arquivo(QStringLiteral("TERCEIROxov.log"))));
}
