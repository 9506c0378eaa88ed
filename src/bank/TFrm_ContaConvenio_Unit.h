#pragma once
#include "bank/JanelaDeConstantes.h"

// "Cadastro de Conta / Convênio": Banco do Brasil agreement: CAPCONVE starts every nosso número.
class TFrm_ContaConvenio_Unit : public JanelaDeConstantes {
    Q_OBJECT
public:
    explicit TFrm_ContaConvenio_Unit(QWidget* dono = nullptr);
};
