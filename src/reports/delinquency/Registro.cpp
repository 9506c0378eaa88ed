/*
 * Ties the class name of each delinquency window to a function that creates it, so that a window
 * can be opened by name through FormRegistry. Nothing is registered until
 * registraJanelasReportsDelinquency runs, so it has to be called before the first of these names
 * is looked up.
 */
#include "reports/delinquency/Registro.h"

#include "app/FormRegistry.h"
#include "reports/delinquency/TREL_AVISO_COB2_UNIT.h"
#include "reports/delinquency/TREL_CARNE_atraso.h"
#include "reports/delinquency/TREL_AVISO_COB_PELUD_UNIT.h"
#include "reports/delinquency/TREL_AVISO_COB_TOVANE_UNIT.h"
#include "reports/delinquency/TREL_AVISO_COB_osko_UNIT.h"
#include "reports/delinquency/TRel_AvisoDeCobranca_Unit.h"
#include "reports/delinquency/TRel_FINA4_Unit.h"
#include "reports/delinquency/TfrmMail.h"
#include "reports/delinquency/TfrmPosSer.h"
#include "reports/delinquency/Tfrm_END_Ina2.h"
#include "reports/delinquency/Tfrm_PagAtrasado_Pelud.h"
#include "reports/delinquency/Trel_fina2_Unit.h"
#include "reports/delinquency/Tfrm_Fone_Ina.h"
#include "reports/delinquency/Tfrm_Fone_belmoro.h"
#include "reports/delinquency/Tfrm_Fone_osko.h"
#include "reports/delinquency/Tfrm_Fone_vope.h"
#include "reports/delinquency/Tfrm_Ina_pelud.h"
#include "reports/delinquency/Tfrm_Ina_qb.h"

namespace {
// Janela must derive from QDialog and be constructible from a QWidget* owner. The lambda captures
// nothing: the class it creates is fixed by the template argument, and a window is built only when
// the lambda is called.
template <typename Janela>
void registra(const char* classe)
{
    FormRegistry::registraJanela(QString::fromLatin1(classe), [](QWidget* dono) -> QDialog* { return new Janela(dono); });
}
}  // namespace

// The class is given twice, as a type and as text, and the compiler doesn't compare the two. A
// misspelt text still builds but registers the window under the wrong name. A new window needs its
// include above and a line here.
void registraJanelasReportsDelinquency()
{
    registra<Tfrm_Fone_Ina>("Tfrm_Fone_Ina");
    registra<Tfrm_Ina_pelud>("Tfrm_Ina_pelud");
    registra<Tfrm_Ina_qb>("Tfrm_Ina_qb");
    registra<Tfrm_Fone_belmoro>("Tfrm_Fone_belmoro");
    registra<Tfrm_Fone_osko>("Tfrm_Fone_osko");
    registra<Tfrm_Fone_vope>("Tfrm_Fone_vope");
    registra<Tfrm_END_Ina2>("Tfrm_END_Ina2");
    registra<Tfrm_PagAtrasado_Pelud>("Tfrm_PagAtrasado_Pelud");
    registra<Trel_fina2_Unit>("Trel_fina2_Unit");
    registra<TfrmPosSer>("TfrmPosSer");
    registra<TfrmMail>("TfrmMail");
    registra<TREL_CARNE_atraso>("TREL_CARNE_atraso");
    registra<TRel_AvisoDeCobranca_Unit>("TRel_AvisoDeCobranca_Unit");
    registra<TREL_AVISO_COB2_UNIT>("TREL_AVISO_COB2_UNIT");
    registra<TREL_AVISO_COB_PELUD_UNIT>("TREL_AVISO_COB_PELUD_UNIT");
    registra<TREL_AVISO_COB_osko_UNIT>("TREL_AVISO_COB_osko_UNIT");
    registra<TREL_AVISO_COB_TOVANE_UNIT>("TREL_AVISO_COB_TOVANE_UNIT");
    registra<TRel_FINA4_Unit>("TRel_FINA4_Unit");
}
