#pragma once
#include "support/EscolaSemeada.h"

#include <QStringList>

// The totals the financial lists print on a seeded school, once every
// generator ran, to the cent: the due-date list of each month of the
// school year in each unit (what it bills against an independent SQL sum
// over the same titles, what was paid of them against the school's
// ledger), the cash closing against what the ledger paid, and the
// cash-desk closing of its sales.
namespace escolas {

QStringList confereTotais(const Escola& escola, const QString& pasta);
// The same over the titles as they stand, for the school's year (no run
// made first). With a ledger that holds every payment of the school, what
// was paid against what it paid.
QStringList confereListasDoMes(const Escola& escola, const Livro* livro = nullptr);
// The cash closings of each day a title was paid or a sale made in the
// school year, in each unit, likewise.
QStringList confereFechamentosDoDia(const Escola& escola);

// The money the finance reports a clerk runs over the titles and payments
// print, against independent sums over the same titles, to the cent, once
// every generator ran: the payments list of each month and of each
// series' and class's year, by parcel, by student and of the differences;
// the editions' payments list of each month by due date; the bank
// payments list of each month; the financial summary of the
// year by parcel, series and school level; the monthly billing's list and
// summary of each parcel; each student's payment position; the automatic
// settlements list of the return read. Each in each unit.
QStringList confereRelatoriosFinanceiros(const Escola& escola, const QString& pasta);

}  // namespace escolas
