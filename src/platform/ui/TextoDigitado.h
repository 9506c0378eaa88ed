#pragma once
#include <QDate>
#include <QString>

// Reading what the user typed into a box or a grid cell, one way for every
// window. Money and numbers go through ui::leNumeroBR (Formatos.h): "."
// groups thousands in threes and "," is the decimal mark, so "1.150" is one
// thousand one hundred and fifty, while a text that could be read two ways
// ("1.15", "1150.50") or is no number is refused.
//
// The rule: DESIGN-NOTES.md, "Money and the calendar".
namespace ui {

// The message that refuses a box's text leNumeroBR did not take, naming the
// box: "Valor: "1.15" não é um valor válido. ...".
QString numeroInvalido(const QString& rotulo, const QString& texto);

// The message that refuses a percentage typed with more decimals than the
// program keeps (db::casasDoPercentual), naming the box; empty when the text
// has no more. A fifth decimal would be lost on the way in, and the fee after
// discount would not be the one the box shows.
QString percentualComCasasDemais(const QString& rotulo, const QString& texto);
// The message that refuses a discount percentage typed with more decimals
// than the program keeps (percentualComCasasDemais) or outside 0 to 100,
// naming the box; empty when neither (a text that is no number is the
// number reader's to refuse). A discount above 100 bills a fee below zero.
QString descontoRecusado(const QString& rotulo, const QString& texto);

// A date typed into a grid cell, whose mask is "dd/mm/yyyy": day and month of
// one or two digits, the year of four. "10/3/25" is refused (false in ok),
// never read as some year.
QDate leDataDaCelula(const QString& texto, bool* ok = nullptr);
// A date box with the mask "99/99/9999": a blank box (nothing but its
// slashes) is no date and reads (true in ok, an invalid QDate); anything
// else reads as leDataDaCelula, so "31/04/2026" is refused, never blanked.
QDate leDataDaCaixa(const QString& texto, bool* ok = nullptr);
// The message that refuses a date leDataDaCelula did not take, naming the box.
QString dataInvalida(const QString& rotulo, const QString& texto);

// Whether a name or description begins with what was typed into a locate
// box, case and accents aside, as the lists now order them: "ERICO" finds
// "ÉRICO", "agua" finds "ÁGUA". Nothing typed begins nothing.
bool comecaCom(const QString& nome, const QString& digitado);
// The key a list sorted in the program (not by its query) orders a name by,
// as the database's names sort: its letters without accents and case
// first, then the name as written ("ÉRICO" after "ERICA", before "F").
QString ordemDoNome(const QString& nome);

}  // namespace ui
