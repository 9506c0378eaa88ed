/*
 * Fills the form registry with the shell's windows and direct actions, each under a text key.
 * Windows go in as factories through one template, and actions as plain callables, so registering
 * opens nothing.
 */
#include "app/Registro.h"
#include "platform/ui/AvisoDeFalha.h"

#include "app/FormRegistry.h"
#include "app/ImpressosMatriciais.h"
#include "app/Sessao.h"
#include "app/TFrm_AutoMtric_Unit.h"
#include "app/TFrm_COPIARTABELA_Unit.h"
#include "app/TFrm_ImportarDadosDbf_Unit.h"
#include "app/TFrm_PARAMETROS_Unit.h"
#include "app/TFrm_SENHA_Unit.h"
#include "app/TFrm_VISUALIZADOR_QRP_Unit.h"
#include "app/TFrm_PasswordDlg_Unit.h"
#include "app/TFrm_RetirarRegistrosDuplicados_Unit.h"
#include "app/Tfrm_backup.h"
#include "app/Tfrm_cons_log.h"
#include "app/TfrmExportacaoQB.h"
#include "app/UtilitariosDoAno.h"

namespace {

template <typename Janela>
void registra(const char* classe)
{
    // The lambda captures nothing and makes a new Janela at each call, so Janela must derive from
    // QDialog and be constructible from a QWidget*. The caller receives the raw pointer.
    FormRegistry::registraJanela(QString::fromLatin1(classe), [](QWidget* dono) -> QDialog* { return new Janela(dono); });
}

}  // namespace

void registraJanelasApp()
{
    // The key is plain text that the compiler does not check against the template argument; when a
    // class is renamed, both must be looked at.
    registra<TFrm_PasswordDlg_Unit>("TFrm_PasswordDlg_Unit");
    registra<TFrm_ImportarDadosDbf_Unit>("TFrm_ImportarDadosDbf_Unit");
    registra<TFrm_RetirarRegistrosDuplicados_Unit>("TFrm_RetirarRegistrosDuplicados_Unit");
    registra<TFrm_COPIARTABELA_Unit>("TFrm_COPIARTABELA_Unit");
    registra<Tfrm_backup>("Tfrm_backup");
    registra<Tfrm_cons_log>("Tfrm_cons_log");
    registra<TFrm_AutoMtric_Unit>("TFrm_AutoMtric_Unit");
    registra<TfrmExportacaoQB>("TfrmExportacaoQB");
    FormRegistry::registraAcao(QStringLiteral("ZerarDescontos"), N112Click);
    FormRegistry::registraAcao(QStringLiteral("ManutencaoMatriculasConfirmadas"), N114MANUTENOMATRICCONFIRMADAS1Click);
    FormRegistry::registraAcao(QStringLiteral("NovosCampos"), N1111Click);
    // The menu's direct action: the list of the students who left, for the
    // unit of the caption and the selected school year.
    FormRegistry::registraAcao(QStringLiteral("ImprimeTransferidos"), [] {
        // Unit and year are read from the session when the action runs, not at registration, so a
        // later change of either is respected. Only a failure shows a message.
        if (const auto falha = ImprimeTransferidos(sessao().unidadeDaLegenda(), sessao().AnoLetivo))
            ui::erro(*falha);
    });
    registra<TFrm_PARAMETROS_Unit>("TFrm_PARAMETROS_Unit");
    registra<TFrm_SENHA_Unit>("TFrm_SENHA_Unit");
    registra<TFrm_VISUALIZADOR_QRP_Unit>("TFrm_VISUALIZADOR_QRP_Unit");
}
