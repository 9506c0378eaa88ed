#pragma once
#include "support/BancoDeTeste.h"

#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QProcess;

// The server group: tests of several workstations sharing one database through
// a real Firebird server. scripts/test starts the server and names it in
// MORVALINE_SERVIDOR ("localhost/PORT"); without it these tests are skipped
// with a message saying so.
namespace servidor {

// "host/port" of the test server; empty when none was started.
QString endereco();
inline bool disponivel() { return !endereco().isEmpty(); }

// The connection string of a database file of this machine through the server.
QString conexao(const QString& arquivo);

// Opens a further connection of this process under its own name: its own
// attachment and its own transactions, like another workstation's.
// Close it with QSqlDatabase::removeDatabase(nome) once no query uses it.
QSqlDatabase abreConexao(const QString& nome, const QString& arquivo, QString* erro = nullptr);

// Starts this test program again in another process, running only the named
// test (a DISABLED_ test that does one workstation's part), with the extra
// environment. The caller waits for it or kills it.
struct Resultado {
    int codigo = -1;        // exit code; -1 when it did not end by itself
    bool terminou = false;  // ended by itself (not killed, not timed out)
    QByteArray saida;       // stdout and stderr together
};
class OutroProcesso {
public:
    OutroProcesso(const QString& teste, const QProcessEnvironment& ambiente);
    ~OutroProcesso();
    OutroProcesso(const OutroProcesso&) = delete;
    OutroProcesso& operator=(const OutroProcesso&) = delete;

    // Waits until it ends (ms); fills the result.
    Resultado espera(int ms = 120000);
    // Ends it at once, as a crash or a power cut would.
    Resultado mata();
    qint64 pid() const;

private:
    QProcess* processo_;
};

// Marks: another process tells how far it got by bumping a sequence (a
// generator is outside every transaction, so its value is seen at once, even
// from a trigger whose statement then waits on a lock). criaMarca makes one;
// esperaMarca waits (up to ms) until it reaches the value.
void criaMarca(const QString& nome);
bool esperaMarca(const QString& nome, int valor = 1, int ms = 60000);

// A Firebird server of the test's own, started as scripts/test starts the
// shared one (a throwaway configuration and security database, a free local
// port), for a test that stops it under the program (SIGSTOP): the shared
// server of the other tests keeps answering.
class ServidorProprio {
public:
    ServidorProprio();
    ~ServidorProprio();  // lets it go on and ends it
    ServidorProprio(const ServidorProprio&) = delete;
    ServidorProprio& operator=(const ServidorProprio&) = delete;

    bool ativo() const { return processo_ != nullptr; }
    QString erro() const { return erro_; }
    // The connection string of a database file of this machine through it.
    QString conexao(const QString& arquivo) const;
    // Stops the server process where it stands (SIGSTOP): connections stay
    // open and nothing answers; continua() lets it go on (SIGCONT).
    void para();
    void continua();

private:
    QTemporaryDir pasta_;
    int porta_ = 0;
    QProcess* processo_ = nullptr;
    QString erro_;
};

// In the other process: moves to the test's folder and opens the program's
// connection from its "caminho.txt", as a workstation would. False (with the
// reason) when this process was not started by OutroProcesso.
bool abreNoOutroProcesso(QString* erro);

}  // namespace servidor
// A clean database of the test's own, like BancoDeTeste, but opened as the
// program's connection through the test server; "caminho.txt" names it the
// same way, so another process of the test opens the same database. A fixture
// derived from another BancoDeTeste fixture sets noServidor in its constructor
// and returns from its SetUp when IsSkipped().
class BancoNoServidor : public BancoDeTeste {
protected:
    BancoNoServidor() { noServidor = true; }
};

namespace servidor {
// The environment another process of a test needs to open the test's database
// (the test's folder, whose "caminho.txt" names it).
QProcessEnvironment ambienteDoOutroProcesso(const PastaTemporaria& pasta);
}  // namespace servidor

// Skips the test, saying why, when no server was started.
#define MORVALINE_EXIGE_SERVIDOR()                                                                   \
    do {                                                                                             \
        if (!servidor::disponivel())                                                                 \
            GTEST_SKIP() << "no Firebird server: MORVALINE_SERVIDOR is not set (scripts/test sets it)"; \
    } while (0)
