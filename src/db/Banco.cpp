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

ResultadoConexao ConectaBanco(const QString& pasta)
{
    QFile arquivo(pasta + QStringLiteral("/caminho.txt"));
    if (!arquivo.exists())
        return ResultadoConexao::SemCaminho;
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return ResultadoConexao::Falhou;
    QString caminho = QTextStream(&arquivo).readLine().trimmed();
    if (caminho.isEmpty())
        return ResultadoConexao::Falhou;

    perdida = false;
    auto banco = conexao();
    banco.setDatabaseName(caminho);
    const QStringList senhas = {
        configuracao(QStringLiteral("SENHA_BANCO_1"), QStringLiteral("solveringa7")),
        configuracao(QStringLiteral("SENHA_BANCO_2"), QStringLiteral("plovendix")),
        configuracao(QStringLiteral("SENHA_BANCO_3"), QStringLiteral("kulbro")),
    };
    for (const QString& senha : senhas) {
        if (tenta(banco, senha))
            return ResultadoConexao::Conectado;
    }
    return ResultadoConexao::Falhou;
}

bool abreBanco(const QString& caminho, QString* erro)
{
    perdida = false;
    auto banco = conexao();
    banco.close();
    banco.setDatabaseName(caminho);
    banco.setUserName(QStringLiteral("sysdba"));
    banco.setPassword(configuracao(QStringLiteral("SENHA_BANCO_1"), QStringLiteral("solveringa7")));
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
