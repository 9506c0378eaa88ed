#include "db/PadraoDeLike.h"

namespace db {

namespace {
constexpr int kTamanhoDoPadrao = 400;  // CAST(? AS VARCHAR(400)) of DB_PADRAO_DE_LIKE
}

QString padraoDeLike(const QString& texto, int largura, bool emQualquerLugar)
{
    QString padrao = emQualquerLugar ? QStringLiteral("%") : QString();
    for (const QChar c : texto.left(largura + 1)) {
        const bool especial = c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_');
        // Room for this character and the closing "%".
        if (padrao.size() + (especial ? 2 : 1) + 1 > kTamanhoDoPadrao)
            break;
        if (especial)
            padrao += QLatin1Char('\\');
        padrao += c;
    }
    return padrao + QLatin1Char('%');
}

}  // namespace db
