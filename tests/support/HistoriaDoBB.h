#pragma once
#include <QString>

// The Banco do Brasil return read in the history of the edition whose menu
// reads it ("96 - Retorno Automático" of edition 6): months after the
// month's slips, a file of the bank naming the open titles of the school's
// other bank (their Itaú nosso números, as a file of another bank may
// carry the same digits) and the titles paid at the counter. Read in the
// first unit with students; the titles before and after it are kept with
// the history's returns (RetornoLido, bank "001").
namespace escolas {

struct Historia;

// Writes the file into pasta and reads it; empty, or what failed.
QString leRetornoDoBancoDoBrasil(Historia& h, const QString& ano, int mes, const QString& unidade, const QString& pasta);

}  // namespace escolas
