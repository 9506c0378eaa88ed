#include "app/Registro.h"

#include "app/FormRegistry.h"
#include "app/TFrm_COPIARTABELA_Unit.h"
#include "app/TFrm_ImportarDadosDbf_Unit.h"
#include "app/TFrm_PasswordDlg_Unit.h"
#include "app/TFrm_RetirarRegistrosDuplicados_Unit.h"
#include "app/Tfrm_backup.h"

void registraJanelasApp()
{
    FormRegistry::registraJanela(QStringLiteral("TFrm_PasswordDlg_Unit"),
                                 [](QWidget* dono) { return new TFrm_PasswordDlg_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_ImportarDadosDbf_Unit"),
                                 [](QWidget* dono) { return new TFrm_ImportarDadosDbf_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_RetirarRegistrosDuplicados_Unit"),
                                 [](QWidget* dono) { return new TFrm_RetirarRegistrosDuplicados_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("TFrm_COPIARTABELA_Unit"),
                                 [](QWidget* dono) { return new TFrm_COPIARTABELA_Unit(dono); });
    FormRegistry::registraJanela(QStringLiteral("Tfrm_backup"), [](QWidget* dono) { return new Tfrm_backup(dono); });
}
