#pragma once
#include "platform/textprint/Trabalho.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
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

// Texts of one line that print over each other: a letter of the later one
// falls where the earlier one already printed a different letter (a
// condensed letter taking its own narrower cell; blanks print nothing, and a
// text printed again over itself, bold by a second pass, is no overlap).
// One entry per pair: page, line and the two texts with their columns.
inline QStringList sobreposicoes(const matricial::Trabalho& t)
{
    // Cells in units of 1/17 of a column: a column is 17 units, a condensed
    // letter on a page of fewer than 17 characters per inch as many units as
    // the page has characters per inch (it prints at 17 to the inch).
    const int cpi = t.formato().caracteresPorPolegada;
    auto largura = [cpi](const matricial::Texto& x) -> qint64 { return x.condensado && cpi < 17 ? cpi : 17; };
    auto sobre = [&](const matricial::Texto& a, const matricial::Texto& b) {
        const qint64 la = largura(a), lb = largura(b);
        const qint64 ia = qint64(a.coluna - 1) * 17, ib = qint64(b.coluna - 1) * 17;
        for (qsizetype j = 0; j < b.texto.size(); ++j) {
            const QChar letra = b.texto.at(j);
            if (letra == QLatin1Char(' '))
                continue;
            const qint64 de = ib + j * lb, ate = de + lb;
            for (qsizetype i = std::max<qint64>(0, (de - ia) / la); i < a.texto.size() && ia + i * la < ate; ++i) {
                const qint64 inicio = ia + i * la;
                if (inicio + la <= de || a.texto.at(i) == QLatin1Char(' '))
                    continue;
                if (a.texto.at(i) != letra || inicio != de || la != lb)
                    return true;
            }
        }
        return false;
    };
    auto descricao = [](const matricial::Texto& x) {
        return QStringLiteral("\"%1\" (coluna %2%3)")
            .arg(x.texto.trimmed())
            .arg(x.coluna)
            .arg(x.condensado ? QStringLiteral(", condensado") : QString());
    };
    QStringList saida;
    int pagina = 0;
    for (const matricial::Pagina& p : t.todasAsPaginas()) {
        ++pagina;
        for (int j = 1; j < p.textos.size(); ++j)
            for (int i = 0; i < j; ++i) {
                const matricial::Texto& a = p.textos.at(i);
                const matricial::Texto& b = p.textos.at(j);
                if (a.linha == b.linha && sobre(a, b))
                    saida << QStringLiteral("página %1, linha %2: %3 sobre %4")
                                 .arg(pagina)
                                 .arg(a.linha)
                                 .arg(descricao(b), descricao(a));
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

// One layout of a width test: printed into a new job of its page size, it
// must print the given texts whole.
struct Caso {
    const char* nome;
    std::function<void(matricial::Trabalho&)> imprime;
    QStringList textos;
    matricial::Formato formato = matricial::formato66x80();
};

// Prints each case into its own job; a case that does not print whole (see
// faltas) fails the test, naming what it left out.
inline void confere(const QList<Caso>& casos)
{
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        matricial::Trabalho t(c.formato);
        t.abre();
        c.imprime(t);
        EXPECT_EQ(faltas(t, c.textos), QStringList());
    }
}

}  // namespace largos
