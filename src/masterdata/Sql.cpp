#include "masterdata/Sql.h"

#include "db/Banco.h"
#include "platform/ui/Mensagens.h"

#include <QSqlError>
#include <QSqlQuery>

namespace masterdata::sql {

// Runs a prepared statement with its values; on failure keeps the error text.
bool roda(QSqlQuery& q, const QString& sql, const QVariantList& valores, QString* erro)
{
    if (!q.prepare(sql)) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (q.exec())
        return true;
    if (erro)
        *erro = q.lastError().text();
    return false;
}

// One row (or an empty record), nullopt and a message when the query failed.
std::optional<QSqlRecord> umaLinha(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    QString erro;
    if (!roda(q, sql, valores, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return std::nullopt;
    }
    if (q.next())
        return q.record();
    return QSqlRecord();
}

std::optional<QList<QSqlRecord>> linhas(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    QString erro;
    if (!roda(q, sql, valores, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return std::nullopt;
    }
    QList<QSqlRecord> lista;
    while (q.next())
        lista << q.record();
    return lista;
}

}  // namespace masterdata::sql
