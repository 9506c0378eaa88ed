#include "app/Registro.h"

#include "app/FormRegistry.h"
#include "app/Tfrm_cons_log.h"

void registraJanelasApp()
{
    FormRegistry::registraJanela(QStringLiteral("Tfrm_cons_log"),
                                 [](QWidget* dono) -> QDialog* { return new Tfrm_cons_log(dono); });
}
