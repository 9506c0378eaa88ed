#include "platform/textprint/Trabalho.h"

#include "platform/textprint/Saida.h"
#include "platform/ui/Mascara.h"

namespace matricial {

Trabalho::Trabalho(const Formato& formato) : formato_(formato) { paginas_.append(Pagina{}); }

void Trabalho::abre()
{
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
    const int passo = texto.condensado && cpi < 17 ? 17 : cpi;
    return qint64(texto.coluna - 1) * passo + qint64(largura) * cpi <= qint64(f.colunas) * passo;
}

}  // namespace

bool Trabalho::cabe(const Texto& texto) const
{
    if (texto.linha < 1 || texto.linha > formato_.linhas || texto.coluna < 1)
        return false;
    qsizetype largura = texto.texto.size();
    while (largura > 0 && texto.texto.at(largura - 1) == QLatin1Char(' '))
        --largura;
    return larguraCabe(formato_, texto, largura);
}

void Trabalho::imprime(const Texto& texto)
{
    if (texto.texto.isEmpty())
        return;
    if (!cabe(texto)) {
        transbordos_.append({int(paginas_.size()), texto});
        return;
    }
    // Blanks past the right edge would make the printer start a new line.
    Texto cabido = texto;
    while (!larguraCabe(formato_, cabido, cabido.texto.size()))
        cabido.texto.chop(1);
    paginas_.last().textos.append(cabido);
}

QStringList Trabalho::descricaoDosTransbordos() const
{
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

void Trabalho::impNaLargura(int linha, int coluna, const QString& texto)
{
    const Texto normal{linha, coluna, texto, negritoPadrao_, false};
    if (cabe(normal))
        imprime(normal);
    else
        impCondensado(linha, coluna, texto);
}

void Trabalho::impValor(int linha, int coluna, double valor, const QString& mascara, bool negrito)
{
    imprime({linha, coluna, ui::formataMascara(valor, mascara).rightJustified(mascara.size()), negrito || negritoPadrao_,
             false});
}

void Trabalho::impValor(int linha, int coluna, db::Dinheiro valor, const QString& mascara, bool negrito)
{
    imprime({linha, coluna, ui::formataMascara(valor, mascara).rightJustified(mascara.size()), negrito || negritoPadrao_,
             false});
}

void Trabalho::impDireita(int linha, int colunaFinal, const QString& texto, bool negrito)
{
    imprime({linha, std::max(1, colunaFinal + 1 - int(texto.size())), texto, negrito || negritoPadrao_, false});
}

void Trabalho::linhaDupla(int linha, int colunaInicial, int colunaFinal)
{
    if (colunaFinal >= colunaInicial)
        imprime({linha, colunaInicial, QString(colunaFinal - colunaInicial + 1, QLatin1Char('=')), false, false});
}

void Trabalho::novaPagina() { paginas_.append(Pagina{}); }

bool Trabalho::fecha() { return encerraTrabalho(*this); }

QString Trabalho::linha(int pagina, int numero) const
{
    if (pagina < 1 || pagina > paginas())
        return {};
    QString grade;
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
    QStringList linhas;
    for (int l = 1; l <= formato_.linhas; ++l)
        linhas.append(linha(pagina, l));
    return linhas;
}

QString transliteraParaImpressora(const QString& texto)
{
    QString saida;
    saida.reserve(texto.size());
    for (QChar c : texto) {
        if (c.unicode() < 0x80) {
            saida += c;
            continue;
        }
        switch (c.unicode()) {
        case 0x00BA: saida += QLatin1Char('o'); continue;  // º
        case 0x00AA: saida += QLatin1Char('a'); continue;  // ª
        case 0x00B0: saida += QLatin1Char('o'); continue;  // °
        default: break;
        }
        const QString decomposto = QString(c).normalized(QString::NormalizationForm_D);
        const QChar base = decomposto.isEmpty() ? c : decomposto.at(0);
        saida += base.unicode() < 0x80 ? base : QLatin1Char('?');
    }
    return saida;
}

QStringList palavras(const QString& texto) { return texto.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

QStringList emLinhas(const QStringList& palavras, int largura)
{
    QStringList linhas;
    QString atual;
    for (const QString& bruta : palavras) {
        const QString palavra = bruta.trimmed();
        if (palavra.isEmpty())
            continue;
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
