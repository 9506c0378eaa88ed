#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace db {

struct EventoDoCatalogo {
    QString codigo;     // EVECODEVE as stored
    QString descricao;  // EVEDESEVE
};

// The events of a unit in code order; nullopt when the query failed, with
// the user's text for the failure in erro.
std::optional<QList<EventoDoCatalogo>> eventosDoCatalogo(const QString& unidade, QString* erro = nullptr);

}  // namespace db
