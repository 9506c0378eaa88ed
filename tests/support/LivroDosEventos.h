#pragma once
#include "support/Livro.h"

#include <QDate>
#include <QList>
#include <QString>

// What the ledger knows of the titles a school's clerks bill beside the
// monthly fees: the event titles of the events-per-class window and of the
// event generator, the instalments "Controle de Dívidas" writes, and the
// titles a child leaves behind when he moves.
namespace escolas {

struct Escola;
struct EventoDoMes;

// The instalments "Controle de Dívidas" proposes ("Opcionais") for a total
// typed, a count of parcels and a first due date typed, and writes on
// "Gravar": parcel i (01, 02, ... of type "D"; 91, 92, ... of type "F") due
// on the day typed of the first month plus i - 1 in the year typed (the
// history types the school year), each within a cent of the total over the
// count: the cent below it, or one more when the division leaves cents
// (the parcels together make the total, which the caller checks). A month
// past December ends the plan there.
QList<TituloDoLivro> parcelasDoPlano(const QString& unidade, const QString& ano, const QString& rgm, const QString& tipo,
                                     qint64 centavos, int parcelas, int dia, int mes);

// The titles February's event bills in its unit: the events-per-class
// window, "TODOS" ticked, makes one title "E" for each student of the class
// not saved "T", of the month of the event's first day and due on it; then
// the event generator, run for parcel 02 and every class, bills each
// student not saved "A" (one saved "T" is of a record that left after
// February) on the day typed in "DIA" (his own due day when his row has
// one) of February, the month's last day when it has no such day, and
// rewrites the class's titles so. Each for the event's value typed, to the
// cent it stores. Without the generator's run (gerou false) only the
// class's titles.
QList<TituloDoLivro> titulosDoEventoDoMes(const Escola& e, const EventoDoMes& m, bool gerou);

// The titles the event generator bills when run for the unit's school year
// with "E - Eventos", an event of the catalogue (its code and value as
// typed) whose dates are none of the month typed, "DIA" dia, "MÊS" and
// "PARCELA" the month, every series and class: one title "E" of that
// parcel for each record of the year not saved "A", at the event's value
// (no discount), due on his own due day of that year (else the day typed;
// the month's last day when it has no such day) in that month of his own
// calendar: the calendar year his plan rows fall due in that month (a year
// billed from August to July bills its January in the next calendar year),
// the school year's number when he has none. One who came in after the
// month is not billed, nor one who left before it: a record with a
// transfer date bills the months before the one he left in (that month the
// program decides), a "T" one without a date none.
QList<TituloDoLivro> titulosDoGeradorDeEventos(const Livro& livro, const QString& unidade, const QString& ano, int evento,
                                               const QString& valor, int mes, int dia);

// The event titles of the RGM in the unit and year that the save recording
// his move deletes on the clerk's "Sim" with the monthly fees he leaves
// behind: those due from the month of desde on that the ledger holds
// unpaid (a refinanced debt or a split enrolment is of the months before:
// it stays). The ledger bills them no more.
void excluiOsDeixados(Livro& livro, const QString& unidade, const QString& ano, const QString& rgm, const QDate& desde);

}  // namespace escolas
