#include "printing/Registro.h"

#include "app/FormRegistry.h"
#include "printing/TFrm_emssCarneIndividual_Unit.h"

void registraJanelasPrinting()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_emssCarneIndividual_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_emssCarneIndividual_Unit(dono); });
}
