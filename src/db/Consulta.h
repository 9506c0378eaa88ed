#pragma once
#include "db/LinhaLida.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

// The program's one way to run a statement with bound values: the rows it
// returned, or the error with what kind of failure it was. A failed
// statement is always a failure, never an empty result.
// A LIKE pattern bound as a long text: a pattern built from a text that
// fills its column ("%" + a 50-character name + "%") would not fit a
// parameter typed by the column, and the statement would fail.
#define DB_PADRAO_DE_LIKE "CAST(? AS VARCHAR(400))"

namespace db {

enum class Falha {
    Nenhuma,
    Conflito,     // another workstation changed the same rows (update conflict, lock conflict)
    SemConexao,   // the database cannot be reached (server down, connection lost)
    Outra,        // any other error of the database
};

Falha tipoDaFalha(const QSqlError& erro);

// The statement would have stored a second row with a key already taken
// (a primary or unique key). A save that looked for the row first meets it
// when another workstation stored the same row in the meantime.
bool chaveJaGravada(const QSqlError& erro);

// What the user is told about a failed database operation, in Portuguese:
// what happened and what to do, then the database's own text.
// The rule: DESIGN-NOTES.md, "What a box takes, and the database's own words".
QString mensagemDaFalha(const QSqlError& erro);
// The same for an error kept only as the database's text.
QString mensagemDaFalha(const QString& textoDoBanco);

// What the user is told when the connection fell while a commit waited for
// its answer: whether the work was stored is not known.
QString mensagemDaConfirmacaoIncerta(const QSqlError& erro);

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

// A query of the caller's own (to read its rows, or to run it again with
// other values) that keeps the reason a statement could not be prepared:
// QSqlQuery::exec() after a failed prepare() clears the database's reason
// (the connection lost, a column gone) and fails with none, and a window
// would tell the clerk nothing. Here exec() then fails at once and
// lastError() still holds the reason.
class ConsultaPreparada : public QSqlQuery {
public:
    explicit ConsultaPreparada(const QSqlDatabase& banco) : QSqlQuery(banco) {}
    bool prepare(const QString& sql)
    {
        naoPreparada_ = !QSqlQuery::prepare(sql);
        return !naoPreparada_;
    }
    bool exec() { return !naoPreparada_ && QSqlQuery::exec(); }
    bool exec(const QString& sql)
    {
        naoPreparada_ = false;
        return QSqlQuery::exec(sql);
    }

private:
    bool naoPreparada_ = false;
};

// A statement a run executes again and again inside its unit of work, with
// other values each time (a check for each title it writes): prepared at
// its first run in the unit's transaction and only run after that, where
// executa() would prepare it every time (the server takes longer to
// prepare such a statement than to run it). A new transaction of the unit
// (a commit midway, another unit) prepares it again; outside a unit of work
// every run is executa()'s, or percorre()'s (ConsultaPorLinha.h).
class ComandoDaUnidade {
public:
    explicit ComandoDaUnidade(QString sql);
    ~ComandoDaUnidade();
    ComandoDaUnidade(const ComandoDaUnidade&) = delete;
    ComandoDaUnidade& operator=(const ComandoDaUnidade&) = delete;

    Resultado executa(const QVariantList& valores);
    // The same for a caller that passes on only the user's text of a failure.
    Resultado executa(const QVariantList& valores, QString* erro);
    Resultado percorre(const QVariantList& valores, const std::function<void(const QSqlRecord& colunas)>& colunas,
                       const std::function<void(const LinhaLida& linha)>& linha);

private:
    Resultado roda(const QVariantList& valores, const std::function<void(const QSqlRecord&)>* colunas,
                   const std::function<void(const LinhaLida&)>* linha);
    QString sql_;
    std::unique_ptr<QSqlQuery> preparada_;
    quint64 transacao_ = 0;
};

// The columns of a statement that ran (names, types, whether null may
// come), as the statement's own description gives them. The driver's own
// record() asks the system tables once for every NUMERIC column each time
// it is called: called for every row of a SELECT * over the titles it ran
// a query per amount per row. Empty when the statement is not active.
QSqlRecord colunasDe(const QSqlQuery& q);
// The row the query stands on, in the columns colunasDe() gave.
QSqlRecord linhaDe(const QSqlQuery& q, const QSqlRecord& colunas);

// What the user is told when a read failed: the caption and the text of the
// message the window shows.
struct Falhou {
    QString titulo;
    QString texto;
};

// What a read gave, or why it gave nothing. Read like an optional; the
// logic that reads never shows the failure itself: the window that asked
// shows falha() and shows no report.
template <class T>
class Lido {
public:
    Lido(T valor) : valor_(std::move(valor)), ok_(true) {}
    Lido(Falhou falha) : falha_(std::move(falha)) {}

    explicit operator bool() const { return ok_; }
    bool has_value() const { return ok_; }
    T& operator*() { return valor_; }
    const T& operator*() const { return valor_; }
    T* operator->() { return &valor_; }
    const T* operator->() const { return &valor_; }
    T& value() { return valor_; }
    const T& value() const { return valor_; }
    // Why the read failed (empty when it did not).
    const Falhou& falha() const { return falha_; }

private:
    T valor_{};
    Falhou falha_;
    bool ok_ = false;
};

// Why the first of several reads that failed did (for a result made of
// several reads).
template <class... L>
Falhou primeiraFalha(const L&... lidos)
{
    Falhou falha;
    bool achou = false;
    ((!achou && !lidos ? (falha = lidos.falha(), achou = true) : false), ...);
    return falha;
}

// The failure of a read for the window: its caption, and its own text
// before the database's reason.
Falhou falhaDaLeitura(const Resultado& resultado, const QString& titulo = QStringLiteral("Erro"),
                      const QString& texto = QStringLiteral("Não foi possível consultar o banco de dados."));

// A text as the database compares it: the spaces at its end count for
// nothing (a CHAR column comes back filled with them).
inline QString semEspacosNoFim(QString texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == QLatin1Char(' '))
        --fim;
    texto.truncate(fim);
    return texto;
}

}  // namespace db
