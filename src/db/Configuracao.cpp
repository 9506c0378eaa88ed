#include "db/Configuracao.h"

#include <QDir>
#include <QSettings>

namespace db {

QString configuracao(const QString& chave, const QString& padrao)
{
    const QByteArray ambiente = "MORVALINE_" + chave.toUpper().toLatin1();
    if (qEnvironmentVariableIsSet(ambiente.constData()))
        return qEnvironmentVariable(ambiente.constData());
    const QString arquivo = QDir::current().filePath(QStringLiteral("morvaline.conf"));
    QSettings conf(arquivo, QSettings::IniFormat);
    return conf.value(chave, padrao).toString();
}

}  // namespace db
