#pragma once
#include "bank/JanelaDeRetorno.h"

// "Processando Baixa Automatica de Titulo (Bradesco)": Bradesco return files.
class TFrm_Bradesco_Unit : public JanelaDeRetorno {
    Q_OBJECT
public:
    explicit TFrm_Bradesco_Unit(QWidget* dono = nullptr);
};
