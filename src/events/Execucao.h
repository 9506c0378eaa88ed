#pragma once
#include "db/Consulta.h"

namespace eventos {

// Runs a statement of the events through the program's query runner; ok
// (when given) tells whether it ran, and erro (when given) gets the user's
// text when it failed.
inline db::Resultado executa(const QString& sql, const QVariantList& valores, bool* ok, QString* erro)
{
    db::Resultado r = db::executa(sql, valores, erro);
    if (ok)
        *ok = r.ok;
    return r;
}

}  // namespace eventos
