#include "events/Registro.h"

#include "app/FormRegistry.h"
#include "events/TFrm_EVENTOS_2.h"
#include "events/TFrm_EntraEvento3_Unit.h"

void registraJanelasEvents()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_EVENTOS_2"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_EVENTOS_2(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_EVENTOS_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_EVENTOS_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_EntraEvento3_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_EntraEvento3_Unit(dono); });
}
