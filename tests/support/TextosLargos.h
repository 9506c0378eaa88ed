#pragma once
#include "platform/textprint/Trabalho.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>

// Texts as wide as a school may type them, and the check that a dot-matrix
// job printed them whole.
namespace largos {

// A text of exactly that many characters, of words with accents the way a
// school types names ("JOSÉ", "CONCEIÇÃO"), starting with `inicio` and never
// ending in a blank.
inline QString texto(int largura, const QString& inicio = {})
{
    static const QString palavras = QStringLiteral(
        "MARIA DA CONCEIÇÃO JOSÉ ANTÔNIO GONÇALVES DE ASSUNÇÃO ÂNGELA LÚCIA BRÁS ");
    QString t = inicio;
    while (t.size() < largura)
        t += palavras;
    t.truncate(largura);
    if (t.endsWith(QLatin1Char(' ')))
        t[t.size() - 1] = QLatin1Char('X');
    return t;
}

// Every page of the job as one text: each line's texts in column order,
// the lines one after the other, blanks collapsed, as the printer writes
// them (accents as the job prints them).
inline QString textoDoTrabalho(const matricial::Trabalho& t)
{
    QStringList saida;
    for (const matricial::Pagina& p : t.todasAsPaginas()) {
        QList<matricial::Texto> textos = p.textos;
        std::stable_sort(textos.begin(), textos.end(), [](const matricial::Texto& a, const matricial::Texto& b) {
            return a.linha != b.linha ? a.linha < b.linha : a.coluna < b.coluna;
        });
        for (const matricial::Texto& texto : textos)
            saida << (t.tiraAcentos() ? matricial::transliteraParaImpressora(texto.texto) : texto.texto);
    }
    return saida.join(QLatin1Char(' ')).simplified();
}

// Texts of one line that print over each other: where each one's ink starts
// and ends, in inches from the left edge (a condensed text at 17 characters
// per inch).
inline QStringList sobreposicoes(const matricial::Trabalho& t)
{
    QStringList saida;
    const double coluna = 1.0 / t.formato().caracteresPorPolegada;
    auto trecho = [&](const matricial::Texto& x) {
        const QString s = x.texto;
        qsizetype inicio = 0, fim = s.size();
        while (inicio < fim && s.at(inicio) == QLatin1Char(' '))
            ++inicio;
        while (fim > inicio && s.at(fim - 1) == QLatin1Char(' '))
            --fim;
        const double largura = x.condensado ? std::min(coluna, 1.0 / 17) : coluna;
        const double origem = (x.coluna - 1) * coluna;
        return std::pair<double, double>{origem + inicio * largura, origem + fim * largura};
    };
    int pagina = 0;
    for (const matricial::Pagina& p : t.todasAsPaginas()) {
        ++pagina;
        for (int i = 0; i < p.textos.size(); ++i)
            for (int j = i + 1; j < p.textos.size(); ++j) {
                const matricial::Texto& a = p.textos.at(i);
                const matricial::Texto& b = p.textos.at(j);
                if (a.linha != b.linha)
                    continue;
                const auto [ai, af] = trecho(a);
                const auto [bi, bf] = trecho(b);
                if (ai < af && bi < bf && ai < bf - 1e-9 && bi < af - 1e-9)
                    saida << QStringLiteral("página %1, linha %2: \"%3\" sobre \"%4\"")
                                 .arg(pagina)
                                 .arg(a.linha)
                                 .arg(b.texto.trimmed(), a.texto.trimmed());
            }
    }
    return saida;
}

// What the job does not print whole: texts past the page, texts printed
// over each other, and the given texts its pages do not hold (each as the
// job prints it, blanks collapsed). Empty when everything is there.
inline QStringList faltas(const matricial::Trabalho& t, const QStringList& textos)
{
    const QString impresso = textoDoTrabalho(t);
    QStringList saida = t.descricaoDosTransbordos() + sobreposicoes(t);
    for (const QString& texto : textos) {
        const QString esperado =
            (t.tiraAcentos() ? matricial::transliteraParaImpressora(texto) : texto).simplified();
        if (!impresso.contains(esperado))
            saida << QStringLiteral("falta: ") + esperado;
    }
    return saida;
}

}  // namespace largos
