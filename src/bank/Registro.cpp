#include "bank/Registro.h"

#include "app/FormRegistry.h"
#include "bank/TFrm_HEADER_Unit_qb.h"

void registraJanelasBank()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_HEADER_Unit_qb"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_HEADER_Unit_qb(dono); });
}
