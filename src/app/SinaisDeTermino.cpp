#include "app/SinaisDeTermino.h"

#include <QSocketNotifier>

#include "db/Saida.h"

#ifdef Q_OS_UNIX
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// The pair the handler writes into and the main loop reads from; made once
// for the process.
int g_par[2] = {-1, -1};
// The pipe the handler writes into for the watcher thread, which arms the
// bound on the way out even while the main thread waits on a database that
// does not answer (and so never reads g_par).
int g_vigia[2] = {-1, -1};
std::atomic<bool> g_limitaAoPedido{false};

void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t escrito = ::write(g_par[0], &c, 1);
    [[maybe_unused]] const ssize_t avisado = ::write(g_vigia[1], &c, 1);
}

void vigia()
{
    char c = 0;
    for (;;) {
        const ssize_t lido = ::read(g_vigia[0], &c, 1);
        if (lido < 0 && errno == EINTR)
            continue;
        if (lido != 1)
            return;
        if (g_limitaAoPedido)
            db::limitaASaida(db::kPrazoDaSaida, 1);
    }
}
#endif

}  // namespace

SinaisDeTermino::SinaisDeTermino(QObject* pai) : QObject(pai)
{
#ifdef Q_OS_UNIX
    if (g_par[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_par) != 0)
        g_par[0] = g_par[1] = -1;
    if (g_vigia[0] < 0 && ::pipe(g_vigia) == 0) {
        ::fcntl(g_vigia[1], F_SETFL, ::fcntl(g_vigia[1], F_GETFL) | O_NONBLOCK);
        std::thread(vigia).detach();
    }
    if (g_par[1] >= 0) {
        aviso_ = new QSocketNotifier(g_par[1], QSocketNotifier::Read, this);
        connect(aviso_, &QSocketNotifier::activated, this, &SinaisDeTermino::recebe);
    }
#endif
}

SinaisDeTermino::~SinaisDeTermino() = default;

void SinaisDeTermino::limitaASaidaAoPedido()
{
#ifdef Q_OS_UNIX
    g_limitaAoPedido = true;
#endif
}

bool SinaisDeTermino::instala()
{
#ifdef Q_OS_UNIX
    if (g_par[0] < 0 || g_vigia[1] < 0)
        return false;
    struct sigaction acao = {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &acao, nullptr) == 0 && ::sigaction(SIGINT, &acao, nullptr) == 0;
#else
    return false;
#endif
}

void SinaisDeTermino::recebe()
{
#ifdef Q_OS_UNIX
    char c = 0;
    [[maybe_unused]] const ssize_t lido = ::read(g_par[1], &c, 1);
#endif
    emit terminoPedido();
}
