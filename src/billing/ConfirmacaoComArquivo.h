#pragma once
#include <QString>

namespace cnab { class ArquivoCnab; }
namespace db { class UnidadeDeTrabalho; }

// The end of a run that records titles and writes a file for the bank: the
// file, whole under its temporary name, is written out first; then the unit
// of work commits; only then does the file take its final name. A failure
// before or at the commit rolls the unit back and drops the file, so a file
// under the final name always lists what the database holds, and a crash at
// any moment before the rename leaves no file under that name.
namespace billing {

enum class Confirmacao {
    Confirmada,      // committed; the file (if any) has its final name
    Desfeita,        // nothing kept: the file was not complete or the commit failed
    ArquivoSemNome,  // committed, but the file could not take its final name
};

// arquivo may be null (a run without a file). erro says what failed.
Confirmacao confirmaComArquivo(db::UnidadeDeTrabalho& trabalho, cnab::ArquivoCnab* arquivo, const QString& caminho,
                               QString* erro);

}  // namespace billing
