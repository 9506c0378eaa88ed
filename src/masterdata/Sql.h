#pragma once
#include "db/Consulta.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

// Statements of the register with bound values.
namespace masterdata::sql {

// One row (an empty record when none); nullopt with the user's text in
// erro when the query failed.
std::optional<QSqlRecord> umaLinha(const QString& sql, const QVariantList& valores, QString* erro = nullptr);
// Every row; nullopt with the user's text in erro when the query failed.
std::optional<QList<QSqlRecord>> linhas(const QString& sql, const QVariantList& valores, QString* erro = nullptr);

}  // namespace masterdata::sql
