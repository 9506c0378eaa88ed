#pragma once
#include "bank/JanelaDeConstantes.h"

// "Cadastro HEADER - Banco do Brasil": Banco do Brasil header constants: the header line of the remittance.
class TFrm_HeaderBancoBrasil_Unit : public JanelaDeConstantes {
    Q_OBJECT
public:
    explicit TFrm_HeaderBancoBrasil_Unit(QWidget* dono = nullptr);
};
