#pragma once
#include "platform/report/Relatorio.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace relatorio {

// The rows grouped once by a key (the RGM of a title, the family of a
// student): each key's rows in their order, found without searching the
// rows again. Holds a shared copy of the rows, so it outlives them.
class GruposDeLinhas {
public:
    using Chave = std::function<QString(const Linha&)>;
    GruposDeLinhas() = default;
    GruposDeLinhas(const Linhas& linhas, const Chave& chave);
    // The key is the column's text, trimmed.
    GruposDeLinhas(const Linhas& linhas, const char* coluna);

    // The rows of a key in their order; none when no row has it.
    Linhas linhas(const QString& chave) const;
    // The first row of a key, or null.
    const Linha* primeira(const QString& chave) const;
    bool contem(const QString& chave) const { return grupos_.contains(chave); }
    // The keys in the order of their first row.
    const QStringList& chaves() const { return chaves_; }

private:
    Linhas linhas_;
    QHash<QString, QList<qsizetype>> grupos_;
    QStringList chaves_;
};

// The column's text of a row, trimmed (the key of GruposDeLinhas by column).
QString textoDaColuna(const Linha& linha, const char* coluna);

}  // namespace relatorio
