/*
 * Fills the form registry with one factory for each window of the bank library. A factory is a
 * lambda that takes the owner widget and returns a new dialog, stored under the window's class
 * name. Registering builds no window: the constructors run when a factory is called. The table is
 * the one place here that ties a name to a class, so a new window needs both its include above and
 * an entry below.
 */
#include "bank/Registro.h"

#include "app/FormRegistry.h"
#include "bank/TFrm_GERACAO_CARNE_COBREBEM_Unit.h"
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
#include "bank/TFrm_RETORNO_UNIBANCO_Unit.h"
#include "bank/TRel_BaixaArquivoRetornoBancos_Unit.h"
#include "bank/TFrm_Bradesco_Unit.h"
#include "bank/TFrm_RET_UNIBANCO_BELMOR_Unit.h"
#include "bank/TFrm_RetornoBancoDoBrasil_Unit.h"
#include "bank/TFrm_RetornoBancoDoItau_Unit.h"
#include "bank/TfrmBxTitDesc_unit.h"

// The lambdas capture nothing, so they hold no state and stay valid after this function returns.
// Each call of a factory creates a separate dialog.
void registraJanelasBank()
{
    // The declared return type gives the factories one common signature, QDialog* from QWidget*,
    // whichever class they create; without it each lambda would return its own window type.
    FormRegistry::registraJanela(QStringLiteral("TFrm_HEADER_Unit_qb"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_HEADER_Unit_qb(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_RemessaBancoDoBrasil_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_RemessaBancoDoBrasil_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_REMESSA_UNIBANCO_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_REMESSA_UNIBANCO_Unit(dono); });
    // This key differs from the first one registered only by the missing "_qb" ending, and the two
    // open different classes. The compiler checks the class name but not the string, so a rename
    // has to change both.
    FormRegistry::registraJanela(QStringLiteral("TFrm_HEADER_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_HEADER_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_TRAILLER_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_TRAILLER_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_HeaderBancoBrasil_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_HeaderBancoBrasil_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_TraillerBancoDoBrasil_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_TraillerBancoDoBrasil_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_Tipo2_BancoDoBrasil_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_Tipo2_BancoDoBrasil_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_ContaConvenio_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_ContaConvenio_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_REMESSA_itau_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_REMESSA_itau_Unit(dono); });
    // The keys keep the exact spelling and case of the class names, here a lower-case "remessa"
    // beside the upper-case "REMESSA" of other entries.
    FormRegistry::registraJanela(QStringLiteral("TFrm_remessa_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_remessa_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_GERACAO_CARNE_COBREBEM_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_GERACAO_CARNE_COBREBEM_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_RETORNO_UNIBANCO_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_RETORNO_UNIBANCO_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TRel_BaixaArquivoRetornoBancos_Unit"), [](QWidget* dono) -> QDialog* { return new TRel_BaixaArquivoRetornoBancos_Unit(dono); });
    // The prefix of this class is "Tfrm", not "TFrm", and the key follows it.
    FormRegistry::registraJanela(QStringLiteral("TfrmBxTitDesc_unit"),
                                 [](QWidget* dono) -> QDialog* { return new TfrmBxTitDesc_unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_RetornoBancoDoItau_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_RetornoBancoDoItau_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_RetornoBancoDoBrasil_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_RetornoBancoDoBrasil_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_RET_UNIBANCO_BELMOR_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_RET_UNIBANCO_BELMOR_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_Bradesco_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_Bradesco_Unit(dono); });
}
