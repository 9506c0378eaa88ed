/*
 * Fills the window registry with the master-data windows, each under its class name as text. An
 * entry pairs that name with a function that builds the window, so nothing is constructed here: a
 * window comes into being when its function is called.
 */
#include "masterdata/Registro.h"

#include "app/FormRegistry.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "masterdata/TFrm_Cadastro_Classe_Unit.h"
#include "masterdata/TFrm_Cadastro_Mens_Unit.h"
#include "masterdata/TFrm_Cadastro_Produtos_Unit.h"
#include "masterdata/TFrm_Cadastro_Unidade_Unit.h"
#include "masterdata/TFrm_CadAluno_Unit.h"
#include "masterdata/TFrm_CadAluno_padrao.h"
#include "masterdata/Tcadres_fina.h"
#include "masterdata/TfrmCadPlanos_Unit.h"
#include "masterdata/Tfrm_val_aluno.h"

// Has to run before a window is requested by one of these names. The lambdas capture nothing and
// hand dono to the constructor, so each call makes a new window with the owner given at that
// moment.
void registraJanelasMasterdata()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_CadAluno_padrao"),
                                 [](QWidget* dono) { return new TFrm_CadAluno_padrao(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_CadAluno_Unit"),
                                 [](QWidget* dono) { return new TFrm_CadAluno_Unit(dono); });
    // abrePesquisaDeAlunos passes this same text to FormRegistry::slot, so a change of the name
    // has to be made in both places.
    FormRegistry::registraJanela(QStringLiteral("TFrm_CON_ALUNO_Unit"),
                                 [](QWidget* dono) { return new TFrm_CON_ALUNO_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("Tcadres_fina"), [](QWidget* dono) { return new Tcadres_fina(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_Cadastro_Classe_Unit"),
                                 [](QWidget* dono) { return new TFrm_Cadastro_Classe_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_Cadastro_Unidade_Unit"),
                                 [](QWidget* dono) { return new TFrm_Cadastro_Unidade_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_Cadastro_Mens_Unit"),
                                 [](QWidget* dono) { return new TFrm_Cadastro_Mens_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_Cadastro_Produtos_Unit"),
                                 [](QWidget* dono) { return new TFrm_Cadastro_Produtos_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TfrmCadPlanos_Unit"),
                                 [](QWidget* dono) { return new TfrmCadPlanos_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("Tfrm_val_aluno"), [](QWidget* dono) { return new Tfrm_val_aluno(dono); });
}
