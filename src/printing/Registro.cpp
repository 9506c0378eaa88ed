/*
 * Ties six window names to small factories, so that a booklet or slip window can be opened by
 * name. No dialog is built here: a lambda creates its window when the registry calls it, with the
 * parent widget it is handed.
 */
#include "printing/Registro.h"

#include "app/FormRegistry.h"
#include "printing/TFrm_emssCarneIndividual_Unit.h"
#include "printing/TREL_CARNE.h"
#include "printing/TREL_CARNE_brix.h"
#include "printing/TREL_emi_CARNE.h"
#include "printing/TREL_emi_CARNE_quelm.h"
#include "printing/TREL_emi_CARNE_vope.h"

// The names registered here keep the leading T, while the windows' own object names drop it:
// "TREL_CARNE" here, "REL_CARNE" there. Each window belongs to its dono through Qt's parent
// ownership.
void registraJanelasPrinting()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_emssCarneIndividual_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_emssCarneIndividual_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TREL_emi_CARNE"),
                                 [](QWidget* dono) -> QDialog* { return new TREL_emi_CARNE(dono); });
    FormRegistry::registraJanela(QStringLiteral("TREL_CARNE_brix"),
                                 [](QWidget* dono) -> QDialog* { return new TREL_CARNE_brix(dono); });
    FormRegistry::registraJanela(QStringLiteral("TREL_emi_CARNE_vope"),
                                 [](QWidget* dono) -> QDialog* { return new TREL_emi_CARNE_vope(dono); });
    FormRegistry::registraJanela(QStringLiteral("TREL_CARNE"),
                                 [](QWidget* dono) -> QDialog* { return new TREL_CARNE(dono); });
    FormRegistry::registraJanela(QStringLiteral("TREL_emi_CARNE_quelm"),
                                 [](QWidget* dono) -> QDialog* { return new TREL_emi_CARNE_quelm(dono); });
}
