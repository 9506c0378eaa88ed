/*
 * Ties three settlement windows to text keys in the form registry, each with a function that
 * builds the window when it is called.
 */
#include "settlement/Registro.h"

#include "app/FormRegistry.h"
#include "settlement/TFrm_BaixaTituloEventosManual_Unit.h"
#include "settlement/TFrm_BaixaTituloManual_Unit.h"
#include "settlement/TFrm_pagmanu_Unit.h"

void registraJanelasSettlement()
{
    // Nothing is built here; each call makes a new window and hands it the given owner.
    FormRegistry::registraJanela(QStringLiteral("TFrm_BaixaTituloEventosManual_Unit"), [](QWidget* dono) -> QDialog* {
        return new TFrm_BaixaTituloEventosManual_Unit(dono);
    });
    FormRegistry::registraJanela(QStringLiteral("TFrm_BaixaTituloManual_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_BaixaTituloManual_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_pagmanu_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_pagmanu_Unit(dono); });
}
