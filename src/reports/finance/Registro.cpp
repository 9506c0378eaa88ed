/*
 * Ties the name of each financial report window to a function that builds it, so that FormRegistry
 * can create the window from text. registraJanelasReportsFinance makes one registra call per
 * window, and no window is built at that point.
 */
#include "reports/finance/Registro.h"

#include "app/FormRegistry.h"
#include "reports/finance/TFRM_MapaFina.h"
#include "reports/finance/TREL_VEN2.h"
#include "reports/finance/TFRM_REL_POSPAG.h"
#include "reports/finance/TFRM_Rel_Fechamento_Quelm.h"
#include "reports/finance/TFrm_pospag_Unit.h"
#include "reports/finance/TRel_Vencimento_Quelm.h"
#include "reports/finance/TfrmCarBanco.h"
#include "reports/finance/Tlista_map_fina.h"
#include "reports/finance/Trel_fina_resumo.h"
#include "reports/finance/Trel_fina_resumo_res.h"
#include "reports/finance/TfrmPosPagPer.h"
#include "reports/finance/Tfrm_Pag_belmoro.h"
#include "reports/finance/Tfrm_Pag_Pelud.h"
#include "reports/finance/Tfrm_Pag_PeludM.h"
#include "reports/finance/Tfrm_Pag_quelm.h"
#include "reports/finance/Trel_Integracao_Pelud_unit.h"
#include "reports/finance/TREL_FATU.h"
#include "reports/finance/Tfrm_lis_cheque.h"
#include "reports/finance/Tfrm_Rel_Cont_Pelud.h"
#include "reports/finance/TfrmBaiManual.h"
#include "reports/finance/TrelIntCont_pelud.h"
#include "reports/finance/TrelBxAutomatica.h"
#include "reports/finance/TFrm_pospag_osko.h"

namespace {

// Janela must derive from QDialog and have a constructor that takes a QWidget*; otherwise the
// instantiation does not compile.
template <typename Janela>
void registra(const char* classe)
{
    // The lambda captures nothing, as the window type is fixed by the template argument. Each call
    // of it makes a new window, with dono passed to its constructor.
    FormRegistry::registraJanela(QString::fromLatin1(classe), [](QWidget* dono) -> QDialog* { return new Janela(dono); });
}

}  // namespace

// The class is written twice on each line, and the compiler checks only the template argument: a
// misspelt string still compiles and registers the window under the wrong name. A new window needs
// its header above and a line here.
void registraJanelasReportsFinance()
{
    registra<TFrm_pospag_Unit>("TFrm_pospag_Unit");
    // This class has no header of its own name among the includes; like Tfrm_Pag_qb or
    // Tlista_map_fina2, it comes in through another window's header.
    registra<TFrm_pospag_SV>("TFrm_pospag_SV");
    registra<TfrmPosPagPer>("TfrmPosPagPer");
    registra<TFRM_REL_POSPAG>("TFRM_REL_POSPAG");
    registra<Tfrm_Pag_belmoro>("Tfrm_Pag_belmoro");
    registra<Tfrm_Pag_belmoro2>("Tfrm_Pag_belmoro2");
    registra<Tfrm_Pag_Pelud>("Tfrm_Pag_Pelud");
    registra<Tfrm_Pag_qb>("Tfrm_Pag_qb");
    registra<Tfrm_Pag_PeludM>("Tfrm_Pag_PeludM");
    registra<Tfrm_Pag_quelm>("Tfrm_Pag_quelm");
    registra<Tfrm_Pag_osko>("Tfrm_Pag_osko");
    registra<Tfrm_Pag_osko_2>("Tfrm_Pag_osko_2");
    registra<Trel_Integracao_Pelud_unit>("Trel_Integracao_Pelud_unit");
    registra<Trel_Integracao_belmoro_unit>("Trel_Integracao_belmoro_unit");
    registra<TREL_FATU>("TREL_FATU");
    registra<TREL_FATU_quelm>("TREL_FATU_quelm");
    registra<Tfrm_lis_cheque>("Tfrm_lis_cheque");
    registra<Tfrm_lis_cheque_belmoro>("Tfrm_lis_cheque_belmoro");
    registra<Tfrm_Rel_Cont_Pelud>("Tfrm_Rel_Cont_Pelud");
    registra<TfrmBaiManual>("TfrmBaiManual");
    registra<Tfrm_NossoNum>("Tfrm_NossoNum");
    registra<TrelIntCont_pelud>("TrelIntCont_pelud");
    registra<TrelIntCont_belmoro>("TrelIntCont_belmoro");
    registra<TrelBxAutomatica>("TrelBxAutomatica");
    registra<TFrm_pospag_osko>("TFrm_pospag_osko");
    registra<TRel_Vencimento_Quelm>("TRel_Vencimento_Quelm");
    registra<TfrmCarBanco>("TfrmCarBanco");
    registra<Trel_fina_resumo>("Trel_fina_resumo");
    registra<Trel_fina_resumo_res>("Trel_fina_resumo_res");
    registra<TFRM_MapaFina>("TFRM_MapaFina");
    registra<TFRM_Rel_Fechamento_Quelm>("TFRM_Rel_Fechamento_Quelm");
    registra<TREL_VEN2>("TREL_VEN2");
    registra<Tlista_map_fina>("Tlista_map_fina");
    registra<Tlista_map_fina2>("Tlista_map_fina2");
}
