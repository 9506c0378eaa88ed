#include "app/Registro.h"

#include "app/FormRegistry.h"
#include "app/ImpressosMatriciais.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/Tfrm_cons_log.h"

void registraJanelasApp()
{
    FormRegistry::registraJanela(QStringLiteral("Tfrm_cons_log"),
                                 [](QWidget* dono) -> QDialog* { return new Tfrm_cons_log(dono); });
    // The menu's direct action: the list of the students who left, for the
    // unit of the caption and the selected school year.
    FormRegistry::registraAcao(QStringLiteral("ImprimeTransferidos"), [] {
        if (TFrm_MORVALINE_Unit* principal = sessao().principal)
            ImprimeTransferidos(principal->unidadeDoCaption(), principal->anoLetivo());
    });
}
