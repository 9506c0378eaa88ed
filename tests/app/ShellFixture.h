#pragma once
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <memory>

class TFrm_MORVALINE_Unit;

// A database with the shell's tables, a fresh session and the message
// recorder; helpers add units, users and school years.
class ShellTest : public BancoDeTeste {
protected:
    ShellTest();
    ~ShellTest() override;
    void SetUp() override;
    void TearDown() override;

    void unidade(const QString& numero, const QString& nome, int edicao);
    void usuario(const QString& unidade, const QString& nome, const QString& senhaGuardada, const QString& direitos);
    void anoLetivo(const QString& unidade, const QString& ano);
    // The main window, created (and connected) on first use, not shown.
    TFrm_MORVALINE_Unit* principal();

    std::unique_ptr<GravadorDeMensagens> mensagens;
    std::unique_ptr<TFrm_MORVALINE_Unit> janela;
};
