#pragma once
#include <QtGlobal>
#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace relatorio {

// Rows put in the order of a key each, the key worked out once a row: a
// comparison that worked it out would read the row's columns by name twice
// a comparison, some twenty times a row in a list of thousands. Rows of
// equal keys keep the order they had. Works for any list of rows (report
// rows, records, maps) and any key with a "<".
template <class Lista, class FuncaoDaChave>
void ordenaPelaChave(Lista& linhas, FuncaoDaChave chaveDe)
{
    using Chave = std::decay_t<decltype(chaveDe(linhas.at(0)))>;
    std::vector<std::pair<Chave, qsizetype>> chaves;
    chaves.reserve(size_t(linhas.size()));
    for (qsizetype i = 0; i < linhas.size(); ++i)
        chaves.emplace_back(chaveDe(linhas.at(i)), i);
    std::stable_sort(chaves.begin(), chaves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Lista ordenadas;
    ordenadas.reserve(linhas.size());
    for (const auto& c : chaves)
        ordenadas.append(std::move(linhas[c.second]));
    linhas = std::move(ordenadas);
}

}  // namespace relatorio
