#pragma once
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A TCP relay between the program and the test server, standing for the
// network: the program connects to it as to the server. On request it
// drops the next answer the server sends and cuts that connection, as a
// network that fails while a commit waits for its answer; and it can
// refuse new connections, as a server out of reach.
class Intermediario {
public:
    // Relays to the server at the port of MORVALINE_SERVIDOR.
    Intermediario();
    ~Intermediario();
    Intermediario(const Intermediario&) = delete;
    Intermediario& operator=(const Intermediario&) = delete;

    bool ativo() const { return escuta_ >= 0; }
    // The connection string of a database file of the server through this relay.
    QString conexao(const QString& arquivo) const;

    // The next bytes the server sends on any connection are dropped and
    // that connection is cut on both sides.
    void derrubaAProximaResposta() { derruba_ = true; }
    // New connections are cut at once (true) or relayed again (false).
    void recusaConexoes(bool recusa) { recusa_ = recusa; }

private:
    void aceita();
    void repassa(int cliente, int servidor);

    int escuta_ = -1;
    int porta_ = 0;
    int portaDoServidor_ = 0;
    std::atomic<bool> derruba_{false};
    std::atomic<bool> recusa_{false};
    std::atomic<bool> parar_{false};
    std::thread aceitador_;
    std::mutex mutex_;
    std::vector<std::thread> conexoes_;
    std::vector<int> descritores_;
};

// The program's next commit of a transaction that wrote XOVDCAR (or the
// table named) loses its answer: a commit trigger of the test holds that commit until the relay is
// told to drop the next answer, then lets it finish, so the database stores
// the work and the program never hears so. The program's connection must go
// through the relay. With recusaDepois, the relay also refuses new
// connections from then on (the database stays out of reach).
class CommitSemResposta {
public:
    CommitSemResposta(Intermediario& intermediario, const QString& conexaoDireta, bool recusaDepois = false,
                      const QString& tabela = QStringLiteral("XOVDCAR"));
    ~CommitSemResposta();
    CommitSemResposta(const CommitSemResposta&) = delete;
    CommitSemResposta& operator=(const CommitSemResposta&) = delete;

    // The triggers are in place and the commit will be held.
    bool pronto() const { return pronto_; }
    // The held commit was released (after the relay was told to drop its answer).
    bool soltou() const { return soltou_; }
    QString erro() const { return erro_; }

private:
    std::thread vigia_;
    std::atomic<bool> pronto_{false};
    std::atomic<bool> soltou_{false};
    std::atomic<bool> parar_{false};
    QString erro_;
};
