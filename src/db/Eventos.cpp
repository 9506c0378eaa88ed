/*
 * Reads one unit's events and fills each EventoDoCatalogo by column position, so the SELECT's
 * columns must stay in the struct's field order; a unit without events gives an empty list, not
 * nullopt.
 */
#include "db/Eventos.h"

#include "db/Consulta.h"

namespace db {

std::optional<QList<EventoDoCatalogo>> eventosDoCatalogo(const QString& unidade, QString* erro)
{
    const Resultado linhas =
        executa(QStringLiteral("SELECT EVECODEVE, EVEDESEVE FROM XOVDEVE WHERE EVENUMUNI = ? ORDER BY EVECODEVE"), {unidade});
    if (!linhas) {
        if (erro)
            *erro = linhas.mensagem();
        return std::nullopt;
    }
    QList<EventoDoCatalogo> eventos;
    eventos.reserve(linhas.linhas.size());
    for (const QSqlRecord& r : linhas.linhas)
        eventos.append({r.value(0).toString(), r.value(1).toString()});
    return eventos;
}

}  // namespace db
