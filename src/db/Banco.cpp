#include "db/Banco.h"

#include "db/Configuracao.h"
#include "db/Consulta.h"
#include "db/Saida.h"
#include "db/Travas.h"
#include "db/UnidadeDeTrabalho.h"
#include "cnab/Linhas.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>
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

// The longest first line of caminho.txt taken as a path.
constexpr qint64 kMaiorCaminho = 4096;

void leEsperaPorTrava()
{
    bool ok = false;
    const int segundos = configuracao(QStringLiteral("ESPERA_POR_TRAVA")).trimmed().toInt(&ok);
    defineEsperaPorTrava(ok && segundos > 0 ? segundos : kEsperaPorTravaPadrao);
}

bool tenta(QSqlDatabase& banco, const QString& senha)
{
    semInterrupcaoPendente();
    antesDeFecharAConexao();
    banco.close();
    banco.setUserName(QStringLiteral("sysdba"));
    banco.setPassword(senha);
    if (!banco.open())
        return false;
    identificaConexao();
    return true;
}

}  // namespace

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
    if (!arquivo.open(QIODevice::ReadOnly)) {
        *motivo = QStringLiteral("caminho.txt: ") + arquivo.errorString();
        return ResultadoConexao::Falhou;
    }
    // Only the first line is read, in a fixed amount of memory whatever the
    // file holds; it is a path in the system's 8-bit encoding.
    cnab::LeitorDeLinhas linhas(arquivo, nullptr, kMaiorCaminho);
    QString primeira;
    const bool temLinha = linhas.proxima(primeira);
    if (!linhas.erro().isEmpty()) {
        *motivo = QStringLiteral("caminho.txt: ") + linhas.erro();
        return ResultadoConexao::Falhou;
    }
    if (temLinha && linhas.tamanho() > kMaiorCaminho) {
        *motivo = QStringLiteral("A primeira linha de caminho.txt tem %1 caracteres; o caminho do banco tem no máximo %2.")
                      .arg(linhas.tamanho())
                      .arg(kMaiorCaminho);
        return ResultadoConexao::Falhou;
    }
    // A lone CR ends the line too, as in files written on old Macs.
    primeira = primeira.section(QLatin1Char('\r'), 0, 0);
    // A NUL or another control character is in no path: the path before it
    // would open some other database.
    for (QChar ch : primeira) {
        if (ch.unicode() < 0x20 && ch != QLatin1Char('\t')) {
            *motivo = QStringLiteral("A primeira linha de caminho.txt tem um caractere de controle (código %1) na posição %2; "
                                     "corrija o arquivo.")
                          .arg(ch.unicode())
                          .arg(primeira.indexOf(ch) + 1);
            return ResultadoConexao::Falhou;
        }
    }
    QString caminho = QString::fromUtf8(primeira.toLatin1()).trimmed();
    if (caminho.startsWith(QChar(0xfeff)))
        caminho = caminho.mid(1).trimmed();
    if (caminho.isEmpty()) {
        *motivo = QStringLiteral("caminho.txt não tem o caminho do banco na primeira linha.");
        return ResultadoConexao::Falhou;
    }

    esqueceConexaoPerdida();
    leEsperaPorTrava();
    auto banco = conexaoSemReconectar();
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
    esqueceConexaoPerdida();
    leEsperaPorTrava();
    auto banco = conexaoSemReconectar();
    semInterrupcaoPendente();
    antesDeFecharAConexao();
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
    esqueceConexaoPerdida();
    if (QSqlDatabase::contains(kConexao)) {
        auto banco = QSqlDatabase::database(kConexao, false);
        if (banco.isOpen()) {
            semInterrupcaoPendente();
            banco.commit();
            semInterrupcaoPendente();
            antesDeFecharAConexao();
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

namespace {
std::atomic<void (*)()> g_ultimoPassoDaSaida{nullptr};
}  // namespace

void defineUltimoPassoDaSaida(void (*passo)()) { g_ultimoPassoDaSaida = passo; }

void limitaASaida(std::chrono::milliseconds prazo, int codigo)
{
    static std::once_flag armado;
    std::call_once(armado, [&] {
        std::thread([prazo, codigo] {
            std::this_thread::sleep_for(prazo);
            if (const auto passo = g_ultimoPassoDaSaida.load())
                passo();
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

bool ConfirmaTransacao(QString* erro)
{
    // Outside a unit of work every statement commits by itself; inside one,
    // the work so far is committed and the unit goes on in a new transaction.
    if (!unidadeDeTrabalhoAberta())
        return true;
    // What the work so far took stays taken, whatever comes of this commit.
    esqueceAcoesAoDesfazer();
    auto banco = conexaoSemReconectar();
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
    const bool novaTransacao = banco.transaction();
    novaTransacaoDaUnidadeDeTrabalho();
    if (!novaTransacao && confirmado) {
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
