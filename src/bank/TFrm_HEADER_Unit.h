#pragma once
#include "bank/JanelaDeConstantes.h"

// "Cadastro HEADER": Unibanco and Banco Real header constants, one row per account (AGEN).
class TFrm_HEADER_Unit : public JanelaDeConstantes {
    Q_OBJECT
public:
    explicit TFrm_HEADER_Unit(QWidget* dono = nullptr);
};
