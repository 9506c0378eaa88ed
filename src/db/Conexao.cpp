#include "db/Conexao.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <cerrno>
#include <vector>

namespace db {

namespace {

bool perdida = false;
QElapsedTimer ultimaTentativa;
bool ultimaFalhou = false;

QString usuarioAtual;
QString trabalhoAtual;

// How many units of work are open, the outermost one counted too.
int profundidade = 0;

std::vector<std::function<void()>>& acoesAoFechar()
{
    static std::vector<std::function<void()>> acoes;
    return acoes;
}

}  // namespace

QSqlDatabase conexaoSemReconectar()
{
    if (QSqlDatabase::contains(kConexao))
        return QSqlDatabase::database(kConexao, false);
    auto banco = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), kConexao);
    banco.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    return banco;
}

// The Firebird 3 client spins for ever on fstat when it opens one of the
// files of its lock folder (fb_lock_*, fb12_monitor_*, as the last detach
// of a database does) while errno already holds EINTR: it tests errno, not
// the call's result, and it holds the folder's fb_init lock meanwhile, so
// every program on the machine that opens a database waits as well. A
// signal that interrupted a system call of this thread (the SIGTERM of a
// session shutdown, or a SIGCHLD, while the event loop waited in poll)
// leaves EINTR there. The attach and the detach start from a clean errno.
void semInterrupcaoPendente() { errno = 0; }

QString nomeDaEstacao()
{
    const QString nome = QSysInfo::machineHostName().trimmed();
    return nome.isEmpty() ? QStringLiteral("?") : nome.left(255);
}

void identificaConexao()
{
    QSqlQuery q(conexaoSemReconectar());
    if (q.prepare(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'MORVALINE_ESTACAO', CAST(? AS VARCHAR(255))), "
                                 "RDB$SET_CONTEXT('USER_SESSION', 'MORVALINE_USUARIO', CAST(? AS VARCHAR(255))), "
                                 "RDB$SET_CONTEXT('USER_SESSION', 'MORVALINE_TRABALHO', CAST(? AS VARCHAR(255))) "
                                 "FROM RDB$DATABASE"))) {
        q.addBindValue(nomeDaEstacao());
        q.addBindValue(usuarioAtual.left(255));
        q.addBindValue(trabalhoAtual.left(255));
        // The values are set as the row is read.
        if (q.exec())
            q.next();
    }
}

void defineTrabalhoAtual(const QString& usuario, const QString& trabalho)
{
    usuarioAtual = usuario.trimmed();
    trabalhoAtual = trabalho.trimmed();
    if (conexaoSemReconectar().isOpen())
        identificaConexao();
}

QSqlDatabase ibdb()
{
    // Statements built on the connection directly reconnect here too; while
    // the server stays out of reach (the last try failed) they try at most
    // once a second.
    if (perdida && !unidadeDeTrabalhoAberta() && (!ultimaFalhou || ultimaTentativa.hasExpired(1000)))
        reconecta();
    return conexaoSemReconectar();
}

void marcaConexaoPerdida() { perdida = true; }

void esqueceConexaoPerdida() { perdida = false; }

bool conexaoPerdida() { return perdida; }

bool reconecta(QString* erro)
{
    auto banco = conexaoSemReconectar();
    if (banco.databaseName().isEmpty()) {
        if (erro)
            *erro = QStringLiteral("nenhum banco de dados foi aberto");
        return false;
    }
    // The settings stay on the connection object: close and open again.
    semInterrupcaoPendente();
    antesDeFecharAConexao();
    banco.close();
    ultimaTentativa.start();
    perdida = ultimaFalhou = !banco.open();
    if (perdida && erro)
        *erro = banco.lastError().text();
    if (!perdida)
        identificaConexao();
    return !perdida;
}

bool unidadeDeTrabalhoAberta() { return profundidade > 0; }

namespace {
quint64 transacoesDaUnidade = 0;
}

quint64 transacaoDaUnidadeDeTrabalho() { return transacoesDaUnidade; }

void novaTransacaoDaUnidadeDeTrabalho() { ++transacoesDaUnidade; }

void aoFecharAConexao(std::function<void()> acao) { acoesAoFechar().push_back(std::move(acao)); }

void antesDeFecharAConexao()
{
    for (const auto& acao : acoesAoFechar())
        acao();
}

void entraNaUnidadeDeTrabalho() { ++profundidade; }

void saiDaUnidadeDeTrabalho() { --profundidade; }

}  // namespace db
