#include "settlement/Registro.h"

#include "app/FormRegistry.h"
#include "settlement/TFrm_BaixaTituloEventosManual_Unit.h"

void registraJanelasSettlement()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_BaixaTituloEventosManual_Unit"), [](QWidget* dono) -> QDialog* {
        return new TFrm_BaixaTituloEventosManual_Unit(dono);
    });
}
