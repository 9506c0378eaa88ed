#pragma once
#include <QString>
#include <QTemporaryDir>

// A fresh working directory for one test; the previous one comes back at the end.
class PastaTemporaria {
public:
    PastaTemporaria();
    ~PastaTemporaria();
    QString caminho() const { return pasta_.path(); }
    QString arquivo(const QString& nome) const { return pasta_.filePath(nome); }
    void escreve(const QString& nome, const QByteArray& conteudo) const;
    QByteArray le(const QString& nome) const;

private:
    QTemporaryDir pasta_;
    QString anterior_;
};
