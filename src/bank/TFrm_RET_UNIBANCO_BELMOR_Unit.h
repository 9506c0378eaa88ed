#pragma once
#include "bank/JanelaDeRetorno.h"

// "Processando Baixa Automatica de Titulo": Unibanco ("Executar") and Banco
// Real ("Executar (REAL)") return files; a file read is renamed to "BK" in
// place of its first two characters.
class TFrm_RET_UNIBANCO_BELMOR_Unit : public JanelaDeRetorno {
    Q_OBJECT
public:
    explicit TFrm_RET_UNIBANCO_BELMOR_Unit(QWidget* dono = nullptr);
};
