/*
 * Runs a query through db::executa and turns its result into optionals, so that a failure stays
 * distinct from an empty answer.
 */
#include "masterdata/Sql.h"

namespace masterdata::sql {

std::optional<QList<QSqlRecord>> linhas(const QString& sql, const QVariantList& valores, QString* erro)
{
    db::Resultado r = db::executa(sql, valores, erro);
    if (!r)
        return std::nullopt;
    return std::move(r.linhas);
}

std::optional<QSqlRecord> umaLinha(const QString& sql, const QVariantList& valores, QString* erro)
{
    const auto lidas = linhas(sql, valores, erro);
    if (!lidas)
        return std::nullopt;
    // Further rows are dropped, so the statement's order decides which one counts.
    return lidas->isEmpty() ? QSqlRecord() : lidas->first();
}

}  // namespace masterdata::sql
