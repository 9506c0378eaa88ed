#pragma once
#include <QString>

// Texts of a dot-matrix job that must stay within a room of their line, so
// that a long value never prints over the column beside it.
namespace matricial {

class Trabalho;

// A condensed text that must end by colunaFinal (a total before the next
// column's total): from its column when it ends there, else moved left to
// end at colunaFinal (not before column 1).
void impCondensadoAte(Trabalho& trabalho, int linha, int coluna, const QString& texto, int colunaFinal,
                      bool negrito = false);

// A text in the room from coluna to colunaFinal (an amount between a date
// and the next column): as it stands when it fits there (from coluna, or
// ending at colunaFinal with aDireita), else condensed and ending at
// colunaFinal, so that an amount in the millions prints whole without
// running over the column beside it.
void impNoEspaco(Trabalho& trabalho, int linha, int coluna, int colunaFinal, const QString& texto, bool aDireita,
                 bool negrito = false);

// A condensed field of a line laid out from left to right: at its column,
// moved left to end by colunaFinal when it is longer than that room (0: never
// moved), but never starting before livre, the first column a blank clear of
// the field before it (an amount in the millions pushes the next fields right
// rather than over one another). Gives the first column a blank clear of it
// (livre unchanged for an empty text).
int impCondensadoNaFila(Trabalho& trabalho, int linha, int coluna, const QString& texto, int colunaFinal, int livre,
                        bool negrito = false);

// The first column clear of a condensed text printed from that column.
int colunaAposCondensado(const Trabalho& trabalho, int coluna, const QString& texto);

// A condensed text in the room from coluna to colunaFinal (a name before the
// next column): on its line when it fits there, else its words flowed over
// that line and the next ones (linhasDoTexto). Returns the lines it took.
int impCondensadoEmLinhas(Trabalho& trabalho, int linha, int coluna, int colunaFinal, const QString& texto,
                          bool negrito = false);

// A text of any length from its column up to colunaFinal (a payer's name on
// a slip, typed up to 200 characters): as it stands when it fits there, else
// condensed, and flowed over the next lines when even condensed it does not
// (impCondensadoEmLinhas). Never left out. Returns the lines it took.
int impInteiro(Trabalho& trabalho, int linha, int coluna, int colunaFinal, const QString& texto, bool negrito = false);

}  // namespace matricial
