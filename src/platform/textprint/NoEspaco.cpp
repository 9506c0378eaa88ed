#include "platform/textprint/NoEspaco.h"

#include "platform/textprint/Trabalho.h"

#include <algorithm>

namespace matricial {

namespace {

// The room a condensed letter takes, in units of 1/17 of a column: it prints
// at 17 to the inch, so it takes cpi units of a column of a page of fewer
// than 17 characters per inch (and a whole column at 17).
qint64 letraCondensada(const Trabalho& t)
{
    const int cpi = t.formato().caracteresPorPolegada;
    return cpi < 17 ? cpi : 17;
}

}  // namespace

void impCondensadoAte(Trabalho& t, int linha, int coluna, const QString& texto, int colunaFinal, bool negrito)
{
    const qint64 letra = letraCondensada(t);
    const qsizetype letras = letrasImpressas(texto);
    // The last column from which every letter still ends within colunaFinal.
    const qint64 ultima = (qint64(colunaFinal) * 17 - letras * letra) / 17 + 1;
    t.impCondensado(linha, int(std::max<qint64>(1, std::min<qint64>(coluna, ultima))), texto, negrito);
}

void impNoEspaco(Trabalho& t, int linha, int coluna, int colunaFinal, const QString& texto, bool aDireita, bool negrito)
{
    const int n = int(texto.size());
    if (aDireita ? colunaFinal + 1 - n >= coluna : coluna + n - 1 <= colunaFinal) {
        if (aDireita)
            t.impDireita(linha, colunaFinal, texto, negrito);
        else if (negrito)
            t.impNegrito(linha, coluna, texto);
        else
            t.imp(linha, coluna, texto);
        return;
    }
    impCondensadoAte(t, linha, colunaFinal, texto, colunaFinal, negrito);
}

int impCondensadoNaFila(Trabalho& t, int linha, int coluna, const QString& texto, int colunaFinal, int livre,
                        bool negrito)
{
    const qsizetype letras = letrasImpressas(texto);
    if (letras == 0)
        return livre;
    const qint64 letra = letraCondensada(t);
    int inicio = coluna;
    if (colunaFinal > 0)
        inicio = int(std::max<qint64>(1, std::min<qint64>(coluna, (qint64(colunaFinal) * 17 - letras * letra) / 17 + 1)));
    inicio = std::max(inicio, livre);
    t.impCondensado(linha, inicio, texto, negrito);
    // A condensed blank after its last letter.
    const qint64 fim = qint64(inicio - 1) * 17 + (letras + 1) * letra;
    return int((fim + 16) / 17) + 1;
}

int colunaAposCondensado(const Trabalho& t, int coluna, const QString& texto)
{
    const qsizetype letras = letrasImpressas(texto);
    const qint64 fim = qint64(coluna - 1) * 17 + letras * letraCondensada(t);
    return int((fim + 16) / 17) + 1;
}

int impCondensadoEmLinhas(Trabalho& t, int linha, int coluna, int colunaFinal, const QString& texto, bool negrito)
{
    const int letras = int(qint64(colunaFinal - coluna + 1) * 17 / letraCondensada(t));
    const QStringList linhas = linhasDoTexto(texto, std::max(1, letras));
    for (int i = 0; i < linhas.size(); ++i)
        t.impCondensado(linha + i, coluna, linhas.at(i), negrito);
    return std::max(1, int(linhas.size()));
}

int impInteiro(Trabalho& t, int linha, int coluna, int colunaFinal, const QString& texto, bool negrito)
{
    if (coluna + letrasImpressas(texto) - 1 <= colunaFinal) {
        if (negrito)
            t.impNegrito(linha, coluna, texto);
        else
            t.imp(linha, coluna, texto);
        return 1;
    }
    return impCondensadoEmLinhas(t, linha, coluna, colunaFinal, texto, negrito);
}

}  // namespace matricial
