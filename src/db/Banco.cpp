#include "db/Banco.h"

#include "db/Configuracao.h"
#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QStringList>
#include <QTextStream>

namespace db {

namespace {

bool perdida = false;
QElapsedTimer ultimaTentativa;
bool ultimaFalhou = false;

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
    banco.close();
    banco.setUserName(QStringLiteral("sysdba"));
    banco.setPassword(senha);
    return banco.open();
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
    banco.close();
    ultimaTentativa.start();
    perdida = ultimaFalhou = !banco.open();
    if (perdida && erro)
        *erro = banco.lastError().text();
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
    auto banco = conexao();
    banco.close();
    banco.setDatabaseName(caminho);
    banco.setUserName(QStringLiteral("sysdba"));
    banco.setPassword(senhasDoBanco().constFirst());
    if (banco.open())
        return true;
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
            banco.commit();
            banco.close();
        }
    }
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
