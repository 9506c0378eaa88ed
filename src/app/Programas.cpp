/*
 * Resolves a program name to the path of an executable, or to an empty text.
 */
#include "app/Programas.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString localizaPrograma(const QString& nome)
{
    if (nome.trimmed().isEmpty())
        return {};
    // On Unix a backslash also leads here, but stays part of the file name.
    if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'))) {
        const QFileInfo arquivo(QDir::current().absoluteFilePath(QDir::fromNativeSeparators(nome)));
        return arquivo.isFile() && arquivo.isExecutable() ? arquivo.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(nome);
}
