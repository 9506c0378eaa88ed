#pragma once
#include "support/EscolaSemeada.h"

#include <QStringList>

// The totals the financial lists print on a seeded school, once every
// generator ran, read off the printed pages: on the due-date list of each
// month of the school year in each unit and on its cash closings, each
// total is the sum of the lines printed above it, and each line of a title
// of the school's ledger prints what the ledger billed and paid; lines of
// titles outside the ledger are held to the sum only.
namespace escolas {

QStringList confereTotais(const Escola& escola, const QString& pasta);
// What a list's title line outside the ledger is: held to the sum only
// (a school whose ledger bills only what its own saves made), or a
// finding (a history, whose ledger bills every run it makes).
enum class ForaDoLivro { SoPelaSoma, Achado };
// The same over the titles as they stand, for the school's year (no run
// made first); with a ledger, each of its titles against it.
QStringList confereListasDoMes(const Escola& escola, const Livro* livro = nullptr, ForaDoLivro fora = ForaDoLivro::SoPelaSoma);
// The cash closings of each day a title was paid or a sale made in the
// school year, in each unit, likewise.
QStringList confereFechamentosDoDia(const Escola& escola, const Livro* livro = nullptr,
                                    ForaDoLivro fora = ForaDoLivro::SoPelaSoma);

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
