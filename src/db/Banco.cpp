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
