#include "bank/Registro.h"

#include "app/FormRegistry.h"
#include "bank/TFrm_HEADER_Unit_qb.h"
#include "bank/TFrm_REMESSA_UNIBANCO_Unit.h"
#include "bank/TFrm_RemessaBancoDoBrasil_Unit.h"

void registraJanelasBank()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_HEADER_Unit_qb"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_HEADER_Unit_qb(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_RemessaBancoDoBrasil_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_RemessaBancoDoBrasil_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_REMESSA_UNIBANCO_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_REMESSA_UNIBANCO_Unit(dono); });
}
