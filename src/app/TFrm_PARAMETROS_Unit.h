#pragma once
#include "app/JanelaCatalogo.h"

// "Cadastro de Parâmetros": the XOVDPAR rows of every unit, one per unit and
// school year.
class TFrm_PARAMETROS_Unit : public JanelaCatalogo {
    Q_OBJECT
public:
    explicit TFrm_PARAMETROS_Unit(QWidget* dono = nullptr);
};
