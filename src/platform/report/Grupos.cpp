/*
 * Indexes rows by key in one pass. The hash keeps row positions rather than rows, and chaves_
 * keeps the order of first appearance, which a QHash does not. The positions hold because linhas_
 * is not altered after construction.
 */
#include "platform/report/Grupos.h"

namespace relatorio {

QString textoDaColuna(const Linha& linha, const char* coluna)
{
    return valorDoCampo(linha, coluna).toString().trimmed();
}

GruposDeLinhas::GruposDeLinhas(const Linhas& linhas, const Chave& chave) : linhas_(linhas)
{
    for (qsizetype i = 0; i < linhas_.size(); ++i) {
        const QString k = chave(linhas_[i]);
        auto it = grupos_.find(k);
        // Keys B, A, B leave chaves_ as B, A and the positions as B: 0, 2 and A: 1.
        if (it == grupos_.end()) {
            chaves_ << k;
            it = grupos_.insert(k, {});
        }
        it->append(i);
    }
}

GruposDeLinhas::GruposDeLinhas(const Linhas& linhas, const char* coluna)
    : GruposDeLinhas(linhas, [coluna](const Linha& l) { return textoDaColuna(l, coluna); })
{
}

Linhas GruposDeLinhas::linhas(const QString& chave) const
{
    Linhas grupo;
    const auto it = grupos_.constFind(chave);
    if (it == grupos_.constEnd())
        return grupo;
    grupo.reserve(it->size());
    for (qsizetype i : *it)
        grupo << linhas_[i];
    return grupo;
}

const Linha* GruposDeLinhas::primeira(const QString& chave) const
{
    const auto it = grupos_.constFind(chave);
    // A group receives a position as soon as it is created, so first() always has one. The pointer
    // leads into linhas_ and must not outlive this object.
    return it == grupos_.constEnd() ? nullptr : &linhas_[it->first()];
}

}  // namespace relatorio
