#pragma once
#include "support/EscolaSemeada.h"

#include <QString>
#include <QStringList>

// What the cash desk, February's events and February's slips of a seeded
// school (EventosECaixaDaEscola.h) must show, worked out here from the
// shape and the stored rows by this check's own arithmetic, never by the
// program's rules.
namespace escolas {

// Each sale's lines stored at the cent their quantity, price and discount
// come to (a half cent away from zero), every PAGVALPAG a whole cent; the
// receipt's lines, in both copies, are those cents and add to its "Total
// R$"; the cash closing of the sale's day, in its unit, prints that total
// for the day.
QStringList confereCaixa(const Escola& escola, const QString& pasta);

// February's event run of each unit: each student it selects (not
// transferred nor abandoned) billed once, in his unit, at the event's value
// to the cent, due on the day of the monthly fees' rule (his own day, else
// the day typed; the month's last day when it lacks it); an abandoned
// student of the class marked keeps the events-per-class title of the
// event's start date; a transferred one has none.
QStringList confereEventosDoMes(const Escola& escola, const QString& pasta);

// February's slips (event slips, monthly-fee slips, the dot-matrix booklet)
// and the cash-desk receipts print only dates the calendar has; each
// monthly-fee slip of a booklet student shows the fee of his class or
// enrolment (the larger) in both copies, with or without the parcel's
// title, and a total of that fee and his event titles of the parcel; the
// booklet prints the enrolment's fee, else the class's.
QStringList confereBoletosDoMes(const Escola& escola, const QString& pasta);

}  // namespace escolas
