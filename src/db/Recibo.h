#pragma once
#include "db/LinhaDoRecibo.h"
#include "db/PastasDeArquivos.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Receipts: a row a unit of work writes with its own work, so that what
// its commit came to can be read back from the database. When the answer
// to a commit is lost with the connection, the program reconnects and reads
// the receipt before telling the user anything. A run that writes a file
// for the bank keeps the file's bytes (compressed) in its receipt until the
// file has its final name: a crash between the commit and the file's name leaves
// the file to be written at the next start on the same workstation.
namespace db {

class UnidadeDeTrabalho;

// Writes a receipt inside the open unit of work, with the run's file when
// one is given; the unit's commit is then checked by it, and the run drops
// it once its file has its name. Its id, or empty with erro (the user's text).
QString gravaRecibo(const ArquivoDoRecibo* arquivo, QString* erro);

// Commits the unit that wrote the receipt (the unit reads the receipt when
// the commit's answer is lost): Gravada or Desfeita as the database holds
// it, Incerta when it still cannot be reached. erro gets the user's text
// when the result is not Gravada.
Desfecho confirmaComRecibo(UnidadeDeTrabalho& trabalho, const QString& recibo, QString* erro);

// At start: writes the files of this workstation's committed runs that
// never took their final name, drops the receipts a day old, and drops the
// bytes of every workstation's files older than the setting
// DIAS_DOS_ARQUIVOS_PENDENTES (30 by default); ages are counted by the
// database's clock, and a receipt dated ahead of it ages from now. One text per file for the
// user (written, dropped, or why not); none when there was nothing to do.
// A receipt writes its file only in the folder this workstation's settings
// name for the file's kind, under a plain name, and never over a file: a
// file found under its name with the same bytes is taken as written; any
// other path, name or file is refused and told, and the file stays in the
// receipt. Of two starts at once, one writes the file and tells it; the
// other says nothing of it. A start whose settings name another folder (a
// copy of the program working in another folder of the workstation) takes
// nothing: it waits for a start that holds the file, then names the start
// that wrote it, or tells why it did not write it itself.
QStringList concluiArquivosPendentes();

// Why a receipt's file may not be written to caminho (empty when it may):
// caminho must be a plain name right in the folder of the kind (any known
// kind when tipo is empty), and nothing may be there under that name.
QString destinoRecusado(const QString& tipo, const QString& caminho);

// A file of this workstation's stored runs that is still kept in its
// receipt: the start could not write it.
struct ArquivoPendente {
    QString recibo;
    QString tipo;     // the kind's code, as the receipt holds it
    QString caminho;  // where the run meant to write it
    QDateTime gravado;
    QString motivo;   // why it is not there (the user's text)
};

// This workstation's kept files, oldest first; nothing with erro when they
// cannot be read.
std::optional<QList<ArquivoPendente>> arquivosPendentes(QString* erro);

// Writes a kept file where the clerk chose and takes it out of its
// receipt, in one unit of work. destino must be a plain name; an existing
// file there is replaced only when substitui (the clerk confirmed it), and
// never through a link. False with erro (the user's text) when nothing was
// done, or when the file was written but the receipt could not be changed
// (erro says so: it stays listed).
bool gravaArquivoPendenteEm(const QString& recibo, const QString& destino, bool substitui, QString* erro);

// Drops a kept file from its receipt without writing it; false with erro.
bool descartaArquivoPendente(const QString& recibo, QString* erro);

// How many days a file's bytes wait in its receipt (the setting
// DIAS_DOS_ARQUIVOS_PENDENTES, 30 by default).
int diasDosArquivosPendentes();

}  // namespace db
