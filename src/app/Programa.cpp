#include "app/Programa.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "app/SinaisDeTermino.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/TfrmSplash.h"
#include "app/Tfrmrotinas.h"
#include "db/Banco.h"
#include "db/RegistroDoBanco.h"
#include "db/Saida.h"
#include "platform/ui/EstiloDoPrograma.h"
#include "platform/ui/Mensagens.h"

#include <QApplication>

#include <chrono>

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
    ui::instalaEstiloDoPrograma();
    // The printouts' own faces come after the login (fontes::carregaAvisando).

    // The database's own text of a failure the clerk reads in the program's
    // words goes to the activity log, with the user and the moment.
    db::defineRegistroDoBanco([](const QString& texto) {
        GravaLog(sessao().UsuarioLogado + QStringLiteral(" ") + momentoDoLog() + QStringLiteral(" Banco de dados: ")
                     + QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                 arquivoDeLog(), sessao().PainelDeLog);
    });

    // A session shutdown bounds the way out at once, also while the main
    // thread waits on a database that does not answer.
    SinaisDeTermino::limitaASaidaAoPedido();
    // When the bound runs out (the main thread still waiting on the
    // database), the period of work still gets its end line in the file.
    db::defineUltimoPassoDaSaida(&fechaPeriodoNaSaida);

    auto* splash = new TfrmSplash;
    splash->show();
    splash->repaint();
    app.processEvents();

    int resultado = 0;
    {
        TFrm_MORVALINE_Unit principal;
        // From the moment the program is asked to end, whatever waits on the
        // database (the end of the log, a window's last step, the close) has
        // a bound.
        QObject::connect(&principal, &TFrm_MORVALINE_Unit::terminacaoSolicitada,
                         [] { db::limitaASaida(db::kPrazoDaSaida, 1); });
        if (principal.terminacaoPedida())
            db::limitaASaida(db::kPrazoDaSaida, 1);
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
    db::fechaBancoAoSair(resultado);
    return resultado;
}
