#pragma once
#include "bank/JanelaDeConstantes.h"

// "Cadastro de Tipo - 2 - Banco do Brasil": Banco do Brasil type-2 record: the instruction lines of every slip.
class TFrm_Tipo2_BancoDoBrasil_Unit : public JanelaDeConstantes {
    Q_OBJECT
public:
    explicit TFrm_Tipo2_BancoDoBrasil_Unit(QWidget* dono = nullptr);
};
