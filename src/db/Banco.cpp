#include "db/Banco.h"

#include "db/Configuracao.h"
#include "db/UnidadeDeTrabalho.h"

#include <QFile>
#include <QSqlError>
#include <QStringList>
#include <QTextStream>

namespace db {

namespace {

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

QSqlDatabase ibdb() { return conexao(); }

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
    if (QSqlDatabase::contains(kConexao)) {
        auto banco = QSqlDatabase::database(kConexao, false);
        if (banco.isOpen()) {
            banco.commit();
            banco.close();
        }
    }
}

void ConfirmaTransacao()
{
    // Outside a unit of work every statement commits by itself; inside one,
    // the work so far is committed and the unit goes on in a new transaction.
    if (!unidadeDeTrabalhoAberta())
        return;
    auto banco = ibdb();
    if (banco.commit())
        banco.transaction();
}

}  // namespace db
