#pragma once
#include "bank/JanelaDeConstantes.h"

// "Cadastro TRAILLER": Unibanco trailer constants, one row per account (AGEN).
class TFrm_TRAILLER_Unit : public JanelaDeConstantes {
    Q_OBJECT
public:
    explicit TFrm_TRAILLER_Unit(QWidget* dono = nullptr);
};
