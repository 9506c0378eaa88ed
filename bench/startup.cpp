// Start-up time: from process start to the login window on screen, in
// milliseconds, with the CPU time the process spent until then. Run in a
// folder whose "caminho.txt" names a database (bench/startup.sh does that on
// the demo database or on a school it is given).
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/Tfrmrotinas.h"
#include "app/TfrmSplash.h"
#include "platform/ui/EstiloDoPrograma.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Milliseconds since this process started (from /proc).
double desdeOInicio()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray linha = stat.readAll();
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    const double inicio = campos.value(19).toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double agora = uptime.readAll().split(' ').value(0).toDouble();
    return (agora - inicio) * 1000.0;
}

// CPU time of this process so far (user and system), in milliseconds.
double cpu()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1000.0 + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1000.0;
}

}  // namespace

int main(int argc, char** argv)
{
    // A benchmark needs no screen: offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::instalaEstiloDoPrograma();
    // The printouts' own faces are not loaded: the program loads them after
    // the login (fontes::carregaAvisando).
    auto* splash = new TfrmSplash;
    splash->show();
    app.processEvents();
    TFrm_MORVALINE_Unit principal;
    Tfrmrotinas rotinas;
    QTimer sonda;
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            std::printf("%.0f ms (CPU %.0f ms)\n", desdeOInicio(), cpu());
            std::fflush(stdout);
            _exit(0);
        }
    });
    sonda.start(1);
    principal.show();
    delete splash;
    return app.exec();
}
