/*
 * Moves the whole process into a temporary folder while the object lives, so relative paths
 * resolve there, and reads and writes files in it.
 */
#include "support/PastaTemporaria.h"

#include <QDir>
#include <QFile>

PastaTemporaria::PastaTemporaria() : anterior_(QDir::currentPath()) { QDir::setCurrent(pasta_.path()); }

// This body runs before pasta_ is destroyed, so the process has left the folder by the time it is
// deleted.
PastaTemporaria::~PastaTemporaria() { QDir::setCurrent(anterior_); }

void PastaTemporaria::escreve(const QString& nome, const QByteArray& conteudo) const
{
    QFile f(arquivo(nome));
    if (f.open(QIODevice::WriteOnly))
        f.write(conteudo);
}

// A missing file and an empty one both give an empty array.
QByteArray PastaTemporaria::le(const QString& nome) const
{
    QFile f(arquivo(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
