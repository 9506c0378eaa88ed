#pragma once
#include "billing/GeracaoDeRemessa.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

// A small school of unit "01" for generation runs: series "1S" with five
// students marked for remittance (a plan for parcel 04, a discount with an
// own due day of 31, an accented name with a long address, a transfer and a
// full scholarship) and one student not marked; series "2S" with one. Two
// bank accounts: 1 Itaú (portfolio 109), 2 Bradesco (009), counter 15.
class EscolaDeTeste : public BancoDeTeste {
protected:
    void SetUp() override;
    void criaEscola(const QString& ano);
    // A run of the year's parcel 04, due 10/04, type "P", with file, in
    // the account's layout (edition 9 for the Bradesco account).
    billing::PedidoDeGeracao pedido(int chaveDaConta = 1) const;
    int titulos(const QString& condicao = QStringLiteral("1 = 1"));

    QString ano_ = QStringLiteral("2026");
    GravadorDeMensagens mensagens;
};

// The run of EscolaDeTeste::pedido on the school in the open database, its
// file at caminho (for another process of a test, which has no fixture).
billing::PedidoDeGeracao pedidoDaEscola(const QString& ano, const QString& caminho, int chaveDaConta = 1);
