#pragma once
#include <QList>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSqlQuery;

// One statement run for many rows in a few round trips: the rows of a block
// go to the server as one EXECUTE BLOCK, its inputs typed by the columns
// they fill. A block is one statement: when it fails the server undoes it
// whole, and the caller can run its rows one by one to learn which failed.
namespace db {

class Lote {
public:
    struct Entrada {
        QString nome;  // as the statement names it, without the colon (":V" -> "V")
        QString tipo;  // its type: "TYPE OF COLUMN XOVDCAR.CARVALPAG", "INTEGER"
    };
    // `comando` is the statement for one row, its inputs written :NOME; it
    // may be several statements (";" between them), the last the one whose
    // row count is told. `variaveis` are the block's local variables, as
    // "NOME TIPO", which every row's statements share (each row sets them
    // before reading them). `comuns` are inputs every row of a block
    // shares (the unit and year of a run's titles): a block takes them once,
    // before its rows, and the rows' statements read them as :NOME too.
    Lote(QList<Entrada> entradas, QString comando, QStringList variaveis = {}, QList<Entrada> comuns = {});
    ~Lote();
    Lote(const Lote&) = delete;
    Lote& operator=(const Lote&) = delete;

    static constexpr qsizetype kPorBloco = 10;
    int entradasPorLinha() const { return int(entradas_.size()); }
    // Runs one block: `valores` holds the shared inputs' values, then the
    // rows one after another, each with a value per input in order. Per
    // row, whether its statement changed
    // exactly one row; nullopt when the block failed (nothing of it stays),
    // with erro() telling why.
    std::optional<QList<bool>> executa(const QVariantList& valores);
    QSqlError erro() const { return erro_; }

    // Runs `linhas` rows a block at a time: valoresDa(i, valores) appends
    // row i's values; feita(i, umaLinha), when given, hears of each row of
    // a block that ran. A refused block left nothing: its rows then go, in
    // order, to umaAUma(i), which runs that row alone and returns false to
    // stop at the row that failed. false when umaAUma stopped. Small
    // blocks write faster than large ones: the engine takes and gives back
    // the memory of a block's request at every execution, and a block of
    // many rows needs more of it per row. `comuns` are the values of the
    // shared inputs, the same for every block.
    bool executaEmBlocos(qsizetype linhas, const std::function<void(qsizetype, QVariantList&)>& valoresDa,
                         const std::function<void(qsizetype, bool)>& feita, const std::function<bool(qsizetype)>& umaAUma,
                         qsizetype porBloco = kPorBloco, const QVariantList& comuns = {});

    // The rows of the block that runs `linhas` rows: the fewest of 1, 4,
    // kPorBloco, 20 and 40 (then multiples of 40) that hold them.
    static int tamanhoDoBloco(int linhas);

private:
    QSqlQuery* blocoDe(int linhas);
    std::optional<QList<bool>> executaNaUnidade(const QVariantList& valores);

    QList<Entrada> entradas_, comuns_;
    QString comando_;
    QStringList variaveis_;
    std::map<int, std::unique_ptr<QSqlQuery>> blocos_;
    QSqlError erro_;
};

}  // namespace db
