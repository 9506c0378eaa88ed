#pragma once
#include "db/PastasDeArquivos.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// The receipt's row (MORVALINE_RECIBO): written with a unit of work's own
// work, read back when the answer to its commit was lost, dropped once its
// run is done. What the receipts are for: db/Recibo.h.
namespace db {

enum class Desfecho {
    Gravada,   // the unit's work is stored
    Desfeita,  // nothing of it is stored
    Incerta,   // the commit's answer was lost and the database is still out of reach
};

// A run's file carried by its receipt: where it goes, what it holds and
// which kind of bank file it is. `compactado`: the content comes compressed
// already, as qCompress lays it out (the file's writer compresses it as it
// writes, cnab::ArquivoCnab::conteudoCompactado).
struct ArquivoDoRecibo {
    QString caminho;
    QByteArray conteudo;
    TipoDeArquivo tipo = TipoDeArquivo::Remessa;
    bool compactado = false;
};

// Writes a receipt row in the current transaction; its id, or empty with
// erro. (The unit of work writes its own with this.)
QString escreveRecibo(const ArquivoDoRecibo* arquivo, QString* erro);

// The file a receipt's row keeps, from its CONTEUDO and COMPACTADO columns
// (the row keeps it compressed; rows written before that keep it as it
// is); nothing when compressed bytes do not come back whole.
std::optional<QByteArray> arquivoDoRecibo(const QVariant& conteudo, const QVariant& compactado);

// Whether the work of the unit that wrote the receipt is stored, read after
// reconnecting when the connection was lost: Gravada, Desfeita, or Incerta
// while the database cannot be reached. A later try of an operation whose
// commit was uncertain asks this before it does the work again.
Desfecho desfechoDoRecibo(const QString& recibo);

// Drops the receipt of a finished run (its file has its final name). A
// receipt that cannot be dropped now is dropped at the next start.
void apagaRecibo(const QString& recibo);

// This workstation's name in the receipts.
QString estacaoDoRecibo();

}  // namespace db
