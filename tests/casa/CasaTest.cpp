// The shape of the source: no file a reader must scroll through, and no two
// parts of the program that use each other. Read from the files themselves
// (their quoted includes), so a change that breaks either is named here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRaiz = MORVALINE_RAIZ;

bool ehFonte(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }

std::vector<fs::path> fontesEm(const fs::path& pasta)
{
    std::vector<fs::path> saida;
    for (const auto& e : fs::recursive_directory_iterator(pasta))
        if (e.is_regular_file() && ehFonte(e.path()))
            saida.push_back(e.path());
    std::sort(saida.begin(), saida.end());
    return saida;
}

// A header and its source file are one part: "db/Banco" for db/Banco.h and db/Banco.cpp.
std::string parteDe(const fs::path& arquivo)
{
    return fs::path(arquivo).replace_extension().lexically_relative(kRaiz / "src").generic_string();
}

// Each part with the parts its files include.
std::map<std::string, std::set<std::string>> grafoDasPartes()
{
    const std::regex inclusao(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::map<std::string, std::set<std::string>> grafo;
    for (const fs::path& arquivo : fontesEm(kRaiz / "src")) {
        const std::string parte = parteDe(arquivo);
        grafo[parte];
        std::ifstream in(arquivo);
        for (std::string linha; std::getline(in, linha);) {
            std::smatch m;
            if (!std::regex_search(linha, m, inclusao))
                continue;
            for (const fs::path& base : {arquivo.parent_path(), kRaiz / "src"}) {
                const fs::path alvo = (base / m[1].str()).lexically_normal();
                if (fs::exists(alvo)) {
                    if (const std::string outra = parteDe(alvo); outra != parte)
                        grafo[parte].insert(outra);
                    break;
                }
            }
        }
    }
    return grafo;
}

// The circles: every group of two or more parts each of which reaches the
// others through includes (strongly connected components).
std::vector<std::set<std::string>> circulos(const std::map<std::string, std::set<std::string>>& grafo)
{
    std::map<std::string, int> indice, menor;
    std::vector<std::string> pilha;
    std::set<std::string> naPilha;
    std::vector<std::set<std::string>> saida;
    int proximo = 0;
    std::function<void(const std::string&)> visita = [&](const std::string& v) {
        indice[v] = menor[v] = proximo++;
        pilha.push_back(v);
        naPilha.insert(v);
        for (const std::string& w : grafo.at(v)) {
            if (!indice.count(w)) {
                visita(w);
                menor[v] = std::min(menor[v], menor[w]);
            } else if (naPilha.count(w)) {
                menor[v] = std::min(menor[v], indice[w]);
            }
        }
        if (menor[v] != indice[v])
            return;
        std::set<std::string> grupo;
        std::string w;
        do {
            w = pilha.back();
            pilha.pop_back();
            naPilha.erase(w);
            grupo.insert(w);
        } while (w != v);
        if (grupo.size() > 1)
            saida.push_back(grupo);
    };
    for (const auto& [v, _] : grafo)
        if (!indice.count(v))
            visita(v);
    return saida;
}

std::string junta(const std::set<std::string>& partes)
{
    std::string s;
    for (const std::string& p : partes)
        s += (s.empty() ? "" : ", ") + p;
    return s;
}

}  // namespace

TEST(Casa, NoSourceFileRunsPast700Lines)
{
    std::vector<std::string> longos;
    for (const char* pasta : {"src", "bench"}) {
        for (const fs::path& arquivo : fontesEm(kRaiz / pasta)) {
            std::ifstream in(arquivo);
            const auto linhas = std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
            if (linhas > 700)
                longos.push_back(arquivo.lexically_relative(kRaiz).generic_string() + " (" + std::to_string(linhas)
                                 + " lines)");
        }
    }
    EXPECT_TRUE(longos.empty()) << "split along the seam its sections show: " << ::testing::PrintToString(longos);
}

// No two parts use each other, directly or through others.
TEST(Casa, NoTwoPartsUseEachOther)
{
    for (const std::set<std::string>& circulo : circulos(grafoDasPartes()))
        ADD_FAILURE() << "these parts use each other through their includes: " << junta(circulo);
}
