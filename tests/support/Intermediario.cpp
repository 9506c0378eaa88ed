/*
 * Runs a loopback TCP relay in front of the test database server and uses it to make one commit
 * lose its answer. One thread accepts connections and starts a further thread for each, which
 * copies bytes both ways; atomic flags steer them from outside and a mutex guards the list of open
 * sockets. CommitSemResposta installs triggers that park a commit in the database, and its watcher
 * thread arms the relay before letting that commit go. The relay must outlive it, since the
 * watcher keeps a reference.
 */
#include "support/Intermediario.h"

#include "support/OutraEstacao.h"
#include "support/ServidorDeTeste.h"

#include "db/Banco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <future>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int conectaAoServidor(int porta)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(quint16(porta));
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0)
        return s;
    if (s >= 0)
        ::close(s);
    return -1;
}

// send may take just part of the buffer, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a write to a closed peer into a false result instead of a SIGPIPE that would end the test
// process.
bool escreveTudo(int s, const char* dados, ssize_t n)
{
    while (n > 0) {
        const ssize_t escritos = ::send(s, dados, size_t(n), MSG_NOSIGNAL);
        if (escritos <= 0)
            return false;
        dados += escritos;
        n -= escritos;
    }
    return true;
}

}  // namespace

Intermediario::Intermediario()
{
    const QString servidor = servidor::endereco();  // "host/port"
    portaDoServidor_ = servidor.section(QLatin1Char('/'), 1).toInt();
    if (portaDoServidor_ <= 0)
        return;
    escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    // Port 0 lets the system pick a free port, which getsockname reads back below. The acceptor
    // starts last, once the fields it reads are set.
    endereco.sin_port = 0;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0
        || ::listen(escuta_, 8) != 0 || ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
        if (escuta_ >= 0)
            ::close(escuta_);
        escuta_ = -1;
        return;
    }
    porta_ = ntohs(endereco.sin_port);
    aceitador_ = std::thread([this] { aceita(); });
}

Intermediario::~Intermediario()
{
    parar_ = true;
    if (escuta_ >= 0)
        ::shutdown(escuta_, SHUT_RDWR);
    {
        // repassa closes its sockets and takes them off the list under this same lock, so a number
        // found here is still open and not reused. The lock must be released before the joins,
        // because repassa needs it to finish.
        std::lock_guard<std::mutex> trava(mutex_);
        for (int s : descritores_)
            ::shutdown(s, SHUT_RDWR);
    }
    if (aceitador_.joinable())
        aceitador_.join();
    for (std::thread& t : conexoes_)
        t.join();
    if (escuta_ >= 0)
        ::close(escuta_);
}

QString Intermediario::conexao(const QString& arquivo) const
{
    return QStringLiteral("127.0.0.1/%1:").arg(porta_) + arquivo;
}

void Intermediario::aceita()
{
    while (!parar_) {
        pollfd p{escuta_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int cliente = ::accept(escuta_, nullptr, nullptr);
        if (cliente < 0)
            continue;
        const int servidor = recusa_ ? -1 : conectaAoServidor(portaDoServidor_);
        if (servidor < 0) {
            ::close(cliente);
            continue;
        }
        std::lock_guard<std::mutex> trava(mutex_);
        descritores_.push_back(cliente);
        descritores_.push_back(servidor);
        conexoes_.emplace_back([this, cliente, servidor] { repassa(cliente, servidor); });
    }
}

void Intermediario::repassa(int cliente, int servidor)
{
    char dados[65536];
    for (;;) {
        pollfd p[2] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
        if (::poll(p, 2, 100) < 0 || parar_)
            break;
        if (p[0].revents) {
            const ssize_t n = ::recv(cliente, dados, sizeof dados, 0);
            if (n <= 0 || !escreveTudo(servidor, dados, n))
                break;
        }
        if (p[1].revents) {
            const ssize_t n = ::recv(servidor, dados, sizeof dados, 0);
            // The flag is tested after a successful read, so a server that merely closes does not
            // use it up, and exchange lets just one connection take it. The bytes already read are
            // discarded and both sides are shut down.
            if (n <= 0 || derruba_.exchange(false) || !escreveTudo(cliente, dados, n))
                break;
        }
    }
    ::shutdown(cliente, SHUT_RDWR);
    ::shutdown(servidor, SHUT_RDWR);
    std::lock_guard<std::mutex> trava(mutex_);
    ::close(cliente);
    ::close(servidor);
    std::erase(descritores_, cliente);
    std::erase(descritores_, servidor);
}

CommitSemResposta::CommitSemResposta(Intermediario& intermediario, const QString& conexaoDireta, bool recusaDepois,
                                     const QString& tabela)
{
    // The transaction that wrote a title marks itself; its commit bumps the
    // mark and waits on the gate row, which the watcher keeps locked until
    // the relay is armed.
    QSqlQuery q(db::ibdb());
    // A sequence moves outside transaction control, so the watcher sees the mark while the commit
    // is still unfinished. The test for zero holds just the first marked commit; later ones find
    // the mark at 1 and pass.
    for (const QString& sql :
         {QStringLiteral("CREATE TABLE PORTAO_DO_COMMIT (N INTEGER)"), QStringLiteral("INSERT INTO PORTAO_DO_COMMIT (N) VALUES (0)"),
          QStringLiteral("CREATE SEQUENCE MARCA_DO_COMMIT_SEM_RESPOSTA"),
          QStringLiteral("CREATE TRIGGER TITULO_NO_COMMIT_SEM_RESPOSTA FOR %1 AFTER INSERT OR UPDATE AS DECLARE VARIABLE C INTEGER; "
                         "BEGIN C = RDB$SET_CONTEXT('USER_TRANSACTION', 'COMMIT_SEM_RESPOSTA', '1'); END").arg(tabela),
          QStringLiteral("CREATE TRIGGER SEGURA_O_COMMIT_SEM_RESPOSTA ON TRANSACTION COMMIT AS DECLARE VARIABLE N BIGINT; "
                         "BEGIN IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'COMMIT_SEM_RESPOSTA') IS NOT NULL "
                         "AND GEN_ID(MARCA_DO_COMMIT_SEM_RESPOSTA, 0) = 0) THEN BEGIN "
                         "N = GEN_ID(MARCA_DO_COMMIT_SEM_RESPOSTA, 1); UPDATE PORTAO_DO_COMMIT SET N = 1; END END")}) {
        if (!q.exec(sql)) {
            erro_ = q.lastError().text();
            return;
        }
    }
    std::promise<QString> trancado;
    vigia_ = std::thread([this, &intermediario, conexaoDireta, recusaDepois, &trancado] {
        OutraEstacao portao(conexaoDireta);
        if (!portao.comeca() || !portao.executa(QStringLiteral("UPDATE PORTAO_DO_COMMIT SET N = 2"))) {
            trancado.set_value(portao.erro().text());
            return;
        }
        trancado.set_value({});
        while (!parar_) {
            if (portao.valor(QStringLiteral("SELECT GEN_ID(MARCA_DO_COMMIT_SEM_RESPOSTA, 0) FROM RDB$DATABASE")).toInt() > 0) {
                // The drop is armed while the gate row is still locked, so the commit's answer
                // cannot leave the server before it. The gate needs a connection that bypasses the
                // relay, or its own traffic could use up the drop.
                intermediario.derrubaAProximaResposta();
                if (recusaDepois)
                    intermediario.recusaConexoes(true);
                soltou_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        portao.desfaz();
    });
    // Waits until the row is locked or the attempt has failed; returning earlier would let a
    // commit slip through the open gate.
    erro_ = trancado.get_future().get();
    pronto_ = erro_.isEmpty();
}

CommitSemResposta::~CommitSemResposta()
{
    parar_ = true;
    if (vigia_.joinable())
        vigia_.join();
}
