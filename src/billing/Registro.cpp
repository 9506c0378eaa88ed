/*
 * Pairs each window's class name, as text, with a small factory that builds the dialog under the
 * parent it is given. Registering builds no window: a dialog comes into being when its factory is
 * called. Two groups of windows are left to their own functions, registraJanelasDeTitulos and
 * registraJanelasDasEdicoes, which one call to registraJanelasBilling also runs.
 */
#include "billing/Registro.h"

#include "app/FormRegistry.h"
#include "billing/TFrm_GerarNF_Unit.h"
#include "billing/TFrm_inirem.h"
#include "billing/RegistroDeTitulos.h"
#include "billing/TFrm_recup_carnosso.h"
#include "billing/TfrmBradesco.h"
#include "billing/RegistroDasEdicoes.h"
#include "billing/TfrmGeraCarFam.h"
#include "billing/TfrmGeraCarne_Unit.h"
#include "billing/Tfrm_via2.h"

void registraJanelasBilling()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_inirem"), [](QWidget* dono) -> QDialog* { return new TFrm_inirem(dono); });
    FormRegistry::registraJanela(QStringLiteral("TfrmBradesco"), [](QWidget* dono) -> QDialog* { return new TfrmBradesco(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_recup_carnosso"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_recup_carnosso(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_GerarNF_Unit"),
                                 [](QWidget* dono) -> QDialog* { return new TFrm_GerarNF_Unit(dono); });
    // These two calls are the only link here to the title and edition windows; without them those
    // names would not be registered by this function.
    registraJanelasDeTitulos();
    registraJanelasDasEdicoes();
    FormRegistry::registraJanela(QStringLiteral("TfrmGeraCarne_Unit"), [](QWidget* dono) -> QDialog* { return new TfrmGeraCarne_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TfrmGeraCarFam"), [](QWidget* dono) -> QDialog* { return new TfrmGeraCarFam(dono); });
    FormRegistry::registraJanela(QStringLiteral("Tfrm_via2"), [](QWidget* dono) -> QDialog* { return new Tfrm_via2(dono); });
}
