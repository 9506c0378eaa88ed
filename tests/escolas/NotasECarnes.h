#pragma once
#include "support/EscolaSemeada.h"

#include <QString>
#include <QStringList>

// What the service invoices, their RPS file and the individual booklet the
// school made must show, worked out here from the titles by this check's
// own queries and arithmetic, never by the code that made them.
namespace escolas {

// Each unit's invoices of the month: one for each of its own students and
// calendar year with a title due in that month of the calendar year (any
// type, paid or not), none for anyone else, at the cent of the student's
// earliest title of that calendar month, for the student's payer, on the issue date chosen; the RPS file
// holds a line for each invoice, numbered from 2737, at its amount, and a
// header and trailer of the month's first and last day, the count and the
// sum.
QStringList confereNotas(const Escola& escola, const QString& pasta);

// Each unit's individual booklet: a leaf for each monthly-fee title of the
// student whose parcel lies, as a number, between the boxes typed, in
// parcel order, at its due date and amount, nothing of another student or
// unit (a transferred student's booklet prints no leaf).
QStringList confereCarnes(const Escola& escola, const QString& pasta);

// The month's last day by the calendar's own rule (February has 29 days in
// the years divisible by 4, except the centuries not divisible by 400).
int ultimoDiaDoMes(int ano, int mes);

}  // namespace escolas
