#include "app/Pagador.h"

QString nomeDoPagador(const QString& tipo, const QString& pai, const QString& mae, const QString& terceiro,
                      bool maeQuandoSemPai)
{
    const QString quem = tipo.trimmed();
    if (quem == QLatin1String("P"))
        return (maeQuandoSemPai && pai.trimmed().isEmpty()) ? mae : pai;
    if (quem == QLatin1String("M"))
        return mae;
    if (quem == QLatin1String("T"))
        return terceiro;
    return {};
}
