#pragma once
#include "app/Sessao.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"

#include <gtest/gtest.h>
#include <optional>

// A test on the school the windows make (EscolaDasJanelas.h), with the
// messages recorded; the session is cleared after each test.
class NaEscolaDasJanelas : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        QString erro;
        escola = escola_das_janelas::criaEscola(&erro);
        ASSERT_TRUE(escola) << erro.toStdString();
    }
    void TearDown() override
    {
        sessao() = Sessao{};
        BancoDeTeste::TearDown();
    }

    GravadorDeMensagens mensagens;
    std::optional<escola_das_janelas::Escola> escola;
};
