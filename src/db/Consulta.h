#pragma once
#include <QList>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// The program's one way to run a statement with bound values: the rows it
// returned, or the error with what kind of failure it was. A failed
// statement is always a failure, never an empty result.
namespace db {

enum class Falha {
    Nenhuma,
    Conflito,     // another workstation changed the same rows (update conflict, lock conflict)
    SemConexao,   // the database cannot be reached (server down, connection lost)
    Outra,        // any other error of the database
};

Falha tipoDaFalha(const QSqlError& erro);

// What the user is told about a failed database operation, in Portuguese:
// what happened and what to do, then the database's own text.
QString mensagemDaFalha(const QSqlError& erro);
// The same for an error kept only as the database's text.
QString mensagemDaFalha(const QString& textoDoBanco);

// The text telling that a row changed since it was read: another
// workstation got there first. `oQue` names the row ("O título da parcela 03").
QString alteradoPorOutraEstacao(const QString& oQue);

struct Resultado {
    bool ok = false;
    QList<QSqlRecord> linhas;  // the rows of a SELECT
    int afetadas = -1;         // rows changed by an UPDATE, DELETE or INSERT
    QSqlError erro;
    Falha falha = Falha::Nenhuma;

    explicit operator bool() const { return ok; }
    // The user's text for the failure (empty when ok).
    QString mensagem() const { return ok ? QString() : mensagemDaFalha(erro); }
    // First column of the first row; invalid when there is none.
    QVariant valor() const { return linhas.isEmpty() ? QVariant() : linhas.first().value(0); }
    // The rows, read like an optional that also keeps why it is empty.
    bool has_value() const { return ok; }
    QList<QSqlRecord>& operator*() { return linhas; }
    const QList<QSqlRecord>& operator*() const { return linhas; }
    QList<QSqlRecord>* operator->() { return &linhas; }
    const QList<QSqlRecord>* operator->() const { return &linhas; }
    QList<QSqlRecord> value_or(const QList<QSqlRecord>& outras) const { return ok ? linhas : outras; }

    // A result built from rows the caller already has.
    static Resultado comLinhas(QList<QSqlRecord> linhas);
};

// Runs one statement on the program's connection with the values bound in
// order. Outside a unit of work a statement that finds the connection lost
// reconnects once and runs again; inside one the unit has failed and the
// next unit of work reconnects.
Resultado executa(const QString& sql, const QVariantList& valores = {});
// The same for a caller that passes on only the user's text of a failure:
// erro (when given) gets mensagem() when the statement failed.
Resultado executa(const QString& sql, const QVariantList& valores, QString* erro);

}  // namespace db
