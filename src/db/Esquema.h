#pragma once
#include <QString>
#include <QStringList>

namespace db {

// The schema is a list of numbered steps (schema/NNN_what.sql). A database
// records the steps applied in MORVALINE_ESQUEMA; aplicaEsquema applies the
// missing ones in order. Returns false and fills erro on the first failure.
// A step that changes a school's rows lists what it changed in avisos (a
// heading line, then one line per value), for the upgrade to show.
bool aplicaEsquema(QString* erro = nullptr, QStringList* avisos = nullptr);

// Step names known to this build, in order.
QStringList passosDoEsquema();

// Splits a step's text into statements (";" at the end of a line ends one;
// "--" lines are comments; "SET TERM ^ ;" makes "^" the end until
// "SET TERM ; ^", as isql does, for the bodies of triggers and functions).
QStringList comandosDoPasso(const QString& texto);

}  // namespace db
