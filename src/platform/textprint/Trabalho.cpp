/*
 * Builds the pages of a print job in memory as texts placed by line and column. The imp calls work
 * out position, style or line breaks and hand each text to imprime, which puts it on the last page
 * or, when cabe refuses it, in transbordos_ with its page number. The pitch rule in larguraCabe
 * decides what fits, both for cabe and for the move to condensed. paginas_ holds at least one page
 * from construction on, which imprime and novaPagina need for last().
 */
#include "platform/textprint/Trabalho.h"

#include "platform/ui/Mascara.h"

#include <algorithm>

namespace matricial {

Trabalho::Trabalho(const Formato& formato) : formato_(formato) { paginas_.append(Pagina{}); }

void Trabalho::abre()
{
    // The settings (title, port, styles) stay as they are. A blank page goes in at once, because
    // imprime writes to paginas_.last().
    paginas_.clear();
    paginas_.append(Pagina{});
    transbordos_.clear();
}

namespace {

// True when that many characters of the text, from its column, end within
// the page width. In units of 1/(cpi * pitch) inch: the start of the column
// plus the characters at their own pitch must not pass the width.
bool larguraCabe(const Formato& f, const Texto& texto, qsizetype largura)
{
    const int cpi = f.caracteresPorPolegada;
    // Condensed only changes the pitch on pages coarser than 17 characters per inch; on a 17 cpi
    // page both styles take one column per letter.
    const int passo = texto.condensado && cpi < 17 ? 17 : cpi;
    // On 80 columns at 10 cpi, 17 condensed letters from column 71 just fit: 70 * 17 + 17 * 10 =
    // 1360 = 80 * 17. An eighteenth gives 1370 and does not.
    return qint64(texto.coluna - 1) * passo + qint64(largura) * cpi <= qint64(f.colunas) * passo;
}

}  // namespace

bool Trabalho::cabe(const Texto& texto) const
{
    // The column is tested here because larguraCabe would take a column below 1 as extra room.
    if (texto.linha < 1 || texto.linha > formato_.linhas || texto.coluna < 1)
        return false;
    return larguraCabe(formato_, texto, letrasImpressas(texto.texto));
}

void Trabalho::imprime(const Texto& texto)
{
    // An empty text leaves no trace, not even an overflow when its position is off the page.
    if (texto.texto.isEmpty())
        return;
    if (!cabe(texto)) {
        // The number of pages so far is also the number, from 1, of the page being written.
        transbordos_.append({int(paginas_.size()), texto});
        return;
    }
    // Blanks past the right edge would make the printer start a new line.
    Texto cabido = texto;
    // The loop ends and cuts only blanks, since cabe has already accepted the text up to its last
    // printed letter. "ab" with three blanks at column 78 of 80 loses two of them: 77 + 3 = 80.
    while (!larguraCabe(formato_, cabido, cabido.texto.size()))
        cabido.texto.chop(1);
    paginas_.last().textos.append(cabido);
}

QStringList Trabalho::descricaoDosTransbordos() const
{
    // The text is filled in last, so a "%1" inside it is not taken for a place to fill.
    QStringList linhas;
    for (const Transbordo& t : transbordos_)
        linhas.append(QStringLiteral("Página %1, linha %2, coluna %3: \"%4\"")
                          .arg(t.pagina)
                          .arg(t.texto.linha)
                          .arg(t.texto.coluna)
                          .arg(t.texto.texto.trimmed()));
    return linhas;
}

void Trabalho::imp(int linha, int coluna, const QString& texto)
{
    imprime({linha, coluna, texto, negritoPadrao_, false});
}

void Trabalho::impNegrito(int linha, int coluna, const QString& texto) { imprime({linha, coluna, texto, true, false}); }

void Trabalho::impCondensado(int linha, int coluna, const QString& texto, bool negrito)
{
    imprime({linha, coluna, texto, negrito || negritoPadrao_, true});
}

void Trabalho::impNaLargura(int linha, int coluna, const QString& texto, int colunaFinal, bool negrito)
{
    Texto normal{linha, coluna, texto, negrito || negritoPadrao_, false};
    // colunaFinal is the last column before the next field, which the text
    // never touches: a blank stays between them (a whole column in the
    // normal style, a condensed letter's room condensed).
    const int fim = colunaFinal > 0 ? std::min(colunaFinal, formato_.colunas) : formato_.colunas;
    Formato ate = formato_;
    // The narrowed format ends one column before fim, which leaves the blank, but keeps at least
    // the text's own first column.
    ate.colunas = colunaFinal > 0 ? std::max(coluna, fim - 1) : fim;
    const qsizetype largura = letrasImpressas(texto);
    // cabe tests the whole page, larguraCabe the room before the next field; failing either one
    // condenses the text.
    if (!cabe(normal) || !larguraCabe(ate, normal, largura))
        normal.condensado = true;
    if (normal.condensado) {
        // Too long even condensed (an amount in the millions in a narrow
        // column): it moves left to end where the room ends.
        const int cpi = formato_.caracteresPorPolegada;
        // Widths are again in units of 1/(cpi * 17) inch: a column is 17 and a condensed letter is
        // cpi.
        const qint64 letra = cpi < 17 ? cpi : 17;
        const qint64 limite = qint64(fim) * 17 - (colunaFinal > 0 ? letra : 0);
        // At 10 cpi with colunaFinal 20 the limit is 340 - 10 = 330. Twelve letters at column 15
        // reach 238 + 120 = 358, at 14 they reach 341, and at 13 they reach 324 and stay. The move
        // stops at column 1 even if the text is still too long; imprime then judges it by the page
        // width alone.
        while (normal.coluna > 1 && qint64(normal.coluna - 1) * 17 + qint64(largura) * letra > limite)
            --normal.coluna;
    }
    imprime(normal);
}

int Trabalho::impEmLinhas(int linha, int coluna, const QString& texto, bool negrito)
{
    // The width runs from the column to the right edge: column 11 of 80 leaves 70. Lines that run
    // past the foot of the page do not open a new one; imprime records them as overflows, and they
    // still count in the result.
    const QStringList linhas = linhasDoTexto(texto, formato_.colunas - coluna + 1);
    for (int i = 0; i < linhas.size(); ++i)
        imprime({linha + i, coluna, linhas.at(i), negrito || negritoPadrao_, false});
    return std::max(1, int(linhas.size()));
}

int Trabalho::impPartes(int linha, const QList<std::pair<int, QString>>& partes)
{
    if (partes.isEmpty())
        return 1;
    // Each piece ends a blank before the next one starts (the next one may
    // go on with a comma right after it), the last one within the page.
    bool cabem = true;
    for (int i = 0; i < partes.size() && cabem; ++i) {
        // fim is the column just after the piece's last printed letter.
        const int fim = partes.at(i).first + int(letrasImpressas(partes.at(i).second));
        if (i + 1 == partes.size()) {
            cabem = fim <= formato_.colunas + 1;
            break;
        }
        const QString seguinte = partes.at(i + 1).second;
        // No blank is asked for when the next piece opens with a comma, when this one prints
        // nothing or when it brings its own blank. "menor" at column 5 gives fim 10: a name must
        // start at 11 or later, a comma may start at 10.
        const bool continua = seguinte.startsWith(QLatin1Char(',')) || fim == partes.at(i).first
                              || partes.at(i).second.endsWith(QLatin1Char(' '));
        cabem = fim + (continua ? 0 : 1) <= partes.at(i + 1).first;
    }
    if (cabem) {
        for (const auto& [coluna, texto] : partes)
            imp(linha, coluna, texto);
        return 1;
    }
    QString frase;
    for (const auto& [coluna, texto] : partes) {
        // Only the first piece keeps its leading blanks, which linhasDoTexto uses as the indent;
        // the others are trimmed so that the padding of their columns does not end up inside the
        // sentence.
        const QString parte = frase.isEmpty() ? texto : texto.trimmed();
        if (!frase.isEmpty() && !frase.endsWith(QLatin1Char(' ')) && !parte.startsWith(QLatin1Char(',')))
            frase += QLatin1Char(' ');
        frase += parte;
    }
    return impEmLinhas(linha, partes.first().first, frase);
}

void Trabalho::impValor(int linha, int coluna, double valor, const QString& mascara, bool negrito)
{
    // rightJustified pads but does not cut: a result of 9 characters through a mask of 8 stays
    // whole and runs one column further right.
    imprime({linha, coluna, ui::formataMascara(valor, mascara).rightJustified(mascara.size()), negrito || negritoPadrao_,
             false});
}

void Trabalho::impValor(int linha, int coluna, db::Dinheiro valor, const QString& mascara, bool negrito)
{
    imprime({linha, coluna, ui::formataMascara(valor, mascara).rightJustified(mascara.size()), negrito || negritoPadrao_,
             false});
}

void Trabalho::impValorNaLargura(int linha, int coluna, double valor, const QString& mascara, int colunaFinal,
                                 bool negrito)
{
    // The padding on the left counts as width and shrinks with the digits. A mask of 8 at column
    // 10 with colunaFinal 15, on a 10 cpi page, goes condensed and ends within column 14, so the
    // digits no longer line up with amounts in the normal style.
    impNaLargura(linha, coluna, ui::formataMascara(valor, mascara).rightJustified(mascara.size()), colunaFinal, negrito);
}

void Trabalho::impValorNaLargura(int linha, int coluna, db::Dinheiro valor, const QString& mascara, int colunaFinal,
                                 bool negrito)
{
    impNaLargura(linha, coluna, ui::formataMascara(valor, mascara).rightJustified(mascara.size()), colunaFinal, negrito);
}

void Trabalho::impDireita(int linha, int colunaFinal, const QString& texto, bool negrito)
{
    // Five characters ending at column 80 start at 76. Trailing blanks count here, and a text
    // longer than colunaFinal starts at column 1 and passes it.
    imprime({linha, std::max(1, colunaFinal + 1 - int(texto.size())), texto, negrito || negritoPadrao_, false});
}

void Trabalho::linhaDupla(int linha, int colunaInicial, int colunaFinal)
{
    // Equal columns draw one sign, reversed ones nothing. The rule ignores negritoPadrao_ and
    // stays in normal weight.
    if (colunaFinal >= colunaInicial)
        imprime({linha, colunaInicial, QString(colunaFinal - colunaInicial + 1, QLatin1Char('=')), false, false});
}

void Trabalho::novaPagina()
{
    // A page of a list holds about as many texts as the one before: the new
    // one is made that size at once, and the one done gives back what its
    // growth left unused, so that a list of thousands of pages keeps no slack.
    const qsizetype anterior = paginas_.last().textos.size();
    // This has to come before the append, after which last() is the new page.
    paginas_.last().textos.squeeze();
    paginas_.append(Pagina{});
    paginas_.last().textos.reserve(anterior);
}

QString Trabalho::linha(int pagina, int numero) const
{
    if (pagina < 1 || pagina > paginas())
        return {};
    QString grade;
    // Texts are laid down in the order written, so where two overlap the later one wins, its
    // blanks included.
    for (const Texto& t : paginas_.at(pagina - 1).textos) {
        if (t.linha != numero || t.coluna < 1)
            continue;
        const QString texto = tiraAcentos_ ? transliteraParaImpressora(t.texto) : t.texto;
        const int inicio = t.coluna - 1;
        if (grade.size() < inicio + texto.size())
            grade = grade.leftJustified(inicio + texto.size());
        grade.replace(inicio, texto.size(), texto);
    }
    while (grade.endsWith(QLatin1Char(' ')))
        grade.chop(1);
    return grade;
}

QStringList Trabalho::linhasDaPagina(int pagina) const
{
    // A page out of range still gives formato_.linhas lines, all empty.
    QStringList linhas;
    for (int l = 1; l <= formato_.linhas; ++l)
        linhas.append(linha(pagina, l));
    return linhas;
}

qsizetype letrasImpressas(const QString& texto)
{
    // Leading blanks count, as they push the letters right: two blanks, "ab" and a blank give 4. A
    // text of blanks alone gives 0.
    qsizetype letras = texto.size();
    while (letras > 0 && texto.at(letras - 1) == QLatin1Char(' '))
        --letras;
    return letras;
}

QString transliteraParaImpressora(const QString& texto)
{
    QString saida;
    saida.reserve(texto.size());
    // Each character gives exactly one, so a text keeps the width it was measured with.
    for (QChar c : texto) {
        if (c.unicode() < 0x80) {
            saida += c;
            continue;
        }
        // Canonical decomposition leaves these three signs whole, so without their cases they
        // would come out as "?".
        switch (c.unicode()) {
        case 0x00BA: saida += QLatin1Char('o'); continue;  // º
        case 0x00AA: saida += QLatin1Char('a'); continue;  // ª
        case 0x00B0: saida += QLatin1Char('o'); continue;  // °
        default: break;
        }
        // The base letter comes first in the decomposed form and its accent after it: "ç" gives
        // "c". What has no ASCII base, such as a long dash, becomes "?".
        const QString decomposto = QString(c).normalized(QString::NormalizationForm_D);
        const QChar base = decomposto.isEmpty() ? c : decomposto.at(0);
        saida += base.unicode() < 0x80 ? base : QLatin1Char('?');
    }
    return saida;
}

QStringList palavras(const QString& texto) { return texto.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

QStringList linhasDoTexto(const QString& texto, int largura)
{
    if (letrasImpressas(texto) <= largura)
        return {texto};
    qsizetype recuo = 0;
    while (recuo < texto.size() && texto.at(recuo) == QLatin1Char(' '))
        ++recuo;
    // Capping the indent at largura - 1 leaves room for at least one letter, which also keeps
    // corte at 1 or more so that the cutting loop below advances.
    recuo = std::min<qsizetype>(recuo, largura - 1);
    // Pieces are cut to the room left beside the indent, so the first one fits its line: 3 leading
    // blanks in a width of 10 leave 7.
    const qsizetype corte = std::max<qsizetype>(1, largura - recuo);
    QStringList pedacos;
    for (QString palavra : palavras(texto)) {
        while (palavra.size() > corte) {
            pedacos << palavra.left(corte);
            palavra.remove(0, corte);
        }
        pedacos << palavra;
    }
    QStringList linhas;
    QString atual(recuo, QLatin1Char(' '));
    // Tells a line holding only the indent from one with words, which atual.isEmpty() could not
    // do.
    bool comecou = false;
    for (const QString& pedaco : pedacos) {
        if (comecou && atual.size() + 1 + pedaco.size() > largura) {
            linhas << atual;
            atual.clear();
            comecou = false;
        }
        if (comecou)
            atual += QLatin1Char(' ');
        atual += pedaco;
        comecou = true;
    }
    if (comecou)
        linhas << atual;
    return linhas;
}

QStringList emLinhas(const QStringList& palavras, int largura)
{
    QStringList linhas;
    QString atual;
    for (const QString& bruta : palavras) {
        const QString palavra = bruta.trimmed();
        if (palavra.isEmpty())
            continue;
        // The test for an empty line keeps a first word wider than largura from putting a blank
        // line before it.
        if (!atual.isEmpty() && atual.size() + 1 + palavra.size() > largura) {
            linhas << atual;
            atual.clear();
        }
        atual += (atual.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
    }
    if (!atual.isEmpty())
        linhas << atual;
    return linhas;
}

}  // namespace matricial
