#pragma once
#include <QString>

namespace db {

// Fills an empty, up-to-date database with the demo school: the rows of
// demo/*.sql and one user ("ADMIN" of unit 01) with every right, whose
// password is generated here and returned in senha.
bool preencheDemo(QString* senha, QString* erro = nullptr);

}  // namespace db
