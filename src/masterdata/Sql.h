#pragma once
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

class QSqlQuery;

// Statements of the register with bound values.
namespace masterdata::sql {

// Prepares and runs the statement with its values; false (and the error
// text) on failure.
bool roda(QSqlQuery& q, const QString& sql, const QVariantList& valores, QString* erro = nullptr);
// One row (an empty record when none); nullopt and an error message to the
// user when the query failed.
std::optional<QSqlRecord> umaLinha(const QString& sql, const QVariantList& valores);
// Every row; nullopt and an error message when the query failed.
std::optional<QList<QSqlRecord>> linhas(const QString& sql, const QVariantList& valores);

}  // namespace masterdata::sql
