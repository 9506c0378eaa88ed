#pragma once
#include "db/Consulta.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

// Statements of the register with bound values.
namespace masterdata::sql {

// Runs the statement with its values; when it fails erro gets the user's
// text (what happened, then the database's reason).
db::Resultado executa(const QString& sql, const QVariantList& valores, QString* erro = nullptr);
// One row (an empty record when none); nullopt and an error message to the
// user when the query failed.
std::optional<QSqlRecord> umaLinha(const QString& sql, const QVariantList& valores);
// Every row; nullopt and an error message when the query failed.
std::optional<QList<QSqlRecord>> linhas(const QString& sql, const QVariantList& valores);

}  // namespace masterdata::sql
