/*
 * Ties the class name of each events window to a factory that builds it, so a caller holding just
 * the name can open the window once registraJanelasEvents has run.
 */
#include "events/Registro.h"

#include "app/FormRegistry.h"
#include "events/TFRM_Dividas.h"
#include "events/TFRM_ReciboDividas.h"
#include "events/TFRM_RelDividas.h"
#include "events/TFRM_RelEventos.h"
#include "events/Tfrm_Pag_Mat_Pelud.h"
#include "events/Tfrm_RelPgtoDiv.h"
#include "events/Tfrm_ResumoDiv.h"
#include "events/TFrm_EVENTOS_2.h"
#include "events/TFrm_EntraEvento3_Unit.h"
#include "events/Tfim_gerar_eve.h"
#include "events/Tfrm_ger_cancel.h"
#include "events/TfrmLimpaCAR.h"

namespace {

// Janela must derive from QDialog and have a constructor taking the owner widget. The text in
// classe is the lookup key and is not checked against the type, so a mistyped name still compiles.
template <typename Janela>
void registra(const char* classe)
{
    // No window is built here: the lambda runs new when the registry calls it.
    FormRegistry::registraJanela(QString::fromLatin1(classe), [](QWidget* dono) -> QDialog* { return new Janela(dono); });
}

}  // namespace

void registraJanelasEvents()
{
    registra<TFrm_EVENTOS_2>("TFrm_EVENTOS_2");
    registra<TFrm_EVENTOS_Unit>("TFrm_EVENTOS_Unit");
    registra<TFrm_EntraEvento3_Unit>("TFrm_EntraEvento3_Unit");
    registra<Tfrm_ger_cancel>("Tfrm_ger_cancel");
    registra<TfrmLimpaCAR>("TfrmLimpaCAR");
    registra<TFRM_Dividas>("TFRM_Dividas");
    registra<Tfim_gerar_eve>("Tfim_gerar_eve");
    registra<TFRM_RelDividas>("TFRM_RelDividas");
    registra<TFRM_ReciboDividas>("TFRM_ReciboDividas");
    registra<Tfrm_RelPgtoDiv>("Tfrm_RelPgtoDiv");
    registra<Tfrm_InadimDiv>("Tfrm_InadimDiv");
    registra<Tfrm_ResumoDiv>("Tfrm_ResumoDiv");
    registra<Tfrm_Pag_Mat_Pelud>("Tfrm_Pag_Mat_Pelud");
    registra<TFRM_RelEventos>("TFRM_RelEventos");
}
