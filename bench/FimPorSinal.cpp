#include "FimPorSinal.h"

#include <QByteArray>
#include <QDir>

#include <atomic>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ibase.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace bancada {

namespace {

// The pipe the handler writes the signal into for the thread that ends the
// process: a handler may do little more than write.
int g_aviso[2] = {-1, -1};
QByteArray g_pasta;
std::atomic<bool> g_terminando{false};

void aoSinal(int sinal)
{
    const char numero = char(sinal);
    [[maybe_unused]] const ssize_t escrito = ::write(g_aviso[1], &numero, 1);
}

void terminaQuandoAvisado()
{
    char sinal = 0;
    ssize_t lido = 0;
    do
        lido = ::read(g_aviso[0], &sinal, 1);
    while (lido < 0 && errno == EINTR);
    if (lido != 1)
        return;
    g_terminando = true;
    std::fprintf(stderr, "stopped by signal %d: the benchmark ends here\n", int(sinal));
    std::fflush(stderr);
    std::fflush(stdout);
    // What the main thread says of its statements failing from here on is
    // no failure of the benchmark: it goes nowhere.
    if (const int nada = ::open("/dev/null", O_WRONLY); nada >= 0) {
        ::dup2(nada, STDOUT_FILENO);
        ::dup2(nada, STDERR_FILENO);
    }
    // Every connection ended by the engine itself, its transactions rolled
    // back and its lock files gone, as its own handler would.
    fb_shutdown(3000, fb_shutrsn_signal);
    if (!g_pasta.isEmpty())
        QDir(QString::fromLocal8Bit(g_pasta)).removeRecursively();
    std::_Exit(128 + int(sinal));
}

// The main thread that met the connections ended and returned from main
// waits here for the end above, which gives the process its status.
void esperaOFim()
{
    if (g_terminando)
        for (;;)
            ::pause();
}

}  // namespace

void terminaAoSinal(const QString& pasta)
{
    static std::once_flag vigia;
    std::call_once(vigia, [&] {
        g_pasta = pasta.toLocal8Bit();
        if (::pipe(g_aviso) != 0)
            return;
        ::fcntl(g_aviso[1], F_SETFL, ::fcntl(g_aviso[1], F_GETFL) | O_NONBLOCK);
        std::thread(terminaQuandoAvisado).detach();
        std::atexit(esperaOFim);
    });
    if (g_aviso[1] < 0)
        return;
    struct sigaction acao = {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &acao, nullptr);
    ::sigaction(SIGINT, &acao, nullptr);
}

}  // namespace bancada
