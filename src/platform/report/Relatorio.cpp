/*
 * Builds the description of a banded report: its paper and columns, its bands with the elements in
 * them, and its groups. The report owns the bands, and a group only points to its header and
 * footer among them. A band's building methods append an element and return it for further
 * settings, while its setters find an element again by name to change what it shows. Apart from
 * that, the code reads column values from rows and words the warning about texts that did not fit.
 */
#include "platform/report/Relatorio.h"

#include "platform/report/Pintor.h"
#include "platform/ui/Mensagens.h"

#include <QApplication>

namespace relatorio {

QVariant valorDoCampo(const Linha& linha, const QString& campo)
{
    // A row without columns and a name that is not among them both end in an invalid QVariant, so
    // callers need no check of their own.
    const qsizetype i = linha.colunas() ? linha.colunas()->indiceDoCampo(campo) : -1;
    return i < 0 ? QVariant() : linha.naPosicao(i);
}

QFont fonteQt(const Fonte& f) { return fontes::fonte(f.familia, f.pontos, f.negrito, f.italico, f.sublinhado); }

QStringList descricaoDosNaoColocados(const QList<NaoColocado>& naoColocados)
{
    QStringList linhas;
    // Line breaks in a cut text become " / ", so every entry stays on one line and
    // avisoDeNaoColocados can count entries as lines. The text is copied first because replace
    // changes it in place.
    for (const NaoColocado& n : naoColocados)
        linhas.append(QStringLiteral("Página %1, %2: \"%3\"")
                          .arg(n.pagina)
                          .arg(n.elemento.isEmpty() ? QStringLiteral("texto") : n.elemento)
                          .arg(QString(n.cortado).replace(QLatin1Char('\n'), QLatin1String(" / "))));
    return linhas;
}

QString avisoDeNaoColocados(const QString& titulo, const QList<NaoColocado>& naoColocados)
{
    // An empty result means everything fitted and there is nothing to tell.
    if (naoColocados.isEmpty())
        return {};
    constexpr int kMostrados = 10;
    const QStringList linhas = descricaoDosNaoColocados(naoColocados);
    QString aviso = QStringLiteral("O relatório \"%1\" não coube inteiro; estes textos ficaram de fora:\n").arg(titulo);
    aviso += linhas.mid(0, kMostrados).join(QLatin1Char('\n'));
    // With 13 entries ten are listed and the last line says 3 more; with exactly ten there is no
    // such line.
    if (linhas.size() > kMostrados)
        aviso += QStringLiteral("\n... e mais %1.").arg(linhas.size() - kMostrados);
    return aviso;
}

namespace {

// The reference points into the list and may dangle once another element is added to the same
// band. Finish setting up one element before adding the next, and use elemento() to reach it
// later. The same holds for the references that Banda's building methods return.
Elemento& acrescenta(QList<Elemento>& lista, TipoElemento tipo, const QString& nome, const QRectF& area)
{
    Elemento e;
    e.tipo = tipo;
    e.nome = nome;
    e.area = area;
    lista.append(e);
    return lista.last();
}

}  // namespace

Elemento& Banda::texto(const QString& nome, const QRectF& area, const QString& texto, const Fonte& fonte,
                       Alinhamento alinhamento)
{
    Elemento& e = acrescenta(elementos, TipoElemento::Texto, nome, area);
    e.texto = texto;
    e.fonte = fonte;
    e.alinhamento = alinhamento;
    return e;
}

Elemento& Banda::campo(const QString& nome, const QRectF& area, const QString& campo, const QString& mascara,
                       const Fonte& fonte, Alinhamento alinhamento)
{
    Elemento& e = acrescenta(elementos, TipoElemento::Campo, nome, area);
    e.campo = campo;
    e.mascara = mascara;
    e.fonte = fonte;
    e.alinhamento = alinhamento;
    return e;
}

Elemento& Banda::memo(const QString& nome, const QRectF& area, const QStringList& linhas, const Fonte& fonte)
{
    Elemento& e = acrescenta(elementos, TipoElemento::Memo, nome, area);
    e.linhas = linhas;
    e.fonte = fonte;
    return e;
}

Elemento& Banda::campoEmLinhas(const QString& nome, const QRectF& area, const QString& campo, const Fonte& fonte)
{
    // Starts as a memo without lines, and the column named in campo supplies the text. Both flags
    // are needed: one wraps the text at the area's width, the other lets the band grow to hold the
    // result.
    Elemento& e = memo(nome, area, {}, fonte);
    e.campo = campo;
    e.quebraLinhas = true;
    e.estica = true;
    return e;
}

Elemento& Banda::figura(const QString& nome, const QRectF& area, const QImage& figura)
{
    Elemento& e = acrescenta(elementos, TipoElemento::Figura, nome, area);
    e.figura = figura;
    return e;
}

Elemento& Banda::linha(const QPointF& de, const QPointF& ate, double espessura)
{
    // The area is normalized so that its width and height are not negative, while reta keeps the
    // ends as given: from (50, 10) to (20, 10) the area starts at 20 and is 30 wide. Lines, frames
    // and ellipses all get an empty name, so a search by name cannot tell them apart.
    Elemento& e = acrescenta(elementos, TipoElemento::Linha, QString(), QRectF(de, ate).normalized());
    e.reta = QLineF(de, ate);
    e.espessura = espessura;
    return e;
}

Elemento& Banda::moldura(const QRectF& area, double espessura)
{
    Elemento& e = acrescenta(elementos, TipoElemento::Moldura, QString(), area);
    e.espessura = espessura;
    return e;
}

Elemento& Banda::elipse(const QRectF& area, double espessura)
{
    Elemento& e = acrescenta(elementos, TipoElemento::Elipse, QString(), area);
    e.espessura = espessura;
    return e;
}

Elemento& Banda::sistema(const QString& nome, const QRectF& area, Sistema qual, const QString& prefixo,
                         const Fonte& fonte, Alinhamento alinhamento)
{
    // The mask stays empty here; a caller that wants one sets it on the returned element.
    Elemento& e = acrescenta(elementos, TipoElemento::Sistema, nome, area);
    e.sistema = qual;
    e.texto = prefixo;
    e.fonte = fonte;
    e.alinhamento = alinhamento;
    return e;
}

Elemento& Banda::total(const QString& nome, const QRectF& area, const QString& campo, Agregado agregado,
                       const QString& mascara, const Fonte& fonte, Alinhamento alinhamento)
{
    Elemento& e = acrescenta(elementos, TipoElemento::Total, nome, area);
    e.campo = campo;
    e.agregado = agregado;
    e.mascara = mascara;
    e.fonte = fonte;
    e.alinhamento = alinhamento;
    return e;
}

Elemento& Banda::grafico(const QString& nome, const QRectF& area, const GraficoDeBarras& grafico)
{
    Elemento& e = acrescenta(elementos, TipoElemento::Grafico, nome, area);
    e.grafico = grafico;
    return e;
}

// The comparison is exact, case included, and the first match wins: with two elements of one name,
// the setters reach only the one added first. The pointer is good until the band's list changes.
Elemento* Banda::elemento(const QString& nome)
{
    for (Elemento& e : elementos)
        if (e.nome == nome)
            return &e;
    return nullptr;
}

// An unknown name is ignored without notice, here and in the other setters. The field is written
// whatever the element's type, so on a Sistema element this replaces the text before the value.
void Banda::setTexto(const QString& nome, const QString& texto)
{
    if (Elemento* e = elemento(nome))
        e->texto = texto;
}

void Banda::setLinhas(const QString& nome, const QStringList& linhas)
{
    if (Elemento* e = elemento(nome))
        e->linhas = linhas;
}

void Banda::setFigura(const QString& nome, const QImage& figura)
{
    if (Elemento* e = elemento(nome))
        e->figura = figura;
}

void Banda::setGrafico(const QString& nome, const GraficoDeBarras& grafico)
{
    if (Elemento* e = elemento(nome))
        e->grafico = grafico;
}

void Banda::setVisivel(const QString& nome, bool visivel)
{
    if (Elemento* e = elemento(nome))
        e->visivel = visivel;
}

// A4 upright from the start, so the column width can be computed even if no paper is chosen.
Relatorio::Relatorio() { setPapel(QPageSize::A4); }
Relatorio::~Relatorio() = default;

void Relatorio::setPapel(QPageSize::PageSizeId papel, bool paisagem)
{
    QSizeF mm = QPageSize(papel).size(QPageSize::Millimeter);
    // Orientation is kept only as the order of the sides: A4 is 210 by 297 mm, and in landscape
    // 297 by 210.
    papel_ = paisagem ? mm.transposed() : mm;
}

void Relatorio::setColunas(int colunas, double espaco)
{
    // Zero becomes 1 and 5 becomes 3. The lower bound also keeps larguraDaColuna from dividing by
    // zero.
    colunas_ = std::clamp(colunas, 1, 3);
    espaco_ = espaco;
}

double Relatorio::larguraDaColuna() const
{
    // On upright A4 with the default margins 190 mm are left; two columns with a gap of 5 get (190
    // - 5) / 2 = 92.5 mm each. With one column the gap does not count.
    const double util = papel_.width() - margens_.esquerda - margens_.direita;
    return (util - (colunas_ - 1) * espaco_) / colunas_;
}

Banda& Relatorio::banda(TipoBanda tipo, double altura)
{
    // A band that already exists keeps its elements and hook; only its height changes.
    if (Banda* b = bandaExistente(tipo)) {
        b->altura = altura;
        return *b;
    }
    // Each band is allocated on its own, so references and pointers to it stay valid when the
    // vector grows.
    bandas_.push_back(std::make_unique<Banda>(tipo, altura));
    return *bandas_.back();
}

Banda* Relatorio::bandaExistente(TipoBanda tipo) const
{
    // Group headers and footers are never found here, because a report may have several of each
    // and the kind alone does not say which. They are reached through their Grupo.
    for (auto& b : bandas_)
        if (b->tipo == tipo && tipo != TipoBanda::CabecalhoGrupo && tipo != TipoBanda::RodapeGrupo)
            return b.get();
    return nullptr;
}

Grupo& Relatorio::grupo(const QString& campo, double alturaCabecalho, double alturaRodape)
{
    // The name is captured by copy, as the key function outlives this call. A column the rows lack
    // gives every row an empty key, and so a single group.
    return grupo([campo](const Linha& l) { return valorDoCampo(l, campo).toString(); }, alturaCabecalho,
                 alturaRodape);
}

Grupo& Relatorio::grupo(std::function<QString(const Linha&)> chave, double alturaCabecalho, double alturaRodape)
{
    // Every call adds a group with two new bands, even for a key used before. bandas_ owns the
    // bands, so copying the Grupo into the list copies only pointers that remain valid.
    Grupo g;
    g.chave = std::move(chave);
    bandas_.push_back(std::make_unique<Banda>(TipoBanda::CabecalhoGrupo, alturaCabecalho));
    g.cabecalho = bandas_.back().get();
    bandas_.push_back(std::make_unique<Banda>(TipoBanda::RodapeGrupo, alturaRodape));
    g.rodape = bandas_.back().get();
    grupos_.append(g);
    // Valid only until the next group is added, since the list may move its entries; set
    // novaPagina before that.
    return grupos_.last();
}

}  // namespace relatorio
