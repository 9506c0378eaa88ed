#pragma once
#include <QString>
#include <optional>

namespace db {

// An RGM or family code as the tables keep it, five digits: " 7" gives
// "00007". nullopt when the text (trimmed) is not a whole number from 0 up;
// a blank text is not a number.
std::optional<QString> rgmComCincoDigitos(const QString& texto);

}  // namespace db
