#include "app/SinaisDeTermino.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// The pair the handler writes into and the main loop reads from; made once
// for the process.
int g_par[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t escrito = ::write(g_par[0], &c, 1);
}
#endif

}  // namespace

SinaisDeTermino::SinaisDeTermino(QObject* pai) : QObject(pai)
{
#ifdef Q_OS_UNIX
    if (g_par[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_par) != 0)
        g_par[0] = g_par[1] = -1;
    if (g_par[1] >= 0) {
        aviso_ = new QSocketNotifier(g_par[1], QSocketNotifier::Read, this);
        connect(aviso_, &QSocketNotifier::activated, this, &SinaisDeTermino::recebe);
    }
#endif
}

SinaisDeTermino::~SinaisDeTermino() = default;

bool SinaisDeTermino::instala()
{
#ifdef Q_OS_UNIX
    if (g_par[0] < 0)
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
