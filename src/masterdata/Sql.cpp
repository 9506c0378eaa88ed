#include "masterdata/Sql.h"

#include "platform/ui/Mensagens.h"

namespace masterdata::sql {

db::Resultado executa(const QString& sql, const QVariantList& valores, QString* erro)
{
    db::Resultado r = db::executa(sql, valores);
    if (!r && erro)
        *erro = r.mensagem();
    return r;
}

std::optional<QList<QSqlRecord>> linhas(const QString& sql, const QVariantList& valores)
{
    db::Resultado r = db::executa(sql, valores);
    if (!r) {
        ui::erro(QStringLiteral("Erro"), r.mensagem());
        return std::nullopt;
    }
    return std::move(r.linhas);
}

std::optional<QSqlRecord> umaLinha(const QString& sql, const QVariantList& valores)
{
    const auto lidas = linhas(sql, valores);
    if (!lidas)
        return std::nullopt;
    return lidas->isEmpty() ? QSqlRecord() : lidas->first();
}

}  // namespace masterdata::sql
