/*
 * Drives the login window and what the main window does around it: counting tries, refusing,
 * reconnecting, loading the unit, and logging out and in again. Some tests build a Tfrm_senha and
 * type into it directly through tenta(). The others go through the main window, whose login is
 * modal, so they register with aoAbrirModal() what to do in it before the call that opens it.
 * Results are read from the session, the recorded messages and the database. The last tests run
 * external programs, as the logout does for its screen saver, with the test's folder as working
 * directory.
 */
#include "ShellFixture.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/Tfrm_senha.h"
#include "db/Banco.h"
#include "db/Senhas.h"
#include "support/Janelas.h"
#include "support/MemoriaApertada.h"
#include "support/OutraEstacao.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

namespace {

// Stored with the users created here; an accepted login must bring the same text to
// sessao().DireitosUsuario.
const QString kDireitos = QStringLiteral("SNS");

}  // namespace

class LoginTest : public ShellTest {
protected:
    // Gives the tests one good login: unit 01 with password AB12, for user CAIXA. The 3 given for
    // the unit is the value that sessao().TipoEscola must show after a login through the main
    // window.
    void SetUp() override
    {
        ShellTest::SetUp();
        unidade(QStringLiteral("01"), QStringLiteral("ESCOLA UM"), 3);
        usuario(QStringLiteral("01"), QStringLiteral("CAIXA"), db::hashDeSenha(QStringLiteral("AB12")), kDireitos);
        anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
    }

    // One attempt typed into the login window.
    void tenta(Tfrm_senha& login, const QString& unidadeDigitada, const QString& senha)
    {
        // The boxes are found by object name and the button's method is called directly, so the
        // window need not be shown or have the focus. Tests that care about keys send them
        // themselves.
        auto* eUni = filho<QLineEdit>(&login, QStringLiteral("eUni"));
        auto* edsenha = filho<QLineEdit>(&login, QStringLiteral("edsenha"));
        eUni->setText(unidadeDigitada);
        edsenha->setText(senha);
        login.FBt1Click();
    }
};

// Table of single tries, each in a new window. Input that is incomplete or malformed is turned
// away without counting; a well-formed pair that matches no user counts as one try. The quoted SQL
// fragments must behave like any wrong password.
TEST_F(LoginTest, AttemptsAreCountedAsThePartOfTheLoginWindowSays)
{
    struct Caso {
        const char* unidade;
        const char* senha;
        bool aceito;
        // Value of tentativas() after the one try.
        int contadas;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"1", "AB12", true, 0, ""},
        {"01", "AB12", true, 0, ""},
        {"", "AB12", false, 0, "Você precisa preencher todos os campos corretamente."},
        {"01", "  ", false, 0, "Você precisa preencher todos os campos corretamente."},
        {"X1", "AB12", false, 0, "Você precisa preencher todos os campos corretamente."},
        {"01", "AB13", false, 1, "Senha inválida."},
        {"02", "AB12", false, 1, "Senha inválida."},
        {"01", "\" OR \"\"=\"", false, 1, "Senha inválida."},
        {"01", "' OR '1'='1", false, 1, "Senha inválida."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.unidade) + " / " + caso.senha);
        mensagens->mostradas.clear();
        // An accepted case fills the session, so it is cleared to keep its values from satisfying
        // the next case.
        sessao() = Sessao{};
        Tfrm_senha login;
        tenta(login, QString::fromUtf8(caso.unidade), QString::fromUtf8(caso.senha));
        EXPECT_EQ(login.confirmado(), caso.aceito);
        EXPECT_EQ(login.tentativas(), caso.contadas);
        EXPECT_EQ(mensagens->ultimo(), QString::fromUtf8(caso.mensagem));
        if (caso.aceito) {
            // Both "1" and "01" must end up as "01", the form in which the unit is stored.
            EXPECT_EQ(sessao().UnidadeAtual, QStringLiteral("01"));
            EXPECT_EQ(sessao().UsuarioLogado, QStringLiteral("CAIXA"));
            EXPECT_EQ(sessao().DireitosUsuario, kDireitos);
            EXPECT_EQ(login.unidade(), QStringLiteral("01"));
        }
    }
}

// A login while the database does not answer is no wrong password: the
// clerk is told that the database could not be reached, with its own
// reason, the try is not counted (three of them leave the window open), and
// once the server is back the same password logs in. A connection the
// server dropped (a restart) is opened again by the login itself.
TEST_F(LoginTest, ALoginWhileTheServerIsDownOrFailingIsNoWrongPassword)
{
    // Moving the database file to this name makes the database unreachable; moving it back brings
    // it back unchanged.
    const QString fora = caminhoDoBanco() + QStringLiteral(".fora");
    {
        // The server restarted: the program's connection is gone.
        OutraEstacao administrador(nomeDoBanco());
        // A second connection is used to cut the program's own, and its block ends before the
        // login is tried.
        ASSERT_TRUE(administrador.aberta());
        ASSERT_TRUE(administrador.derrubaAsOutrasConexoes()) << administrador.erro().text().toStdString();
    }
    {
        Tfrm_senha login;
        // The first query finds a dead connection. The login must reopen it without showing a
        // message and still accept the password.
        tenta(login, QStringLiteral("01"), QStringLiteral("AB12"));
        EXPECT_TRUE(login.confirmado());
        EXPECT_TRUE(mensagens->mostradas.isEmpty()) << mensagens->ultimo().toStdString();
    }
    {
        // The server down: the connection gone and no database to open again.
        OutraEstacao administrador(nomeDoBanco());
        // Cutting the connection first matters: with a live one, the login would not need to open
        // the file that is about to be moved.
        ASSERT_TRUE(administrador.derrubaAsOutrasConexoes());
    }
    ASSERT_TRUE(QFile::rename(caminhoDoBanco(), fora));
    // One window serves the three failed tries and the good one after them, so a try counted by
    // mistake would add up in tentativas().
    Tfrm_senha login;
    for (int i = 0; i < 3; ++i) {
        mensagens->mostradas.clear();
        tenta(login, QStringLiteral("01"), QStringLiteral("AB12"));
        ASSERT_EQ(mensagens->mostradas.size(), 1);
        const QString texto = mensagens->ultimo();
        // The message has a fixed part, then a blank line, then the reason. The check below takes
        // what follows the first "\n\n" and requires it not to be blank.
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Impossível conectar ao Banco de Dados: a senha não pôde ser conferida. "
                                                    "Verifique a rede e o servidor e tente outra vez.\n\n")))
            << texto.toStdString();
        // The database's own reason follows.
        EXPECT_GT(texto.section(QStringLiteral("\n\n"), 1).trimmed().size(), 0) << texto.toStdString();
        EXPECT_EQ(mensagens->mostradas.last().titulo, QStringLiteral("Erro de Login"));
    }
    EXPECT_EQ(login.tentativas(), 0);
    EXPECT_FALSE(login.confirmado());
    // The same window is used again without reconnecting by hand, so the login itself has to open
    // the database.
    ASSERT_TRUE(QFile::rename(fora, caminhoDoBanco()));
    mensagens->mostradas.clear();
    tenta(login, QStringLiteral("01"), QStringLiteral("AB12"));
    EXPECT_TRUE(login.confirmado());
    EXPECT_TRUE(mensagens->mostradas.isEmpty()) << mensagens->ultimo().toStdString();

    // A database that refuses the users' query: no wrong password either.
    executa(QStringLiteral("ALTER TABLE XOVDUSU DROP USUPGMSFINA"));
    // The database is reachable now but lacks a column that the users' query needs, so the message
    // must speak of a refused query and not of the connection. A new window is used because the
    // other one is already confirmed.
    Tfrm_senha outro;
    mensagens->mostradas.clear();
    tenta(outro, QStringLiteral("01"), QStringLiteral("AB12"));
    EXPECT_EQ(outro.tentativas(), 0);
    EXPECT_FALSE(outro.confirmado());
    EXPECT_TRUE(mensagens->ultimo().startsWith(QStringLiteral("A senha não pôde ser conferida: o banco de dados recusou a "
                                                             "consulta dos usuários.\n\n")))
        << mensagens->ultimo().toStdString();
}

// Two failures are still allowed; ThirdWrongPasswordEndsTheProgram covers the next one. The
// success does not reset the count, which stays at 2.
TEST_F(LoginTest, TwoWrongThenRightSucceeds)
{
    Tfrm_senha login;
    tenta(login, QStringLiteral("01"), QStringLiteral("X"));
    tenta(login, QStringLiteral("01"), QStringLiteral("Y"));
    tenta(login, QStringLiteral("01"), QStringLiteral("AB12"));
    EXPECT_TRUE(login.confirmado());
    EXPECT_EQ(login.tentativas(), 2);
}

// The login asks for a unit and a password but no user name, so two matching rows leave it
// undecided who is logging in. Neither is chosen, and the message is that of a wrong password.
TEST_F(LoginTest, TwoUsersOfOneUnitWithTheSamePasswordAreRefused)
{
    usuario(QStringLiteral("01"), QStringLiteral("OUTRO"), db::hashDeSenha(QStringLiteral("AB12")), kDireitos);
    Tfrm_senha login;
    tenta(login, QStringLiteral("01"), QStringLiteral("AB12"));
    EXPECT_FALSE(login.confirmado());
    EXPECT_EQ(mensagens->ultimo(), QStringLiteral("Senha inválida."));
}

TEST_F(LoginTest, ClearPasswordOfAnOlderDatabaseLogsInOnceAndIsStoredHashed)
{
    // The last password argument is stored as it stands, here in clear text, while the other users
    // get the result of hashDeSenha().
    usuario(QStringLiteral("01"), QStringLiteral("ANTIGO"), QStringLiteral("VELHA"), kDireitos);
    Tfrm_senha login;
    tenta(login, QStringLiteral("01"), QStringLiteral("VELHA"));
    ASSERT_TRUE(login.confirmado());
    // Read back from the table, since the change of the stored value is what is tested. The new
    // value must be recognised as a hash and still match the old password.
    const QString guardada = valor(QStringLiteral("SELECT USUSENHA FROM XOVDUSU WHERE USUDESUSU = 'ANTIGO'")).toString();
    EXPECT_TRUE(db::ehHashDeSenha(guardada));
    EXPECT_TRUE(db::senhaConfere(QStringLiteral("VELHA"), guardada));
}

TEST_F(LoginTest, AClearPasswordWhoseHashCannotBeMadeStaysAsItWasAndTheUserIsTold)
{
    usuario(QStringLiteral("01"), QStringLiteral("ANTIGO"), QStringLiteral("VELHA"), kDireitos);
    // Built before memory gets tight, so that only the login itself runs under the limit.
    Tfrm_senha login;
    {
        MemoriaApertada apertada;
        ASSERT_TRUE(apertada.ativo());
        // Proves that hashing really fails here, which an empty result signals. Otherwise the test
        // could pass without ever reaching the case it is about.
        ASSERT_TRUE(db::hashDeSenha(QStringLiteral("X")).isEmpty());
        tenta(login, QStringLiteral("01"), QStringLiteral("VELHA"));
    }
    // Failing to make the hash must not lock the user out. The row keeps the clear password, and a
    // single message says so.
    EXPECT_TRUE(login.confirmado());
    EXPECT_EQ(valor(QStringLiteral("SELECT USUSENHA FROM XOVDUSU WHERE USUDESUSU = 'ANTIGO'")).toString(),
              QStringLiteral("VELHA"));
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_TRUE(mensagens->ultimo().contains(QStringLiteral("continua guardada como foi digitada")));
}

TEST_F(LoginTest, ThirdWrongPasswordEndsTheProgram)
{
    // The handler runs while the modal window is open, and the three tries happen inside the one
    // call of aoAtivar() below.
    aoAbrirModal([](QWidget* janela) {
        auto* login = static_cast<Tfrm_senha*>(janela);
        for (int i = 0; i < 3; ++i) {
            login->findChild<QLineEdit*>(QStringLiteral("edsenha"))->setText(QStringLiteral("ERRADA"));
            login->FBt1Click();
        }
    });
    principal()->aoAtivar();
    EXPECT_TRUE(principal()->terminacaoPedida());
    ASSERT_FALSE(mensagens->mostradas.isEmpty());
    // Only the last message is checked, as the wrong tries may show their own before it.
    EXPECT_EQ(mensagens->mostradas.last().texto, QStringLiteral("Você não pode acessar o sistema."));
    EXPECT_EQ(mensagens->mostradas.last().titulo, QStringLiteral("Erro de Login"));
}

TEST_F(LoginTest, EscInTheLoginWindowEndsTheProgramSilently)
{
    // Leaving the login with Esc ends the program just as three wrong passwords do, but with no
    // message at all.
    aoAbrirModal([](QWidget* janela) { QTest::keyClick(janela, Qt::Key_Escape); });
    principal()->aoAtivar();
    EXPECT_TRUE(principal()->terminacaoPedida());
    EXPECT_TRUE(mensagens->mostradas.isEmpty());
}

TEST_F(LoginTest, KeyboardLoginLoadsTheUnitAndItsEditionMenu)
{
    aoAbrirModal([](QWidget* janela) {
        auto* eUni = janela->findChild<QLineEdit*>(QStringLiteral("eUni"));
        auto* edsenha = janela->findChild<QLineEdit*>(QStringLiteral("edsenha"));
        // hasFocus() is true only in an active window, so the activation must be complete before
        // keys and focus are tested.
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        // Removes text that may already be in the box; otherwise the typed "1" would be added to
        // it.
        eUni->clear();
        eUni->setFocus();
        QTest::keyClicks(eUni, QStringLiteral("1"));
        // Return in the unit box moves on to the password; Return in the password box submits the
        // login.
        QTest::keyClick(eUni, Qt::Key_Return);
        EXPECT_TRUE(edsenha->hasFocus());
        QTest::keyClicks(edsenha, QStringLiteral("ab12"));  // the box takes upper case
        QTest::keyClick(edsenha, Qt::Key_Return);
    });
    // The tool bar (its pictures load the image plugins) waits for the
    // login: the login window shows without it.
    EXPECT_EQ(principal()->findChild<QToolBar*>(), nullptr);
    // Called directly instead of waiting for the window to be activated. It comes back only after
    // the login window has closed, so the results can be checked at once.
    principal()->aoAtivar();
    ASSERT_FALSE(principal()->terminacaoPedida());
    EXPECT_EQ(sessao().UsuarioLogado, QStringLiteral("CAIXA"));
    EXPECT_EQ(principal()->LUNI()->text(), QStringLiteral("01 - ESCOLA UM"));
    // Then it is there, under the top panel, with its buttons.
    const auto* barra = principal()->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    ASSERT_NE(barra, nullptr);
    EXPECT_NE(barra->findChild<QAction*>(QStringLiteral("Alunos")), nullptr);
    // isVisibleTo() asks whether the bar would show if the main window did, so the main window
    // itself need not be on screen.
    EXPECT_TRUE(barra->isVisibleTo(principal()));
    EXPECT_EQ(principal()->pUSU()->text(), QStringLiteral("CAIXA"));
    EXPECT_EQ(sessao().TipoEscola, 3);
    EXPECT_TRUE(principal()->menu(QStringLiteral("Peludina1"))->menuAction()->isVisible());
}

TEST_F(LoginTest, UnitWithoutARowLeavesEmptyValuesAndEditionZero)
{
    // The user belongs to unit 07, which has no row of its own in the units' table. The login must
    // succeed all the same.
    usuario(QStringLiteral("07"), QStringLiteral("SEM"), db::hashDeSenha(QStringLiteral("Q1")), kDireitos);
    aoAbrirModal([](QWidget* janela) {
        janela->findChild<QLineEdit*>(QStringLiteral("eUni"))->setText(QStringLiteral("7"));
        janela->findChild<QLineEdit*>(QStringLiteral("edsenha"))->setText(QStringLiteral("Q1"));
        static_cast<Tfrm_senha*>(janela)->FBt1Click();
    });
    principal()->aoAtivar();
    // Number and name are both empty, and only the separator between them remains.
    EXPECT_EQ(principal()->LUNI()->text(), QStringLiteral(" - "));
    // The missing date does not come out blank but as this fixed one.
    EXPECT_EQ(sessao().UniDataRef, QStringLiteral("30/12/1899"));
    EXPECT_EQ(sessao().TipoEscola, 0);
    // The unit typed is kept in full form, "7" as "07", although its record was not found.
    EXPECT_EQ(sessao().UnidadeAtual, QStringLiteral("07"));
}

// A unit record that cannot be read after the login leaves the caption on
// the unit typed (as UnidadeAtual) and the unit variables as they were.
TEST_F(LoginTest, AFailedUnitReadKeepsTheCaptionOnTheUnitLoggedIn)
{
    usuario(QStringLiteral("02"), QStringLiteral("OUTRO"), db::hashDeSenha(QStringLiteral("Q2")), kDireitos);
    // Values of another unit are set beforehand, so a failed read that cleared or half filled them
    // would be noticed.
    sessao().UniNumero = QStringLiteral("01");
    sessao().UniNome = QStringLiteral("ESCOLA UM");
    sessao().TipoEscola = 3;
    // Without this column the unit's query fails, while the users' query still works and the login
    // gets through.
    executa(QStringLiteral("ALTER TABLE XOVDUNI DROP UNILOGO"));
    aoAbrirModal([](QWidget* janela) {
        janela->findChild<QLineEdit*>(QStringLiteral("eUni"))->setText(QStringLiteral("2"));
        janela->findChild<QLineEdit*>(QStringLiteral("edsenha"))->setText(QStringLiteral("Q2"));
        static_cast<Tfrm_senha*>(janela)->FBt1Click();
    });
    principal()->aoAtivar();
    ASSERT_FALSE(principal()->terminacaoPedida());
    EXPECT_EQ(sessao().UnidadeAtual, QStringLiteral("02"));
    // The caption is the number alone, with no " - " and no name: the name still in the session
    // belongs to unit 01 and must not appear beside 02.
    EXPECT_EQ(principal()->LUNI()->text(), QStringLiteral("02"));
    EXPECT_EQ(sessao().UniNome, QStringLiteral("ESCOLA UM"));
    EXPECT_EQ(sessao().TipoEscola, 3);
}

namespace {

// An executable shell script in the test's folder.
QString script(const PastaTemporaria& pasta, const QString& nome, const QByteArray& corpo)
{
    pasta.escreve(nome, "#!/bin/sh\n" + corpo + "\n");
    // Adds the right to run the file to those it already has, instead of replacing them.
    QFile::setPermissions(pasta.arquivo(nome), QFile::permissions(pasta.arquivo(nome)) | QFileDevice::ExeOwner);
    return pasta.arquivo(nome);
}

}  // namespace

// The command runs and is awaited (0); one that cannot start gives -1.
TEST_F(LoginTest, ExecutaEAguardaWaitsForTheProgramOrReturnsMinusOne)
{
    // The pause before the mark is written is what makes waiting observable: a call that returned
    // at once would find no file.
    script(pasta, QStringLiteral("protetor.sh"), "sleep 0.3; echo fim > " + pasta.arquivo(QStringLiteral("marca")).toLocal8Bit());
    // The relative paths work because the test's folder is the working directory. The second
    // command also needs its quotes respected, so that sh gets "echo dois > marca" as one
    // argument.
    const struct {
        const char* linha;
        int resultado;
        bool marca;
    } casos[] = {{"./protetor.sh", 0, true},
                 {"sh -c \"echo dois > marca\"", 0, true},
                 {"nao_existe_programa_xyz", -1, false},
                 {"", -1, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        // A mark left by the previous case would pass for the work of this one.
        QFile::remove(pasta.arquivo(QStringLiteral("marca")));
        EXPECT_EQ(TFrm_MORVALINE_Unit::ExecutaEAguarda(QString::fromLatin1(c.linha), 1), c.resultado);
        // Awaited: whatever it writes is there when it returns.
        EXPECT_EQ(QFile::exists(pasta.arquivo(QStringLiteral("marca"))), c.marca);
    }
}

// Logout stores the log with its end line, commits, disconnects, runs and
// awaits the screen saver, then reconnects and asks for a login again; the
// new login brings the unit back.
TEST_F(LoginTest, LogoutStoresTheLogRunsTheScreenSaverAndLogsInAgain)
{
    // The variable names the program to run as screen saver. Its short sleep would let a login
    // window opened too early be seen, as the file "protegeu" would not exist yet.
    qputenv("MORVALINE_PROTETOR_DE_TELA",
            script(pasta, QStringLiteral("protetor.sh"), "sleep 0.2; echo fim > " + pasta.arquivo(QStringLiteral("protegeu")).toLocal8Bit())
                .toLocal8Bit());
    principal()->LUNI()->setText(QStringLiteral("01 - ESCOLA UM"));
    // The logged-in state is set by hand, so the first login window to appear is the one that the
    // logout opens.
    sessao().UsuarioLogado = QStringLiteral("CAIXA");
    sessao().LoginAtivo = true;
    GravaLog(QStringLiteral("CAIXA - trabalho"), arquivoDeLog(), principal()->memolog());
    // Set inside the handler and checked after it, since they record how things stood at the
    // moment the login window opened.
    bool pediuLogin = false;
    bool conectadoNoLogin = false;
    bool protegeuAntes = false;
    aoAbrirModal([&](QWidget* janela) {
        pediuLogin = qobject_cast<Tfrm_senha*>(janela) != nullptr;
        conectadoNoLogin = db::ibdb().isOpen();
        protegeuAntes = QFile::exists(pasta.arquivo(QStringLiteral("protegeu")));
        janela->findChild<QLineEdit*>(QStringLiteral("eUni"))->setText(QStringLiteral("1"));
        janela->findChild<QLineEdit*>(QStringLiteral("edsenha"))->setText(QStringLiteral("AB12"));
        static_cast<Tfrm_senha*>(janela)->FBt1Click();
    });
    principal()->Logout();
    // Removed before the first assertion that can leave the test, so the variable does not reach
    // later tests.
    qunsetenv("MORVALINE_PROTETOR_DE_TELA");
    EXPECT_TRUE(pediuLogin);
    EXPECT_TRUE(conectadoNoLogin);
    EXPECT_TRUE(protegeuAntes);
    ASSERT_FALSE(principal()->terminacaoPedida());
    // One row only: the new login starts another period but must not store a row for it yet.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDLOG")), 1);
    const QString historico = valor(QStringLiteral("SELECT LOGHIS FROM XOVDLOG")).toString();
    EXPECT_TRUE(historico.contains(QStringLiteral("CAIXA - trabalho")));
    EXPECT_TRUE(historico.contains(QStringLiteral("CAIXA - FIM DO LOG  - ")));
    EXPECT_EQ(principal()->LUNI()->text(), QStringLiteral("01 - ESCOLA UM"));
    // The session was filled again by the password typed in the handler.
    EXPECT_EQ(sessao().UsuarioLogado, QStringLiteral("CAIXA"));
    // Logged in again: "Logout" enabled, "Login" not.
    QAction* login = principal()->acao(QStringLiteral("Cadastros1"), QStringLiteral("Login"));
    QAction* logout = principal()->acao(QStringLiteral("Cadastros1"), QStringLiteral("Logout"));
    ASSERT_TRUE(login && logout);
    EXPECT_FALSE(login->isEnabled());
    EXPECT_TRUE(logout->isEnabled());
}

// "Login" after a logout whose login window was left with Esc: it
// reconnects, asks again, and a good password logs in.
TEST_F(LoginTest, LoginReconnectsAndAsksForTheUserAgain)
{
    // The window is created first; closing the database and clearing LoginAtivo then imitate the
    // state after an abandoned login, without running a logout.
    principal();
    db::fechaBanco();
    sessao().LoginAtivo = false;
    ASSERT_FALSE(db::ibdb().isOpen());
    bool conectado = false;
    aoAbrirModal([&](QWidget* janela) {
        // The reconnection has to come before the question, because checking the password needs
        // the database.
        conectado = db::ibdb().isOpen();
        janela->findChild<QLineEdit*>(QStringLiteral("eUni"))->setText(QStringLiteral("1"));
        janela->findChild<QLineEdit*>(QStringLiteral("edsenha"))->setText(QStringLiteral("AB12"));
        static_cast<Tfrm_senha*>(janela)->FBt1Click();
    });
    principal()->Login();
    EXPECT_TRUE(conectado);
    ASSERT_FALSE(principal()->terminacaoPedida());
    EXPECT_EQ(sessao().UsuarioLogado, QStringLiteral("CAIXA"));
    EXPECT_EQ(principal()->LUNI()->text(), QStringLiteral("01 - ESCOLA UM"));
    // A login through the menu must switch the menu entries just as the one after a logout does.
    EXPECT_TRUE(principal()->acao(QStringLiteral("Cadastros1"), QStringLiteral("Logout"))->isEnabled());
}

// The screen saver run at logout: a bare name is looked up on the search
// path only, so a program planted in the working directory never runs; a
// name with a folder runs that file.
TEST_F(LoginTest, ProgramsRunAtLogoutAreNeverTakenFromTheWorkingDirectory)
{
    // The script appends with ">>", so the number of lines in "rodou" tells how many times it ran.
    pasta.escreve(QStringLiteral("PROJECT1.SCR"), "#!/bin/sh\necho rodou >> rodou\n");
    QFile::setPermissions(pasta.arquivo(QStringLiteral("PROJECT1.SCR")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QDir(pasta.caminho()).mkdir(QStringLiteral("vazia"));
    // Kept so that the search path can be restored before the checks, whatever their outcome.
    const QByteArray caminhoAntes = qgetenv("PATH");
    // An empty folder as the only entry leaves no place where the bare name could be found. The
    // script itself still runs by path, as /bin/sh is given in full and echo is built into the
    // shell.
    qputenv("PATH", pasta.arquivo(QStringLiteral("vazia")).toUtf8());
    // The file lies in the working directory under exactly this name, yet the call must report -1,
    // the result for a program that cannot be started.
    const int planta = TFrm_MORVALINE_Unit::ExecutaEAguarda(QStringLiteral("PROJECT1.SCR"), 1);
    const int comPasta = TFrm_MORVALINE_Unit::ExecutaEAguarda(QStringLiteral("./PROJECT1.SCR"), 1);
    qputenv("PATH", caminhoAntes);
    EXPECT_EQ(planta, -1);
    EXPECT_EQ(comPasta, 0);
    EXPECT_EQ(pasta.le(QStringLiteral("rodou")), QByteArray("rodou\n"));  // once, by its path
}
