#pragma once
#include "db/LinhaLida.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>

namespace db {

struct Resultado;  // db/Consulta.h

// Runs a SELECT as executa() does, handing each row to `linha` as it is
// read and keeping none (the Resultado has no rows): a long report holds its
// rows once, as its caller keeps them. Outside a unit of work the statement
// is the connection's prepared one, as executa()'s read. `colunas` gets the
// column names first, and again when the statement runs a second time after
// a reconnection: the caller starts its rows over then.
Resultado percorre(const QString& sql, const QVariantList& valores,
                   const std::function<void(const QSqlRecord& colunas)>& colunas,
                   const std::function<void(const LinhaLida& linha)>& linha);

}  // namespace db
