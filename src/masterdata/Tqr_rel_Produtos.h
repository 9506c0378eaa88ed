#pragma once
#include "platform/report/Relatorio.h"

// "Relação de Produtos": the products of a unit, one line each, in the
// order of the rows given (name order).
class Tqr_rel_Produtos : public relatorio::Relatorio {
public:
    Tqr_rel_Produtos();

    // The unit's products in name order; false (and a message) when the
    // query failed.
    bool carrega(const QString& unidade);
};
