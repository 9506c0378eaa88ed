/*
 * Keeps a second, separately named Firebird connection open next to the program's, so a test can
 * hold locks, watch the program's statements or cut its connection. Each operation reports failure
 * by its return value and leaves the detail in erro_, which a later success does not clear.
 * Statements commit one by one unless comeca() opened a transaction, to be closed by confirma() or
 * desfaz().
 */
#include "support/OutraEstacao.h"

#include "db/Configuracao.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QThread>
#include <QSqlQuery>

namespace {
// Numbers the connection names: Qt replaces an existing connection when a name is reused. It is
// atomic because stations may be created in different threads.
QAtomicInt contador;
}

OutraEstacao::OutraEstacao(const QString& caminhoDoBanco)
    : nome_(QStringLiteral("outra-estacao-%1").arg(contador.fetchAndAddRelaxed(1)))
{
    banco_ = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome_);
    banco_.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    banco_.setDatabaseName(caminhoDoBanco);
    banco_.setUserName(QStringLiteral("sysdba"));
    banco_.setPassword(db::configuracao(QStringLiteral("SENHA_BANCO_1"), QStringLiteral("solveringa7")));
    // The object exists even when opening fails, so check aberta() before using it.
    if (!banco_.open())
        erro_ = banco_.lastError();
}

OutraEstacao::~OutraEstacao()
{
    // The order matters: removeDatabase expects no QSqlDatabase handle to the connection to
    // remain, so the member is emptied before the name is removed.
    banco_.close();
    banco_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nome_);
}

bool OutraEstacao::comeca()
{
    if (banco_.transaction())
        return true;
    erro_ = banco_.lastError();
    return false;
}

bool OutraEstacao::confirma()
{
    if (banco_.commit())
        return true;
    erro_ = banco_.lastError();
    return false;
}

bool OutraEstacao::desfaz()
{
    if (banco_.rollback())
        return true;
    erro_ = banco_.lastError();
    return false;
}

QVariant OutraEstacao::valor(const QString& sql)
{
    QSqlQuery q(banco_);
    if (q.exec(sql) && q.next())
        return q.value(0);
    erro_ = q.lastError();
    return {};
}

bool OutraEstacao::executa(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(banco_);
    if (!q.prepare(sql)) {
        erro_ = q.lastError();
        return false;
    }
    // Values bind by position, so their order must follow the question marks in the statement.
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (q.exec())
        return true;
    erro_ = q.lastError();
    return false;
}

bool OutraEstacao::esperaComandoDeOutraConexao(const QString& inicioDoSql, int limiteMs)
{
    QElapsedTimer relogio;
    relogio.start();
    // Firebird freezes what the MON$ tables show for the length of a transaction. Called between
    // comeca() and confirma(), each round would get the first answer again.
    while (!relogio.hasExpired(limiteMs)) {
        QSqlQuery q(banco_);
        // Its own connection is excluded, since this very query is running while it looks. State 1
        // means executing. Only the first 200 characters are compared, and STARTING WITH is
        // case-sensitive, so inicioDoSql must match the text exactly and be no longer than that.
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS S WHERE S.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                 "AND S.MON$STATE = 1 AND CAST(SUBSTRING(S.MON$SQL_TEXT FROM 1 FOR 200) AS VARCHAR(200)) "
                                 "STARTING WITH ?"));
        q.addBindValue(inicioDoSql);
        // A failed query ends the wait at once; it returns false just as a timeout does, but also
        // sets erro_.
        if (!q.exec() || !q.next()) {
            erro_ = q.lastError();
            return false;
        }
        if (q.value(0).toInt() > 0)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// The second DELETE runs only if the first succeeded and takes the idle connections that remain.
// MON$SYSTEM_FLAG = 0 leaves the server's own attachments out of both.
bool OutraEstacao::derrubaAsOutrasConexoes()
{
    // The server ends them one at a time: those running a statement (one
    // that waits for another's lock) go first, so the lock they wait for is
    // not let go while they can still go on.
    return executa(QStringLiteral("DELETE FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                  "AND A.MON$SYSTEM_FLAG = 0 AND EXISTS (SELECT 1 FROM MON$STATEMENTS S "
                                  "WHERE S.MON$ATTACHMENT_ID = A.MON$ATTACHMENT_ID AND S.MON$STATE = 1)"))
           && executa(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                     "AND MON$SYSTEM_FLAG = 0"));
}
