#include "ShellFixture.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/Tfrm_senha.h"
#include "db/Senhas.h"
#include "support/Janelas.h"
#include "support/MemoriaApertada.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QTest>

namespace {

const QString kDireitos = QStringLiteral("SNS");

}  // namespace

class LoginTest : public ShellTest {
protected:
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
        auto* eUni = filho<QLineEdit>(&login, QStringLiteral("eUni"));
        auto* edsenha = filho<QLineEdit>(&login, QStringLiteral("edsenha"));
        eUni->setText(unidadeDigitada);
        edsenha->setText(senha);
        login.FBt1Click();
    }
};

TEST_F(LoginTest, AttemptsAreCountedAsThePartOfTheLoginWindowSays)
{
    struct Caso {
        const char* unidade;
        const char* senha;
        bool aceito;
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
        sessao() = Sessao{};
        Tfrm_senha login;
        tenta(login, QString::fromUtf8(caso.unidade), QString::fromUtf8(caso.senha));
        EXPECT_EQ(login.confirmado(), caso.aceito);
        EXPECT_EQ(login.tentativas(), caso.contadas);
        EXPECT_EQ(mensagens->ultimo(), QString::fromUtf8(caso.mensagem));
        if (caso.aceito) {
            EXPECT_EQ(sessao().UnidadeAtual, QStringLiteral("01"));
            EXPECT_EQ(sessao().UsuarioLogado, QStringLiteral("CAIXA"));
            EXPECT_EQ(sessao().DireitosUsuario, kDireitos);
            EXPECT_EQ(login.unidade(), QStringLiteral("01"));
        }
    }
}

TEST_F(LoginTest, TwoWrongThenRightSucceeds)
{
    Tfrm_senha login;
    tenta(login, QStringLiteral("01"), QStringLiteral("X"));
    tenta(login, QStringLiteral("01"), QStringLiteral("Y"));
    tenta(login, QStringLiteral("01"), QStringLiteral("AB12"));
    EXPECT_TRUE(login.confirmado());
    EXPECT_EQ(login.tentativas(), 2);
}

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
    usuario(QStringLiteral("01"), QStringLiteral("ANTIGO"), QStringLiteral("VELHA"), kDireitos);
    Tfrm_senha login;
    tenta(login, QStringLiteral("01"), QStringLiteral("VELHA"));
    ASSERT_TRUE(login.confirmado());
    const QString guardada = valor(QStringLiteral("SELECT USUSENHA FROM XOVDUSU WHERE USUDESUSU = 'ANTIGO'")).toString();
    EXPECT_TRUE(db::ehHashDeSenha(guardada));
    EXPECT_TRUE(db::senhaConfere(QStringLiteral("VELHA"), guardada));
}

TEST_F(LoginTest, AClearPasswordWhoseHashCannotBeMadeStaysAsItWasAndTheUserIsTold)
{
    usuario(QStringLiteral("01"), QStringLiteral("ANTIGO"), QStringLiteral("VELHA"), kDireitos);
    Tfrm_senha login;
    {
        MemoriaApertada apertada;
        ASSERT_TRUE(apertada.ativo());
        ASSERT_TRUE(db::hashDeSenha(QStringLiteral("X")).isEmpty());
        tenta(login, QStringLiteral("01"), QStringLiteral("VELHA"));
    }
    EXPECT_TRUE(login.confirmado());
    EXPECT_EQ(valor(QStringLiteral("SELECT USUSENHA FROM XOVDUSU WHERE USUDESUSU = 'ANTIGO'")).toString(),
              QStringLiteral("VELHA"));
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_TRUE(mensagens->ultimo().contains(QStringLiteral("continua guardada como foi digitada")));
}

TEST_F(LoginTest, ThirdWrongPasswordEndsTheProgram)
{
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
    EXPECT_EQ(mensagens->mostradas.last().texto, QStringLiteral("Você não pode acessar o sistema."));
    EXPECT_EQ(mensagens->mostradas.last().titulo, QStringLiteral("Erro de Login"));
}

TEST_F(LoginTest, EscInTheLoginWindowEndsTheProgramSilently)
{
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
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        eUni->clear();
        eUni->setFocus();
        QTest::keyClicks(eUni, QStringLiteral("1"));
        QTest::keyClick(eUni, Qt::Key_Return);
        EXPECT_TRUE(edsenha->hasFocus());
        QTest::keyClicks(edsenha, QStringLiteral("ab12"));  // the box takes upper case
        QTest::keyClick(edsenha, Qt::Key_Return);
    });
    principal()->aoAtivar();
    ASSERT_FALSE(principal()->terminacaoPedida());
    EXPECT_EQ(sessao().UsuarioLogado, QStringLiteral("CAIXA"));
    EXPECT_EQ(principal()->LUNI()->text(), QStringLiteral("01 - ESCOLA UM"));
    EXPECT_EQ(principal()->pUSU()->text(), QStringLiteral("CAIXA"));
    EXPECT_EQ(sessao().TipoEscola, 3);
    EXPECT_TRUE(principal()->menu(QStringLiteral("Peludina1"))->menuAction()->isVisible());
}

TEST_F(LoginTest, UnitWithoutARowLeavesEmptyValuesAndEditionZero)
{
    usuario(QStringLiteral("07"), QStringLiteral("SEM"), db::hashDeSenha(QStringLiteral("Q1")), kDireitos);
    aoAbrirModal([](QWidget* janela) {
        janela->findChild<QLineEdit*>(QStringLiteral("eUni"))->setText(QStringLiteral("7"));
        janela->findChild<QLineEdit*>(QStringLiteral("edsenha"))->setText(QStringLiteral("Q1"));
        static_cast<Tfrm_senha*>(janela)->FBt1Click();
    });
    principal()->aoAtivar();
    EXPECT_EQ(principal()->LUNI()->text(), QStringLiteral(" - "));
    EXPECT_EQ(sessao().UniDataRef, QStringLiteral("30/12/1899"));
    EXPECT_EQ(sessao().TipoEscola, 0);
    EXPECT_EQ(sessao().UnidadeAtual, QStringLiteral("07"));
}

// The screen saver run at logout: a bare name is looked up on the search
// path only, so a program planted in the working directory never runs; a
// name with a folder runs that file.
TEST_F(LoginTest, ProgramsRunAtLogoutAreNeverTakenFromTheWorkingDirectory)
{
    pasta.escreve(QStringLiteral("PROJECT1.SCR"), "#!/bin/sh\necho rodou >> rodou\n");
    QFile::setPermissions(pasta.arquivo(QStringLiteral("PROJECT1.SCR")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QDir(pasta.caminho()).mkdir(QStringLiteral("vazia"));
    const QByteArray caminhoAntes = qgetenv("PATH");
    qputenv("PATH", pasta.arquivo(QStringLiteral("vazia")).toUtf8());
    const int planta = TFrm_MORVALINE_Unit::ExecutaEAguarda(QStringLiteral("PROJECT1.SCR"), 1);
    const int comPasta = TFrm_MORVALINE_Unit::ExecutaEAguarda(QStringLiteral("./PROJECT1.SCR"), 1);
    qputenv("PATH", caminhoAntes);
    EXPECT_EQ(planta, -1);
    EXPECT_EQ(comPasta, 0);
    EXPECT_EQ(pasta.le(QStringLiteral("rodou")), QByteArray("rodou\n"));  // once, by its path
}
