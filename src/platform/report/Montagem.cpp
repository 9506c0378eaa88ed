// Layout of a report into pages: bands in order, page breaks, groups,
// columns of detail bands, totals and system fields.
#include "platform/report/Grafico.h"
#include "platform/report/Medidas.h"
#include "platform/report/PaginaAPagina.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Mascara.h"
#include "db/TotalImpresso.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <map>
#include <vector>

namespace relatorio {

namespace {

class Montador {
public:
    explicit Montador(Relatorio& r, std::function<void(const PaginaDoDocumento&)> destino = {})
        : r_(r), destino_(std::move(destino))
    {
        chaves_.resize(r.grupos().size());
    }

    Documento monta();
    int paginas() const { return numeroDaPagina_; }

private:
    double limiteInferior() const
    {
        const Banda* rodape = r_.bandaExistente(TipoBanda::RodapePagina);
        return r_.papel().height() - r_.margens().base - (rodape ? rodape->altura : 0);
    }
    double alturaDe(const Banda& b);
    bool prepara(Banda& b, const Linha& linha);
    void emite(const Banda& b, const Linha& linha, double x, double y, double largura);
    void emiteContinuando(const Banda& b, const Linha& linha, double x, double largura, double altura);
    void ajustaAoQuadro(Item& item);
    bool cabeNoQuadroENoPapel(const Item& item);
    void cortaNoQuadro(Item& item);
    void cortaNaLargura(Item& item, const QString& texto, double largura);
    Fonte corpoDoMemoNoQuadro(const Elemento& e);
    void confereOPapel(const Item& item);
    void naoColocado(const QString& elemento, const QString& texto, const QString& cortado);
    void coloca(Banda* b, const Linha& linha, bool novaPagina = false);
    void colocaDetalhe(Banda& b, const Linha& linha);
    void abrePagina(const Linha& linha);
    void fechaPagina(const Linha& linha);
    void acumula(const Linha& linha);
    void zeraTotais(const Banda& b);

    Relatorio& r_;
    // When set, each finished page goes here and is not kept.
    std::function<void(const PaginaDoDocumento&)> destino_;
    Medidas medidas_;
    Documento doc_;
    int numeroDaPagina_ = 0;
    qsizetype itensDaUltimaPagina_ = 0;
    double y_ = 0;
    bool paginaAberta_ = false;
    bool soCabecalhos_ = true;
    // Columns of detail bands.
    bool emColunas_ = false;
    int coluna_ = 0;
    double topoDasColunas_ = 0;
    double yColuna_ = 0;
    double fundoDasColunas_ = 0;
    QStringList chaves_;
    QHash<const Elemento*, db::TotalImpresso> totais_;
    // A caption as last fitted: what it was fitted from, and what came of it.
    struct Legenda {
        bool pronta = false;
        QString nome, texto;
        Fonte fonte;
        QRectF area;
        Alinhamento alinhamento = Alinhamento::Esquerda;
        bool ajusta = false;
        QString colocado;
        Fonte fonteColocada;
        bool noQuadro = false;
        QList<NaoColocado> notas;
    };
    QHash<const Elemento*, Legenda> legendas_;
    LeitorDeCampos campos_;
    QString agora_ = ui::formataValor(QDateTime::currentDateTime(), QStringLiteral("dd/mm/yyyy hh:nn"));
};

double Montador::alturaDe(const Banda& b)
{
    double altura = b.altura;
    for (const Elemento& e : b.elementos) {
        if (e.tipo != TipoElemento::Memo || !e.estica || !e.visivel)
            continue;
        int linhas = 0;
        for (const QString& l : e.linhas)
            linhas += e.quebraLinhas ? int(medidas_.quebra(l, e.area.width(), e.fonte).size()) : 1;
        altura = std::max(altura, e.area.top() + linhas * medidas_.alturaDaLinha(e.fonte));
    }
    return altura;
}

bool Montador::prepara(Banda& b, const Linha& linha)
{
    for (Elemento& e : b.elementos)
        if (e.tipo == TipoElemento::Memo && !e.campo.isEmpty())
            e.linhas = QStringList{ui::formataValor(campos_.valor(linha, e.campo), e.mascara)};
    return !b.antesDeImprimir || b.antesDeImprimir(b, linha);
}

void Montador::emite(const Banda& b, const Linha& linha, double x, double y, double largura)
{
    Q_UNUSED(largura);
    PaginaDoDocumento& pagina = doc_.paginas.last();
    // An element's text at its box, before it is fitted.
    auto itemDeTexto = [&](const Elemento& e, const QString& t, const QRectF& area, const Fonte& fonte) {
        Item i;
        i.tipo = Item::Tipo::Texto;
        i.nome = e.nome;
        i.banda = b.tipo;
        i.area = area;
        i.texto = t;
        i.fonte = fonte;
        i.alinhamento = e.alinhamento;
        return i;
    };
    auto texto = [&](const Elemento& e, const QString& t, const QRectF& area, const Fonte* fonte = nullptr) {
        Item i = itemDeTexto(e, t, area, fonte ? *fonte : e.fonte);
        if (e.ajusta) {
            ajustaAoQuadro(i);
        } else if (!cabeNoQuadroENoPapel(i)) {
            cortaNoQuadro(i);
            confereOPapel(i);
        }
        pagina.itens.append(std::move(i));
    };
    // A caption is the same on every page: fitted once, then its size, text
    // and notes taken again while the caption, its font and its box are.
    auto legenda = [&](const Elemento& e, const QRectF& area) {
        Legenda& l = legendas_[&e];
        if (!l.pronta || l.nome != e.nome || l.texto != e.texto || !(l.fonte == e.fonte)
            || l.area.left() != area.left() || l.area.width() != area.width() || l.area.height() != area.height()
            || l.alinhamento != e.alinhamento || l.ajusta != e.ajusta) {
            const qsizetype notas = doc_.naoColocados.size();
            texto(e, e.texto, area);
            const Item& feito = pagina.itens.constLast();
            l = Legenda{true, e.nome, e.texto, e.fonte, area, e.alinhamento, e.ajusta, feito.texto, feito.fonte,
                        feito.noQuadro, doc_.naoColocados.mid(notas)};
            return;
        }
        Item i = itemDeTexto(e, l.colocado, area, l.fonteColocada);
        i.noQuadro = l.noQuadro;
        pagina.itens.append(std::move(i));
        for (const NaoColocado& n : l.notas)
            naoColocado(n.elemento, n.texto, n.cortado);
    };
    for (const Elemento& e : b.elementos) {
        if (!e.visivel)
            continue;
        const QRectF area = e.area.translated(x, y);
        switch (e.tipo) {
        case TipoElemento::Texto:
            legenda(e, area);
            break;
        case TipoElemento::Campo:
            texto(e, ui::formataValor(campos_.valor(linha, e.campo), e.mascara), area);
            break;
        case TipoElemento::Sistema: {
            QString valor;
            switch (e.sistema) {
            case Sistema::Data: valor = agora_.left(10); break;
            case Sistema::Hora: valor = agora_.mid(11); break;
            case Sistema::DataHora: valor = agora_; break;
            case Sistema::NumeroDaPagina: valor = QString::number(numeroDaPagina_); break;
            }
            texto(e, e.texto + valor, area);
            break;
        }
        case TipoElemento::Total: {
            const db::Dinheiro v = totais_.value(&e);
            texto(e, e.mascara.isEmpty() ? ui::formataValor(v.reais(), QString()) : ui::formataMascara(v, e.mascara),
                  area);
            break;
        }
        case TipoElemento::Memo: {
            const Fonte fonte = e.quebraLinhas && e.ajusta && !e.estica ? corpoDoMemoNoQuadro(e) : e.fonte;
            const double alturaLinha = medidas_.alturaDaLinha(fonte);
            double topo = area.top();
            // A box that does not grow keeps the lines that fit; the rest is noted.
            QStringList deFora;
            for (const QString& paragrafo : e.linhas) {
                const QStringList partes = e.quebraLinhas ? medidas_.quebra(paragrafo, e.area.width(), fonte)
                                                          : QStringList{paragrafo};
                for (const QString& parte : partes) {
                    if (!deFora.isEmpty() || (!e.estica && topo + alturaLinha > area.bottom() + 0.01)) {
                        deFora.append(parte);
                        continue;
                    }
                    texto(e, parte, QRectF(area.left(), topo, area.width(), alturaLinha), &fonte);
                    topo += alturaLinha;
                }
            }
            if (!deFora.isEmpty()) {
                const QString cortado = deFora.join(QLatin1Char('\n'));
                if (!cortado.trimmed().isEmpty())
                    naoColocado(e.nome, e.linhas.join(QLatin1Char('\n')), cortado);
            }
            break;
        }
        case TipoElemento::Figura: {
            if (e.figura.isNull())
                break;
            Item i;
            i.tipo = Item::Tipo::Figura;
            i.nome = e.nome;
            i.banda = b.tipo;
            i.area = area;
            i.figura = e.figura;
            i.proporcional = e.proporcional;
            pagina.itens.append(std::move(i));
            break;
        }
        case TipoElemento::Linha: {
            Item i;
            i.tipo = Item::Tipo::Linha;
            i.nome = e.nome;
            i.banda = b.tipo;
            i.reta = e.reta.translated(x, y);
            i.area = area;
            i.espessura = e.espessura;
            pagina.itens.append(std::move(i));
            break;
        }
        case TipoElemento::Moldura:
        case TipoElemento::Elipse: {
            Item i;
            i.tipo = e.tipo == TipoElemento::Moldura ? Item::Tipo::Retangulo : Item::Tipo::Elipse;
            i.nome = e.nome;
            i.banda = b.tipo;
            i.area = area;
            i.espessura = e.espessura;
            i.preenchido = e.preenchido;
            pagina.itens.append(std::move(i));
            break;
        }
        case TipoElemento::Grafico:
            desenhaGraficoDeBarras(e.grafico, area, e.nome, b.tipo, pagina.itens);
            break;
        }
    }
}

void Montador::naoColocado(const QString& elemento, const QString& texto, const QString& cortado)
{
    doc_.naoColocados.append(NaoColocado{numeroDaPagina_, elemento, texto, cortado});
}

namespace {

// Texts too small to read are not what a fitted box gives: below this
// size the text is cut instead.
constexpr double kMenorCorpo = 6;

QString semBrancosNoFim(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1).isSpace())
        --n;
    return t.left(n);
}

}  // namespace

// A text wider than its box takes a smaller size, a quarter point at a
// time, down to kMenorCorpo; what still does not fit is cut at the box's
// edge and noted.
void Montador::ajustaAoQuadro(Item& item)
{
    item.noQuadro = true;
    const QString texto = semBrancosNoFim(item.texto);
    const double largura = item.area.width() + 0.01;
    // Narrower than the box whatever its letters: nothing to measure.
    if (medidas_.larguraMaxima(texto, item.fonte) <= largura || medidas_.largura(texto, item.fonte) <= largura)
        return;
    Fonte f = item.fonte;
    const double piso = std::min(f.pontos, kMenorCorpo);
    f.pontos = std::max(piso, std::floor(f.pontos * largura / medidas_.largura(texto, f) * 4) / 4);
    while (f.pontos > piso && medidas_.largura(texto, f) > largura)
        f.pontos = std::max(piso, f.pontos - 0.25);
    item.fonte = f;
    if (medidas_.largura(texto, f) <= largura)
        return;
    cortaNaLargura(item, texto, largura);
}

// No wider than its box by its letters, in a box on the paper: neither cut
// nor past the paper's edge, with nothing measured.
bool Montador::cabeNoQuadroENoPapel(const Item& item)
{
    const QRectF& a = item.area;
    return a.left() >= 0 && a.right() <= r_.papel().width()
           && medidas_.larguraMaxima(item.texto, item.fonte) <= a.width() + 0.01;
}

// A text that is not fitted to its box keeps its size and stays within
// the box: what passes the box's edge would run over the text beside it,
// so it is cut there and noted. A layout that must print a text whole fits
// it (ajusta), wraps it (a memo that grows) or gives it a box as wide.
void Montador::cortaNoQuadro(Item& item)
{
    const double largura = item.area.width() + 0.01;
    if (medidas_.larguraMaxima(item.texto, item.fonte) <= largura)
        return;
    const QString texto = semBrancosNoFim(item.texto);
    if (medidas_.largura(texto, item.fonte) <= largura)
        return;
    item.noQuadro = true;
    cortaNaLargura(item, texto, largura);
}

// The longest start of the text that fits the width; the rest is noted.
void Montador::cortaNaLargura(Item& item, const QString& texto, double largura)
{
    qsizetype cabe = 0, nao = texto.size();
    while (nao - cabe > 1) {
        const qsizetype meio = (cabe + nao) / 2;
        (medidas_.largura(texto.left(meio), item.fonte) <= largura ? cabe : nao) = meio;
    }
    naoColocado(item.nome, texto, texto.mid(cabe));
    item.texto = texto.left(cabe);
}

// A wrapped memo fitted to its box: the largest size, from its own down to
// kMenorCorpo a quarter point at a time, at which its wrapped lines fit the
// box's height (the smallest when none does: the lines past the box are
// then noted as for any memo).
Fonte Montador::corpoDoMemoNoQuadro(const Elemento& e)
{
    Fonte f = e.fonte;
    const double piso = std::min(f.pontos, kMenorCorpo);
    auto cabe = [&](const Fonte& fonte) {
        qsizetype linhas = 0;
        for (const QString& paragrafo : e.linhas)
            linhas += medidas_.quebra(paragrafo, e.area.width(), fonte).size();
        return linhas * medidas_.alturaDaLinha(fonte) <= e.area.height() + 0.01;
    };
    while (f.pontos > piso && !cabe(f))
        f.pontos = std::max(piso, f.pontos - 0.25);
    return f;
}

// A text that runs past the paper's edge is printed as it stands (it may
// be what a layout wants to see) but noted: part of it is not on paper.
void Montador::confereOPapel(const Item& item)
{
    const QString texto = semBrancosNoFim(item.texto);
    if (texto.isEmpty())
        return;
    const double papel = r_.papel().width();
    const QRectF& a = item.area;
    // Inside the paper whatever its letters: nothing to measure.
    const double maximo = medidas_.larguraMaxima(texto, item.fonte);
    if (item.alinhamento == Alinhamento::Esquerda ? a.left() + maximo <= papel
        : item.alinhamento == Alinhamento::Direita ? a.right() - maximo >= 0
                                                   : a.center().x() - maximo / 2 >= 0 && a.center().x() + maximo / 2 <= papel)
        return;
    const double w = medidas_.largura(texto, item.fonte);
    const double inicio = item.alinhamento == Alinhamento::Esquerda ? a.left()
                          : item.alinhamento == Alinhamento::Direita ? a.right() - w
                                                                     : a.center().x() - w / 2;
    if (inicio >= -0.01 && inicio + w <= papel + 0.01)
        return;
    naoColocado(item.nome, texto, texto);
}

// A band that its memos made taller than the room on the page continues on
// the next pages: its texts past the page's foot move to the top of the
// next page's body, keeping their places relative to one another.
void Montador::emiteContinuando(const Banda& b, const Linha& linha, double x, double largura, double altura)
{
    qsizetype inicio = doc_.paginas.last().itens.size();
    const double topoDaBanda = y_;
    emite(b, linha, x, y_, largura);
    double fim = y_ + altura;
    // The headings over the columns that go on (repeteNaContinuacao): each
    // page the band goes on over starts with them, as far above its lines as
    // they stood above the columns' first line.
    QList<Item> cabecalhos;
    double topoDosCabecalhos = 0, alturaDosCabecalhos = 0;
    if (altura > b.altura + 0.001 && fim > limiteInferior() + 0.001) {
        double deCima = 1e9, colunas = 1e9;
        QSet<QString> nomes;
        for (const Elemento& e : b.elementos) {
            if (!e.visivel)
                continue;
            if (e.repeteNaContinuacao) {
                nomes.insert(e.nome);
                deCima = std::min(deCima, e.area.top());
            } else if (e.tipo == TipoElemento::Memo && e.estica) {
                colunas = std::min(colunas, e.area.top());
            }
        }
        const QList<Item>& itens = doc_.paginas.last().itens;
        for (qsizetype k = inicio; k < itens.size(); ++k)
            if (!itens[k].nome.isEmpty() && nomes.contains(itens[k].nome))
                cabecalhos.append(itens[k]);
        if (!cabecalhos.isEmpty() && colunas > deCima && colunas < 1e9) {
            topoDosCabecalhos = topoDaBanda + deCima;
            alturaDosCabecalhos = colunas - deCima;
        } else {
            cabecalhos.clear();
        }
    }
    while (altura > b.altura + 0.001 && fim > limiteInferior() + 0.001) {
        QList<Item>& itens = doc_.paginas.last().itens;
        QList<Item> seguem;
        for (qsizetype k = inicio; k < itens.size();) {
            if (itens[k].tipo == Item::Tipo::Texto && itens[k].area.bottom() > limiteInferior() + 0.001) {
                seguem.append(itens.takeAt(k));
                continue;
            }
            ++k;
        }
        if (seguem.isEmpty())
            break;
        double topo = seguem.first().area.top();
        for (const Item& i : seguem)
            topo = std::min(topo, i.area.top());
        fechaPagina(linha);
        abrePagina(linha);
        QList<Item>& novos = doc_.paginas.last().itens;
        for (Item c : std::as_const(cabecalhos)) {
            const double sobe = y_ - topoDosCabecalhos;
            c.area.translate(0, sobe);
            c.reta.translate(0, sobe);
            novos.append(std::move(c));
        }
        const double desloca = y_ + alturaDosCabecalhos - topo;
        inicio = novos.size();
        bool algumCabe = false;
        for (Item& i : seguem) {
            i.area.translate(0, desloca);
            algumCabe = algumCabe || i.area.bottom() <= limiteInferior() + 0.001;
            novos.append(std::move(i));
        }
        fim += desloca;
        // A page whose body cannot hold one line of the band: the rest stays
        // where it fell rather than moving on forever.
        if (!algumCabe)
            break;
    }
    y_ = fim;
}

void Montador::zeraTotais(const Banda& b)
{
    for (const Elemento& e : b.elementos)
        if (e.tipo == TipoElemento::Total)
            totais_[&e] = {};
}

void Montador::acumula(const Linha& linha)
{
    // A sum adds each row's amount at the cent its line prints.
    for (auto it = totais_.begin(); it != totais_.end(); ++it) {
        const Elemento* e = it.key();
        it.value() += e->agregado == Agregado::Contagem ? db::Dinheiro::deCentavos(100)
                                                        : db::Dinheiro::deValor(campos_.valor(linha, e->campo));
    }
}

void Montador::abrePagina(const Linha& linha)
{
    // Pages of a report are much alike: the last one's size spares the
    // list its regrowth.
    doc_.paginas.append(PaginaDoDocumento{});
    doc_.paginas.last().itens.reserve(itensDaUltimaPagina_);
    ++numeroDaPagina_;
    paginaAberta_ = true;
    y_ = r_.margens().topo;
    emColunas_ = false;
    const double x = r_.margens().esquerda;
    const double largura = r_.papel().width() - r_.margens().esquerda - r_.margens().direita;
    auto cabecalho = [&](TipoBanda tipo) {
        Banda* b = r_.bandaExistente(tipo);
        if (b && prepara(*b, linha)) {
            const double h = alturaDe(*b);
            emite(*b, linha, x, y_, largura);
            y_ += h;
        }
    };
    cabecalho(TipoBanda::CabecalhoPagina);
    if (numeroDaPagina_ == 1)
        cabecalho(TipoBanda::Titulo);
    cabecalho(TipoBanda::CabecalhoColunas);
    soCabecalhos_ = true;
}

void Montador::fechaPagina(const Linha& linha)
{
    if (!paginaAberta_)
        return;
    if (Banda* b = r_.bandaExistente(TipoBanda::RodapePagina); b && prepara(*b, linha)) {
        emite(*b, linha, r_.margens().esquerda, r_.papel().height() - r_.margens().base - b->altura,
              r_.papel().width() - r_.margens().esquerda - r_.margens().direita);
        zeraTotais(*b);
    }
    paginaAberta_ = false;
    itensDaUltimaPagina_ = doc_.paginas.last().itens.size();
    if (destino_) {
        destino_(doc_.paginas.last());
        doc_.paginas.clear();
    }
}

void Montador::coloca(Banda* b, const Linha& linha, bool novaPagina)
{
    if (novaPagina && !soCabecalhos_) {
        fechaPagina(linha);
        abrePagina(linha);
    }
    if (!b || !prepara(*b, linha))
        return;
    if (emColunas_) {
        y_ = std::max(y_, fundoDasColunas_);
        emColunas_ = false;
    }
    const double h = alturaDe(*b);
    if (y_ + h > limiteInferior() + 0.001 && !soCabecalhos_) {
        fechaPagina(linha);
        abrePagina(linha);
    }
    emiteContinuando(*b, linha, r_.margens().esquerda, r_.papel().width() - r_.margens().esquerda - r_.margens().direita,
                     h);
    soCabecalhos_ = false;
    if (b->tipo == TipoBanda::RodapeGrupo || b->tipo == TipoBanda::Resumo)
        zeraTotais(*b);
}

void Montador::colocaDetalhe(Banda& b, const Linha& linha)
{
    if (!prepara(b, linha))
        return;
    const double h = alturaDe(b);
    const double largura = r_.larguraDaColuna();
    if (r_.colunas() == 1) {
        if (y_ + h > limiteInferior() + 0.001 && !soCabecalhos_) {
            fechaPagina(linha);
            abrePagina(linha);
        }
        emiteContinuando(b, linha, r_.margens().esquerda, largura, h);
    } else {
        if (!emColunas_) {
            emColunas_ = true;
            coluna_ = 0;
            topoDasColunas_ = yColuna_ = fundoDasColunas_ = y_;
        }
        if (yColuna_ + h > limiteInferior() + 0.001 && yColuna_ > topoDasColunas_) {
            ++coluna_;
            yColuna_ = topoDasColunas_;
            if (coluna_ >= r_.colunas()) {
                fechaPagina(linha);
                abrePagina(linha);
                emColunas_ = true;
                coluna_ = 0;
                topoDasColunas_ = yColuna_ = fundoDasColunas_ = y_;
            }
        }
        emite(b, linha, r_.margens().esquerda + coluna_ * (largura + r_.espacoEntreColunas()), yColuna_, largura);
        yColuna_ += h;
        fundoDasColunas_ = std::max(fundoDasColunas_, yColuna_);
    }
    soCabecalhos_ = false;
    acumula(linha);
}

Documento Montador::monta()
{
    doc_.papel = r_.papel();
    const Linhas& linhas = r_.linhas();
    const Linha vazia;
    // Totals: every total element of the footers and the summary.
    for (TipoBanda tipo : {TipoBanda::Resumo, TipoBanda::RodapePagina})
        if (Banda* b = r_.bandaExistente(tipo))
            zeraTotais(*b);
    for (const Grupo& g : r_.grupos()) {
        zeraTotais(*g.rodape);
        zeraTotais(*g.cabecalho);
    }

    abrePagina(linhas.isEmpty() ? vazia : linhas.first());
    Banda* detalhe = r_.bandaExistente(TipoBanda::Detalhe);
    const QList<Grupo>& grupos = r_.grupos();
    for (int i = 0; i < linhas.size(); ++i) {
        const Linha& linha = linhas[i];
        int muda = int(grupos.size());
        for (int g = 0; g < grupos.size(); ++g) {
            const QString chave = grupos[g].chave(linha);
            if (i == 0 || chave != chaves_[g]) {
                muda = g;
                break;
            }
        }
        if (i > 0)
            for (int g = int(grupos.size()) - 1; g >= muda; --g)
                coloca(grupos[g].rodape, linhas[i - 1]);
        for (int g = muda; g < grupos.size(); ++g) {
            chaves_[g] = grupos[g].chave(linha);
            coloca(grupos[g].cabecalho, linha, grupos[g].novaPagina);
        }
        if (detalhe)
            colocaDetalhe(*detalhe, linha);
    }
    if (!linhas.isEmpty())
        for (int g = int(grupos.size()) - 1; g >= 0; --g)
            coloca(grupos[g].rodape, linhas.last());
    const Linha& ultima = linhas.isEmpty() ? vazia : linhas.last();
    coloca(r_.bandaExistente(TipoBanda::Resumo), ultima);
    fechaPagina(ultima);
    return std::move(doc_);
}

}  // namespace


int montaPaginaAPagina(Relatorio& relatorio, const std::function<void(const PaginaDoDocumento&)>& destino,
                       QList<NaoColocado>* naoColocados)
{
    Montador montador(relatorio, destino);
    Documento semPaginas = montador.monta();
    if (naoColocados)
        *naoColocados = std::move(semPaginas.naoColocados);
    return montador.paginas();
}

PaginasGuardadas montaGuardando(Relatorio& relatorio, QList<NaoColocado>* naoColocados)
{
    PaginasGuardadas paginas;
    montaPaginaAPagina(relatorio, [&](const PaginaDoDocumento& pagina) { paginas.guarda(pagina); }, naoColocados);
    return paginas;
}

Documento Relatorio::monta()
{
    Montador montador(*this);
    Documento documento = montador.monta();
    documento.titulo = titulo_;
    documento.copias = copias_;
    return documento;
}

}  // namespace relatorio
