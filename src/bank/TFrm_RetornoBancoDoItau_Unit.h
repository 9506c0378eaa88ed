#pragma once
#include "bank/JanelaDeRetorno.h"

// "Processando Baixa Automatica de Titulo": Itaú return files.
class TFrm_RetornoBancoDoItau_Unit : public JanelaDeRetorno {
    Q_OBJECT
public:
    explicit TFrm_RetornoBancoDoItau_Unit(QWidget* dono = nullptr);
};
