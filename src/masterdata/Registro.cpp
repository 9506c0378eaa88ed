#include "masterdata/Registro.h"

#include "app/FormRegistry.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "masterdata/TFrm_CadAluno_Unit.h"
#include "masterdata/TFrm_CadAluno_padrao.h"
#include "masterdata/Tcadres_fina.h"

void registraJanelasMasterdata()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_CadAluno_padrao"),
                                 [](QWidget* dono) { return new TFrm_CadAluno_padrao(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_CadAluno_Unit"),
                                 [](QWidget* dono) { return new TFrm_CadAluno_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_CON_ALUNO_Unit"),
                                 [](QWidget* dono) { return new TFrm_CON_ALUNO_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("Tcadres_fina"), [](QWidget* dono) { return new Tcadres_fina(dono); });
}
