/*
 * Parses the text as a number and prints it back zero-padded: 42 becomes 00042, 123456 keeps six
 * digits.
 */
#include "db/Rgm.h"

namespace db {

std::optional<QString> rgmComCincoDigitos(const QString& texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
}

}  // namespace db
