#pragma once
#include <QString>

namespace db {

// An open title is open for what it bills: CARVALPAG = CARVALCAR. The one
// exception is an instalment of a refinanced debt or of a split enrolment
// ("D" or "F") that the refinancing form saved (settlement kind "M" on an
// open title): its CARVALPAG is the amount to pay the clerk agreed, which
// may differ from the value.
inline bool aPagarCombinado(const QString& CARTIPPAG, const QString& CARTIPBAI)
{
    const QString tipo = CARTIPPAG.trimmed();
    return (tipo == QLatin1String("D") || tipo == QLatin1String("F")) && CARTIPBAI.trimmed() == QLatin1String("M");
}
// The same test as an SQL condition.
inline constexpr const char* kCondicaoAPagarCombinado = "(CARTIPPAG IN ('D', 'F') AND CARTIPBAI = 'M')";

}  // namespace db
