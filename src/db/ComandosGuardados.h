#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <ibase.h>
#include <optional>

// Reads outside a unit of work, through statements prepared once per
// connection. Firebird spends more time preparing a statement of several
// joined tables than running it on a school's rows, and a window or a list
// runs the same few statements over and over. The driver cannot run a
// prepared SELECT twice with a fresh view of the database (its statement
// keeps the transaction it started), so these reads talk to the client
// library themselves: each read in a transaction of its own, started when
// it runs and committed when its rows are read, as the driver's own read
// would be, with the same values and columns the driver gives. The
// program changes the database's structure only in its upgrade, which
// drops the prepared statements first; a SELECT * prepared before another
// workstation's upgrade changed its table keeps the columns it had until
// this connection is opened again (as at the program's next start).
namespace db {

// What a read gave: its rows, or the error as the driver words it.
struct LidasDoComando {
    bool ok = false;
    QList<QSqlRecord> linhas;
    QSqlError erro;
};

// The rows of `sql` (a SELECT) with `valores` bound in order, through
// `banco`'s prepared statement for that text; nothing when the read must
// go through the driver instead (not a plain SELECT, a value or a column
// of a kind the driver reads specially, no Firebird connection).
std::optional<LidasDoComando> leComComandoGuardado(const QSqlDatabase& banco, const QString& sql, const QVariantList& valores);

// Drops every prepared statement: before the connection closes, and before
// a statement that changes the database's structure (a prepared statement
// holds the tables it reads).
void esqueceComandosGuardados();

// The columns of the driver's statement whose handle is `alca` (the
// result's handle()), as the driver's record() gives them, without asking
// the system tables; nothing when it is no Firebird statement.
std::optional<QSqlRecord> colunasDoComando(const QVariant& alca);

// The client library's words for a failed call, its lines joined by " - "
// as the driver joins them.
QString textoDoStatus(const ISC_STATUS* status);

// Whether a statement changes the database's structure.
bool mudaAEstrutura(const QString& sql);

}  // namespace db
