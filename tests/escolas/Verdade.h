#pragma once
#include "support/EscolaSemeada.h"

#include <QString>
#include <QStringList>

namespace escolas {

// Truth: no run says it concluded while a title it was asked for is
// missing, each title it counts as written is in the database, each parcel
// it left out for its value is named in what it told the clerk, and a run
// whose reading of the students fails says so instead of concluding with
// nothing to do. The last part breaks the school's database: it runs last.
QStringList confereVerdade(const Escola& escola, const QString& pasta);

}  // namespace escolas
