#include "app/Programa.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/TfrmSplash.h"
#include "app/Tfrmrotinas.h"
#include "db/Banco.h"

#include <QApplication>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

int executaPrograma(QApplication& app)
{
#ifdef Q_OS_UNIX
    // Logs, remittances, returns and exports carry families' personal data:
    // nothing the program creates is readable by other users of the machine
    // (files 0640, folders 0750).
    umask(umask(0) | 027);
#endif
    app.setApplicationName(QStringLiteral("MORVALINE"));
    app.setApplicationDisplayName(QStringLiteral("MORVALINE"));
    app.setProperty("hint", QStringLiteral("Sistema Financeiro Escolar"));

    auto* splash = new TfrmSplash;
    splash->show();
    splash->repaint();
    app.processEvents();

    int resultado = 0;
    {
        TFrm_MORVALINE_Unit principal;
        Tfrmrotinas rotinas;
        sessao().frmrotinas = &rotinas;
        if (!principal.terminacaoPedida()) {
            principal.show();
            delete splash;
            splash = nullptr;
            resultado = app.exec();
        }
        delete splash;
    }
    db::fechaBanco();
    return resultado;
}
