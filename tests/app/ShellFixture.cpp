/*
 * Keeps shell tests apart by resetting the shared session both before and after each one, and
 * builds the main window only when principal() is first called.
 */
#include "ShellFixture.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"

// Both are defined here, where the window's type is complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
ShellTest::ShellTest() = default;
ShellTest::~ShellTest() = default;

void ShellTest::SetUp()
{
    BancoDeTeste::SetUp();
    sessao() = Sessao{};
    mensagens = std::make_unique<GravadorDeMensagens>();
}

void ShellTest::TearDown()
{
    // The window goes first, while the recorder, session and database are still there for its
    // destructor.
    janela.reset();
    mensagens.reset();
    sessao() = Sessao{};
    BancoDeTeste::TearDown();
}

void ShellTest::unidade(const QString& numero, const QString& nome, int edicao)
{
    executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI, UNIDESUNI, UNIESCOLA) VALUES (?, ?, ?)"), {numero, nome, edicao});
}

void ShellTest::usuario(const QString& unidade, const QString& nome, const QString& senhaGuardada, const QString& direitos)
{
    executa(QStringLiteral("INSERT INTO XOVDUSU (USUNUMUNI, USUDESUSU, USUSENHA, USUPGMSFINA) VALUES (?, ?, ?, ?)"),
            {unidade, nome, senhaGuardada, direitos});
}

void ShellTest::anoLetivo(const QString& unidade, const QString& ano)
{
    executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET) VALUES (?, ?)"), {unidade, ano});
}

TFrm_MORVALINE_Unit* ShellTest::principal()
{
    if (!janela)
        janela = std::make_unique<TFrm_MORVALINE_Unit>();
    return janela.get();
}
