#include "db/Banco.h"

#include "db/Configuracao.h"
#include "db/Consulta.h"
#include "db/LinhaDoRecibo.h"
#include "db/Saida.h"
#include "db/Travas.h"
#include "db/UnidadeDeTrabalho.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>

#include <cerrno>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <ibase.h>
#include <vector>

namespace db {

namespace {

bool perdida = false;
QElapsedTimer ultimaTentativa;
bool ultimaFalhou = false;

constexpr int kEsperaPorTravaPadrao = 10;
int espera = kEsperaPorTravaPadrao;

QString usuarioAtual;
QString trabalhoAtual;

QSqlDatabase conexao();

// The Firebird 3 client spins for ever on fstat when it opens one of the
// files of its lock folder (fb_lock_*, fb12_monitor_*, as the last detach
// of a database does) while errno already holds EINTR: it tests errno, not
// the call's result, and it holds the folder's fb_init lock meanwhile, so
// every program on the machine that opens a database waits as well. A
// signal that interrupted a system call of this thread (the SIGTERM of a
// session shutdown, or a SIGCHLD, while the event loop waited in poll)
// leaves EINTR there. The attach and the detach start from a clean errno.
void semInterrupcaoPendente() { errno = 0; }

// The connection says which workstation it is and what it is doing, where
// another workstation's connection can read it (the monitoring tables).
void identificaConexao()
{
    QSqlQuery q(conexao());
    if (q.prepare(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'MORVALINE_ESTACAO', CAST(? AS VARCHAR(255))), "
                                 "RDB$SET_CONTEXT('USER_SESSION', 'MORVALINE_USUARIO', CAST(? AS VARCHAR(255))), "
                                 "RDB$SET_CONTEXT('USER_SESSION', 'MORVALINE_TRABALHO', CAST(? AS VARCHAR(255))) "
                                 "FROM RDB$DATABASE"))) {
        q.addBindValue(estacaoDoRecibo());
        q.addBindValue(usuarioAtual.left(255));
        q.addBindValue(trabalhoAtual.left(255));
        // The values are set as the row is read.
        if (q.exec())
            q.next();
    }
}

void leEsperaPorTrava()
{
    bool ok = false;
    const int segundos = configuracao(QStringLiteral("ESPERA_POR_TRAVA")).trimmed().toInt(&ok);
    espera = ok && segundos > 0 ? segundos : kEsperaPorTravaPadrao;
}

QSqlDatabase conexao()
{
    if (QSqlDatabase::contains(kConexao))
        return QSqlDatabase::database(kConexao, false);
    auto banco = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), kConexao);
    banco.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    return banco;
}

bool tenta(QSqlDatabase& banco, const QString& senha)
{
    semInterrupcaoPendente();
    banco.close();
    banco.setUserName(QStringLiteral("sysdba"));
    banco.setPassword(senha);
    if (!banco.open())
        return false;
    identificaConexao();
    return true;
}

}  // namespace

QSqlDatabase ibdb()
{
    // Statements built on the connection directly reconnect here too; while
    // the server stays out of reach (the last try failed) they try at most
    // once a second.
    if (perdida && !unidadeDeTrabalhoAberta() && (!ultimaFalhou || ultimaTentativa.hasExpired(1000)))
        reconecta();
    return conexao();
}

void marcaConexaoPerdida() { perdida = true; }

bool conexaoPerdida() { return perdida; }

bool reconecta(QString* erro)
{
    auto banco = conexao();
    if (banco.databaseName().isEmpty()) {
        if (erro)
            *erro = QStringLiteral("nenhum banco de dados foi aberto");
        return false;
    }
    // The settings stay on the connection object: close and open again.
    semInterrupcaoPendente();
    banco.close();
    ultimaTentativa.start();
    perdida = ultimaFalhou = !banco.open();
    if (perdida && erro)
        *erro = banco.lastError().text();
    if (!perdida)
        identificaConexao();
    return !perdida;
}

QStringList senhasDoBanco()
{
    // Unset, they are the passwords the school's existing databases and
    // servers were set up with; a new database has its own written beside it
    // by morvaline-db, and a server's are set in each workstation's file.
    return {
        configuracao(QStringLiteral("SENHA_BANCO_1"), QStringLiteral("solveringa7")),
        configuracao(QStringLiteral("SENHA_BANCO_2"), QStringLiteral("plovendix")),
        configuracao(QStringLiteral("SENHA_BANCO_3"), QStringLiteral("kulbro")),
    };
}

ResultadoConexao ConectaBanco(const QString& pasta, QString* motivo)
{
    QString semMotivo;
    if (!motivo)
        motivo = &semMotivo;
    motivo->clear();
    QFile arquivo(pasta + QStringLiteral("/caminho.txt"));
    if (!arquivo.exists())
        return ResultadoConexao::SemCaminho;
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *motivo = QStringLiteral("caminho.txt: ") + arquivo.errorString();
        return ResultadoConexao::Falhou;
    }
    QString caminho = QTextStream(&arquivo).readLine().trimmed();
    if (caminho.isEmpty()) {
        *motivo = QStringLiteral("caminho.txt não tem o caminho do banco na primeira linha.");
        return ResultadoConexao::Falhou;
    }

    perdida = false;
    leEsperaPorTrava();
    auto banco = conexao();
    banco.setDatabaseName(caminho);
    for (const QString& senha : senhasDoBanco()) {
        if (tenta(banco, senha))
            return ResultadoConexao::Conectado;
    }
    *motivo = caminho + QStringLiteral(": ") + banco.lastError().databaseText().trimmed();
    return ResultadoConexao::Falhou;
}

bool abreBanco(const QString& caminho, QString* erro)
{
    perdida = false;
    leEsperaPorTrava();
    auto banco = conexao();
    semInterrupcaoPendente();
    banco.close();
    banco.setDatabaseName(caminho);
    banco.setUserName(QStringLiteral("sysdba"));
    banco.setPassword(senhasDoBanco().constFirst());
    if (banco.open()) {
        identificaConexao();
        return true;
    }
    if (erro)
        *erro = banco.lastError().text();
    return false;
}

void fechaBanco()
{
    perdida = false;
    if (QSqlDatabase::contains(kConexao)) {
        auto banco = QSqlDatabase::database(kConexao, false);
        if (banco.isOpen()) {
            semInterrupcaoPendente();
            banco.commit();
            semInterrupcaoPendente();
            banco.close();
        }
    }
}

void executaComPrazoDeSaida(const std::function<void()>& fecha, std::chrono::milliseconds prazo, int codigo)
{
    executaComPrazoDeSaida(fecha, prazo, codigo, QByteArray());
}

void executaComPrazoDeSaida(const std::function<void()>& fecha, std::chrono::milliseconds prazo, int codigo,
                            const QByteArray& naoGravado)
{
    std::mutex trava;
    std::condition_variable aviso;
    bool terminou = false;
    std::thread vigia([&] {
        std::unique_lock<std::mutex> espera(trava);
        if (aviso.wait_for(espera, prazo, [&] { return terminou; }))
            return;
        if (naoGravado.isEmpty())
            std::fputs("MORVALINE: o banco de dados não foi fechado a tempo; o programa termina sem esperar por ele.\n",
                       stderr);
        else
            std::fputs((naoGravado + "MORVALINE: o programa termina sem esperar pelo banco de dados.\n").constData(), stderr);
        std::fflush(stderr);
        std::_Exit(codigo);
    });
    fecha();
    {
        const std::lock_guard<std::mutex> fim(trava);
        terminou = true;
    }
    aviso.notify_one();
    vigia.join();
}

void limitaASaida(std::chrono::milliseconds prazo, int codigo)
{
    static std::once_flag armado;
    std::call_once(armado, [&] {
        std::thread([prazo, codigo] {
            std::this_thread::sleep_for(prazo);
            std::fprintf(stderr,
                         "MORVALINE: o programa não terminou em %lld s depois do pedido de saída (o banco de dados não "
                         "responde); ele termina sem esperar.\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(prazo).count()));
            std::fflush(stderr);
            std::_Exit(codigo);
        }).detach();
    });
}

void fechaBancoAoSair(int codigo, std::chrono::milliseconds prazo)
{
    executaComPrazoDeSaida([] { fechaBanco(); }, prazo, codigo);
}

int esperaPorTrava() { return espera; }

QByteArray parametrosComEsperaLimitada(std::initializer_list<char> inicio)
{
    const unsigned segundos = static_cast<unsigned>(esperaPorTrava());
    QByteArray p(inicio.begin(), int(inicio.size()));
    for (char c : {char(isc_tpb_wait), char(isc_tpb_lock_timeout), char(4), static_cast<char>(segundos & 0xff),
                   static_cast<char>((segundos >> 8) & 0xff), static_cast<char>((segundos >> 16) & 0xff),
                   static_cast<char>((segundos >> 24) & 0xff)})
        p.append(c);
    return p;
}

void defineTrabalhoAtual(const QString& usuario, const QString& trabalho)
{
    usuarioAtual = usuario.trimmed();
    trabalhoAtual = trabalho.trimmed();
    if (conexao().isOpen())
        identificaConexao();
}

QString quemSeguraATransacao(qint64 transacao)
{
    QSqlQuery q(conexao());
    q.setForwardOnly(true);
    const QString variavel = QStringLiteral("(SELECT FIRST 1 V.MON$VARIABLE_VALUE FROM MON$CONTEXT_VARIABLES V "
                                            "WHERE V.MON$ATTACHMENT_ID = A.MON$ATTACHMENT_ID AND V.MON$VARIABLE_NAME = '%1')");
    if (!q.prepare(QStringLiteral("SELECT ") + variavel.arg(QStringLiteral("MORVALINE_ESTACAO")) + QStringLiteral(", ")
                   + variavel.arg(QStringLiteral("MORVALINE_USUARIO")) + QStringLiteral(", ")
                   + variavel.arg(QStringLiteral("MORVALINE_TRABALHO"))
                   + QStringLiteral(", A.MON$REMOTE_ADDRESS FROM MON$TRANSACTIONS T "
                                    "JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID "
                                    "WHERE T.MON$TRANSACTION_ID = ?")))
        return {};
    q.addBindValue(transacao);
    if (!q.exec() || !q.next())
        return {};
    const QString estacao = q.value(0).toString().trimmed();
    const QString usuario = q.value(1).toString().trimmed();
    const QString trabalho = q.value(2).toString().trimmed();
    const QString endereco = q.value(3).toString().trimmed();
    QString quem = estacao.isEmpty() ? (endereco.isEmpty() ? QStringLiteral("desconhecida") : endereco) : estacao;
    if (!usuario.isEmpty())
        quem += QStringLiteral(" (usuário %1)").arg(usuario);
    quem += trabalho.isEmpty() ? QStringLiteral(", fora de qualquer janela") : QStringLiteral(", em \"%1\"").arg(trabalho);
    return quem;
}

bool ConfirmaTransacao(QString* erro)
{
    // Outside a unit of work every statement commits by itself; inside one,
    // the work so far is committed and the unit goes on in a new transaction.
    if (!unidadeDeTrabalhoAberta())
        return true;
    // What the work so far took stays taken, whatever comes of this commit.
    esqueceAcoesAoDesfazer();
    auto banco = conexao();
    const bool confirmado = banco.commit();
    if (!confirmado) {
        const QString motivo = mensagemDaFalha(banco.lastError());
        if (erro)
            *erro = motivo;
        if (tipoDaFalha(banco.lastError()) == Falha::SemConexao)
            marcaConexaoPerdida();
        banco.rollback();
        falhaNaUnidadeDeTrabalho(motivo);
    }
    if (!banco.transaction() && confirmado) {
        if (erro)
            *erro = banco.lastError().text();
        return false;
    }
    return confirmado;
}

}  // namespace db

// Qt's Firebird driver starts every transaction (a unit of work's, and the
// one of each statement run outside a unit) with the server's default
// parameters, which wait for a locked row without end: a workstation frozen
// in the middle of a run would hold every other one for as long as it
// stays frozen. The driver offers no way to pass other parameters, so the
// program's own isc_start_transaction stands in front of the client
// library's: a start with the default parameters gets the same ones (write,
// concurrency, wait) with the wait bounded by esperaPorTrava(); any start
// that passes its own parameters is passed on as it is.
extern "C" ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS* status, isc_tr_handle* transacao, short quantos,
                                                               ...)
{
    // The layout of one database's entry for isc_start_multiple.
    struct Entrada {
        isc_db_handle* banco;
        int tamanho;
        const char* parametros;
    };
    std::vector<Entrada> entradas(quantos > 0 ? quantos : 0);
    va_list argumentos;
    va_start(argumentos, quantos);
    for (Entrada& e : entradas) {
        e.banco = va_arg(argumentos, isc_db_handle*);
        e.tamanho = va_arg(argumentos, int);
        e.parametros = va_arg(argumentos, const char*);
    }
    va_end(argumentos);
    const QByteArray limitados =
        db::parametrosComEsperaLimitada({isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency});
    for (Entrada& e : entradas) {
        if (e.tamanho == 0) {
            e.tamanho = int(limitados.size());
            e.parametros = limitados.constData();
        }
    }
    return isc_start_multiple(status, transacao, quantos, entradas.data());
}
