/*
 * Registers one booklet generator window per edition through a shared template, so that each entry
 * is just a class and its name.
 */
#include "billing/RegistroDasEdicoes.h"

#include "app/FormRegistry.h"
#include "billing/TFrm_GerarCarneBelmoro_Unit.h"
#include "billing/TFrm_GerarCarneTovaneBB_Unit.h"
#include "billing/TFrm_GerarCarnebrix_Unit.h"
#include "billing/TFrm_GerarCarnepeluditau_Unit.h"
#include "billing/TFrm_GerarCarnequelm_Unit.h"

namespace {

// Janela must derive from QDialog and take the parent widget in its constructor. Nothing ties
// classe to Janela, so the text and the template argument have to be kept alike by hand in each
// call.
template <typename Janela>
void registra(const char* classe)
{
    FormRegistry::registraJanela(QLatin1String(classe), [](QWidget* dono) -> QDialog* { return new Janela(dono); });
}

}  // namespace

void registraJanelasDasEdicoes()
{
    registra<TFrm_GerarCarneTovaneBB_Unit>("TFrm_GerarCarneTovaneBB_Unit");
    registra<TFrm_GerarCarnepeluditau_Unit>("TFrm_GerarCarnepeluditau_Unit");
    registra<TFrm_GerarCarnebrix_Unit>("TFrm_GerarCarnebrix_Unit");
    registra<TFrm_GerarCarnequelm_Unit>("TFrm_GerarCarnequelm_Unit");
    registra<TFrm_GerarCarneBelmoro_Unit>("TFrm_GerarCarneBelmoro_Unit");
}
