#include "bank/Registro.h"

#include "app/FormRegistry.h"
#include "bank/TFrm_GERACAO_CARNE_COBREBEM_Unit.h"
#include "bank/TFrm_HEADER_Unit_qb.h"
#include "bank/TFrm_RETORNO_UNIBANCO_Unit.h"
#include "bank/TRel_BaixaArquivoRetornoBancos_Unit.h"

void registraJanelasBank()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_HEADER_Unit_qb"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_HEADER_Unit_qb(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_GERACAO_CARNE_COBREBEM_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_GERACAO_CARNE_COBREBEM_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_RETORNO_UNIBANCO_Unit"), [](QWidget* dono) -> QDialog* { return new TFrm_RETORNO_UNIBANCO_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TRel_BaixaArquivoRetornoBancos_Unit"), [](QWidget* dono) -> QDialog* { return new TRel_BaixaArquivoRetornoBancos_Unit(dono); });
}
