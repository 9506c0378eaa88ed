#pragma once
#include "bank/JanelaDeRetorno.h"

// "Processando Baixa Automatica de Titulo": Banco do Brasil return files.
class TFrm_RetornoBancoDoBrasil_Unit : public JanelaDeRetorno {
    Q_OBJECT
public:
    explicit TFrm_RetornoBancoDoBrasil_Unit(QWidget* dono = nullptr);
};
