#pragma once
#include "db/PastasDeArquivos.h"

#include <QString>
#include <functional>

namespace cnab { class ArquivoCnab; }
namespace db { class UnidadeDeTrabalho; }

// The end of a run that records titles and writes a file for the bank: the
// file, whole under its temporary name, is written out first, and its bytes
// go with a receipt into the unit of work; then the unit commits; only then
// does the file take its final name, and the receipt is dropped. A failure
// before or at the commit rolls the unit back and drops the file, so a file
// under the final name always lists what the database holds. A crash after
// the commit leaves the receipt, and the next start writes the file from it
// (db::concluiArquivosPendentes). A commit whose answer is lost is settled
// by reading the receipt after reconnecting.
namespace billing {

enum class Confirmacao {
    Confirmada,      // committed; the file (if any) has its final name
    Desfeita,        // nothing kept: the file was not complete or the commit failed
    ArquivoSemNome,  // committed, but the file could not take its final name
    Incerta,         // the commit's answer was lost and the database is still out of reach
};

// arquivo may be null (a run without a file). erro says what failed. tipo
// is the kind of bank file: its receipt may only write it back in that
// kind's folder.
Confirmacao confirmaComArquivo(db::UnidadeDeTrabalho& trabalho, cnab::ArquivoCnab* arquivo, const QString& caminho,
                               QString* erro, db::TipoDeArquivo tipo = db::TipoDeArquivo::Remessa);

// Tests stop a run here, after its commit and before its file takes its
// name, to end the process at that moment as a crash would.
void paradaDepoisDoCommit(std::function<void()> parada);

}  // namespace billing
