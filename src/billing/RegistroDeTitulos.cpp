/*
 * Gives the form registry a name and a factory for the windows that generate a single student's
 * titles and for those that change or delete titles. Each factory captures nothing and returns a
 * new dialog built on the parent it receives, so two calls give two separate windows.
 */
#include "billing/RegistroDeTitulos.h"

#include "app/FormRegistry.h"
#include "billing/TFrm_GeraCarneIndividual_Unit.h"
#include "billing/TFrm_GeraeventoIndividual_Unit.h"
#include "billing/TFrm_TituloAlterar_Unit.h"
#include "billing/TFrm_Titulo_Deletar_Unit.h"

void registraJanelasDeTitulos()
{
    // The lambda states QDialog* as its return type because it would otherwise return a pointer to
    // the concrete window class.
    FormRegistry::registraJanela(QStringLiteral("TFrm_GeraCarneIndividual_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_GeraCarneIndividual_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_GeraeventoIndividual_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_GeraeventoIndividual_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_TituloAlterar_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_TituloAlterar_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_Titulo_Deletar_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_Titulo_Deletar_Unit(dono); });
}
