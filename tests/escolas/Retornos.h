#pragma once
#include "support/EscolaSemeada.h"

#include <QString>
#include <QStringList>

// Every run that gives nosso números, in every unit, then every bank's
// return read back: what the titles must show, worked out by this check's
// own queries over the titles, never by the readers' code.
namespace escolas {

// The runs that give numbers which the school's own runs leave out, in
// every unit with students: second copies of the May event slips through
// the bank-accounts table's Itaú account, the boleto generation of parcel
// 06 through the component's account of the same agreement, the Quelm
// booklets of Unibanco (the batch run's parcel, its titles rewritten) and
// HSBC (parcel 05). The runs that did not conclude.
QStringList rodaAsNumeracoes(const Escola& escola);

// After every generator and the runs above: for each bank whose return
// reader the school's edition opens (Itaú in editions 3 and 10; Bradesco,
// Banco do Brasil, Unibanco and Real in every edition), a return file as
// the bank writes it paying some of its open titles of every unit, a
// line naming no title and one naming the number of another bank's open
// title, read twice in a unit of the seed's choice, then in the next unit
// and for the next school year. Each
// paid line settles its own title at the amount and date paid, no other
// title changes, the line naming no title is recorded as unmatched once;
// no nosso número is held by two open titles of one bank.
QStringList confereRetornos(const Escola& escola, const QString& pasta);

}  // namespace escolas
