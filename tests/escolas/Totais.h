#pragma once
#include "support/EscolaSemeada.h"

#include <QStringList>

// The totals the financial lists print on a seeded school, once every
// generator ran, against an independent SQL sum over the same titles, to
// the cent: the due-date list and the cash closing of each month of the
// school year in each unit.
namespace escolas {

QStringList confereTotais(const Escola& escola, const QString& pasta);

}  // namespace escolas
