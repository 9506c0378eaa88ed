#pragma once
#include "bank/JanelaDeRetornoDoBoleto.h"

class QPushButton;

// "Baixa de Títulos - Automático": settles the open titles of the unit and
// year from a bank return file read by the boleto component.
class TFrm_RETORNO_UNIBANCO_Unit : public JanelaDeRetornoDoBoleto {
    Q_OBJECT
public:
    explicit TFrm_RETORNO_UNIBANCO_Unit(QWidget* dono = nullptr);

    // The run on a chosen file ("Executar Baixa de Títulos" asks for it first).
    void executa(const QString& arquivo);

private:
    QPushButton* btBaixar_;
};
