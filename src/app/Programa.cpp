#include "app/Programa.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/TfrmSplash.h"
#include "app/Tfrmrotinas.h"
#include "db/Banco.h"

#include <QApplication>

int executaPrograma(QApplication& app)
{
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
