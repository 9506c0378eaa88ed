/*
 * Creates a database file through the Firebird client's C API, then, for the full setup, opens it
 * as the program's connection and applies the schema.
 */
#include "db/Criacao.h"

#include "db/Banco.h"
#include "db/ComandosGuardados.h"
#include "db/Esquema.h"

#include <QFileInfo>
#include <ibase.h>

namespace db {

namespace {

// Doubles single quotes, so a path with an apostrophe stays one SQL string.
QByteArray literal(const QString& texto)
{
    QString s = texto;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return "'" + s.toUtf8() + "'";
}

}  // namespace

bool criaArquivoDeBanco(const QString& caminho, QString* erro)
{
    if (QFileInfo::exists(caminho)) {
        if (erro)
            *erro = QStringLiteral("O arquivo já existe: ") + caminho;
        return false;
    }
    const QString senha = senhasDoBanco().constFirst();
    const QByteArray sql = "CREATE DATABASE " + literal(caminho) + " USER 'SYSDBA' PASSWORD " + literal(senha)
                           + " PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";
    ISC_STATUS_ARRAY status{};
    isc_db_handle banco = 0;
    isc_tr_handle transacao = 0;
    isc_dsql_execute_immediate(status, &banco, &transacao, 0, sql.constData(), 3, nullptr);
    // A first element of 1 with a nonzero code after it marks an error; a warning alone does not
    // stop the creation.
    if (status[0] == 1 && status[1]) {
        if (erro)
            *erro = textoDoStatus(status);
        return false;
    }
    // The handle from CREATE DATABASE is released here; abreBanco() makes the lasting connection.
    isc_detach_database(status, &banco);
    return true;
}

bool criaBancoComEsquema(const QString& caminho, QString* erro)
{
    if (!criaArquivoDeBanco(caminho, erro))
        return false;
    if (!abreBanco(caminho, erro))
        return false;
    return aplicaEsquema(erro);
}

}  // namespace db
