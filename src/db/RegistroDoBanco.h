#pragma once
#include <QString>

#include <functional>

namespace db {

// Where the database's own text of a failure the user is told in the
// program's words goes (the activity log, once the program has started);
// nowhere when none is set.
void defineRegistroDoBanco(std::function<void(const QString&)> registra);

}  // namespace db
