#include "bank/Registro.h"

#include "app/FormRegistry.h"
#include "bank/TFrm_HEADER_Unit_qb.h"
#include "bank/TFrm_remessa_Unit.h"
#include "bank/TFrm_REMESSA_itau_Unit.h"
#include "bank/TFrm_ContaConvenio_Unit.h"
#include "bank/TFrm_Tipo2_BancoDoBrasil_Unit.h"
#include "bank/TFrm_TraillerBancoDoBrasil_Unit.h"
#include "bank/TFrm_HeaderBancoBrasil_Unit.h"
#include "bank/TFrm_TRAILLER_Unit.h"
#include "bank/TFrm_HEADER_Unit.h"
#include "bank/TFrm_REMESSA_UNIBANCO_Unit.h"
#include "bank/TFrm_RemessaBancoDoBrasil_Unit.h"

void registraJanelasBank()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_HEADER_Unit_qb"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_HEADER_Unit_qb(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_RemessaBancoDoBrasil_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_RemessaBancoDoBrasil_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_REMESSA_UNIBANCO_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_REMESSA_UNIBANCO_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_HEADER_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_HEADER_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_TRAILLER_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_TRAILLER_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_HeaderBancoBrasil_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_HeaderBancoBrasil_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_TraillerBancoDoBrasil_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_TraillerBancoDoBrasil_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_Tipo2_BancoDoBrasil_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_Tipo2_BancoDoBrasil_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_ContaConvenio_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_ContaConvenio_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_REMESSA_itau_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_REMESSA_itau_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_remessa_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_remessa_Unit(dono); });
}
