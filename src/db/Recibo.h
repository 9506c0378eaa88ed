#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Receipts: a row a unit of work writes with its own work, so that what
// its commit came to can be read back from the database. When the answer
// to a commit is lost with the connection, the program reconnects and reads
// the receipt before telling the user anything. A run that writes a file
// for the bank keeps the file's bytes in its receipt until the file has
// its final name: a crash between the commit and the file's name leaves
// the file to be written at the next start on the same workstation.
namespace db {

class UnidadeDeTrabalho;

enum class Desfecho {
    Gravada,   // the unit's work is stored
    Desfeita,  // nothing of it is stored
    Incerta,   // the commit's answer was lost and the database is still out of reach
};

// A run's file carried by its receipt: where it goes and what it holds.
struct ArquivoDoRecibo {
    QString caminho;
    QByteArray conteudo;
};

// Writes a receipt inside the open unit of work, with the run's file when
// one is given. Its id, or empty with erro (the user's text).
QString gravaRecibo(const ArquivoDoRecibo* arquivo, QString* erro);

// Commits the unit that wrote the receipt. When the commit's answer is
// lost, reconnects and reads the receipt: Gravada or Desfeita as the
// database holds it, Incerta when it still cannot be reached. erro gets
// the user's text when the result is not Gravada.
Desfecho confirmaComRecibo(UnidadeDeTrabalho& trabalho, const QString& recibo, QString* erro);

// Drops the receipt of a finished run (its file has its final name). A
// receipt that cannot be dropped now is dropped at the next start.
void apagaRecibo(const QString& recibo);

// At start: writes the files of this workstation's committed runs that
// never took their final name, and drops the receipts a day old.
// One text per file for the user (written, or why not); none when there
// was nothing to do. A file found under its name with the same bytes is
// left as it is; one with other bytes written after the run is kept, and
// the run's file is written beside it.
QStringList concluiArquivosPendentes();

// This workstation's name in the receipts.
QString estacaoDoRecibo();

}  // namespace db
