#include "app/Registro.h"

#include "app/FormRegistry.h"
#include "app/TFrm_PARAMETROS_Unit.h"
#include "app/TFrm_SENHA_Unit.h"
#include "app/TFrm_VISUALIZADOR_QRP_Unit.h"

void registraJanelasApp()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_PARAMETROS_Unit"),
                                 [](QWidget* dono) { return new TFrm_PARAMETROS_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_SENHA_Unit"),
                                 [](QWidget* dono) { return new TFrm_SENHA_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_VISUALIZADOR_QRP_Unit"),
                                 [](QWidget* dono) { return new TFrm_VISUALIZADOR_QRP_Unit(dono); });
}
