#pragma once
#include "db/Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Brazilian formats, the same on every workstation whatever its locale:
// dates "dd/mm/yyyy", amounts "1.234,56".
namespace ui {

QString dataBR(const QDate& data);
QString dataHoraBR(const QDateTime& momento);  // "dd/mm/yyyy hh:mm:ss"
// Reads "dd/mm/yyyy" (also "d/m/yyyy" and "dd/mm/yy", years 00-49 in 2000).
QDate leDataBR(const QString& texto, bool* ok = nullptr);

QString dinheiroBR(double valor, int casas = 2);
QString numeroBR(double valor, int casas);
// Money as it is held, without passing through a floating value: a half of
// the last place shown goes away from zero, as the report masks print it.
QString dinheiroBR(db::Dinheiro valor, int casas = 2);
QString numeroBR(db::Dinheiro valor, int casas);
// A percentage as a box shows it: the decimals it has, two at least and up
// to the four the program keeps, so that a save writes back what it held.
QString percentualBR(db::Dinheiro valor);
// Reads "1.234,56", "1234,56", "1.150" (one thousand one hundred and fifty)
// or "0,5": "." groups thousands in threes, "," is the decimal mark. A text
// that could be read two ways ("1.15", "1234.56") or is no number gives false
// in ok (ui::numeroInvalido in TextoDigitado.h names it to the user).
double leNumeroBR(const QString& texto, bool* ok = nullptr);

// A parcel, month or day as two digits ("05" for 5); a typed text that is
// not a number from 0 to 99 gives "00".
QString doisDigitos(int n);
QString doisDigitos(const QString& digitado);

// The month's name for 1..12 ("Janeiro".."Dezembro"); empty otherwise.
QString nomeDoMes(int mes);
// "JANEIRO".."DEZEMBRO".
QString nomeDoMesMaiusculo(int mes);
// The first three letters: "Jan".."Dez".
QString nomeDoMesAbreviado(int mes);
// The month a title is for, wherever it is printed or filed: the month of
// its due date ("JANEIRO" for 29/01/2028), never of its parcel's number (a
// year billed from August to July bills JANEIRO in parcel 06); empty when
// it has no date.
QString mesDoTitulo(const QDate& CARDATVEN);

}  // namespace ui
