/*
 * Builds the student window for the Generica edition, under its own object name.
 */
#include "masterdata/TFrm_CadAluno_padrao.h"

TFrm_CadAluno_padrao::TFrm_CadAluno_padrao(QWidget* dono) : JanelaDoAluno(masterdata::Edicao::Generica, dono)
{
    setObjectName(QStringLiteral("Frm_CadAluno_padrao"));
}
