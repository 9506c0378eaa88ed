#pragma once
#include "bank/JanelaDeConstantes.h"

// "Cadastro TRAILLER - Banco do Brasil": Banco do Brasil trailer: the trailer of the last remittance.
class TFrm_TraillerBancoDoBrasil_Unit : public JanelaDeConstantes {
    Q_OBJECT
public:
    explicit TFrm_TraillerBancoDoBrasil_Unit(QWidget* dono = nullptr);
};
