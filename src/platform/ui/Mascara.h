#pragma once
#include "db/Dinheiro.h"

#include <QString>
#include <QVariant>

namespace ui {

// A number written through a picture mask, the Brazilian way: "0" is a
// digit always written, "#" a digit written when significant, "," asks for
// thousands separators ("." in the output), "." marks the decimal comma;
// any other character before or after the digits is copied as it stands
// ("R$ ###,##0.00", "##0.00%"). Examples: "###,##0.00" of 1234.5 is
// "1.234,50"; "#.00" of 10 is "10,00"; "00" of 3 is "03".
QString formataMascara(double valor, const QString& mascara);
// The same for an exact amount: a half of the last digit shown goes away
// from zero, with no floating-point error on the way.
QString formataMascara(db::Dinheiro valor, const QString& mascara);

// A value of a row written for a report: dates and times through a date
// mask ("dd/mm/yyyy", "dd/mm/yyyy hh:nn"), numbers through a number mask,
// text as it stands. An empty mask writes dates "dd/mm/yyyy" and numbers as
// they come (with a decimal comma).
QString formataValor(const QVariant& valor, const QString& mascara);

}  // namespace ui
