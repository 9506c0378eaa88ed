#pragma once
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"

#include <optional>

// A test on the school as its clerks make it (escola_das_janelas: two units
// sharing codes, full-width texts, fees over 1.000,00).
class NaEscolaDasJanelas : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (IsSkipped())
            return;
        QString erro;
        escola = escola_das_janelas::criaEscola(&erro);
        ASSERT_TRUE(escola) << erro.toStdString();
    }

    GravadorDeMensagens mensagens;
    std::optional<escola_das_janelas::Escola> escola;
};
