#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "db/LinhaLida.h"

#include <functional>
#include <ibase.h>
#include <memory>
#include <optional>
#include <vector>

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

// A reading that takes each row as it is read: `colunas` gets the
// statement's columns before the first row, `linha` each row.
struct LeituraDoComando {
    const std::function<void(const QSqlRecord&)>& colunas;
    const std::function<void(const LinhaLida&)>& linha;
};

// The rows of `sql` (a SELECT) with `valores` bound in order, through
// `banco`'s prepared statement for that text; nothing when the read must
// go through the driver instead (not a plain SELECT, a value or a column
// of a kind the driver reads specially, no Firebird connection, or the
// statement is still reading: a row's reading reads the same text again).
// With `leitura` the rows go to it as they are read and none is kept.
std::optional<LidasDoComando> leComComandoGuardado(const QSqlDatabase& banco, const QString& sql, const QVariantList& valores,
                                                   const LeituraDoComando* leitura = nullptr);

// Drops every prepared statement: before the connection closes, and before
// a statement that changes the database's structure (a prepared statement
// holds the tables it reads).
void esqueceComandosGuardados();

// A statement's description of its columns or values (an XSQLDA of n
// items), freed with it; daBuffers() gives each described item a buffer.
class DescricaoSql {
public:
    explicit DescricaoSql(int n) : memoria_(new char[XSQLDA_LENGTH(qMax(1, n))]())
    {
        da()->version = SQLDA_VERSION1;
        da()->sqln = static_cast<ISC_SHORT>(qMax(1, n));
    }
    XSQLDA* da() { return reinterpret_cast<XSQLDA*>(memoria_.get()); }
    XSQLDA* get() { return da(); }
    XSQLDA* operator->() { return da(); }
    // Gives each described item its buffer and null indicator.
    void daBuffers()
    {
        nulos_.assign(std::size_t(qMax<ISC_SHORT>(1, da()->sqld)), 0);
        dados_.clear();
        for (int i = 0; i < da()->sqld; ++i) {
            XSQLVAR& v = da()->sqlvar[i];
            const std::size_t tamanho = std::size_t(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? sizeof(short) : 0) + 8;
            dados_.emplace_back(tamanho, 0);
            v.sqldata = dados_.back().data();
            v.sqlind = &nulos_[std::size_t(i)];
        }
    }

private:
    std::unique_ptr<char[]> memoria_;
    std::vector<std::vector<char>> dados_;
    std::vector<short> nulos_;
};

// The client library's handle of the program's connection; nothing when it
// is no open Firebird connection.
std::optional<isc_db_handle> alcaDoBanco(const QSqlDatabase& banco);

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
