// Text measures of the report layout, and the page model's lookups.
#include "platform/report/Medidas.h"
#include "platform/report/PaginaAPagina.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace relatorio {

namespace {
std::atomic<quint64> textosMedidos_{0};
}  // namespace

void contaTextoMedido() { textosMedidos_.fetch_add(1, std::memory_order_relaxed); }

quint64 textosMedidos() { return textosMedidos_.load(std::memory_order_relaxed); }

QList<Item> PaginaDoDocumento::doElemento(const QString& nome) const
{
    QList<Item> saida;
    for (const Item& i : itens)
        if (i.nome == nome)
            saida.append(i);
    return saida;
}

QStringList PaginaDoDocumento::textos() const
{
    QList<const Item*> lista;
    for (const Item& i : itens)
        if (i.tipo == Item::Tipo::Texto)
            lista.append(&i);
    std::stable_sort(lista.begin(), lista.end(), [](const Item* a, const Item* b) {
        if (std::abs(a->area.top() - b->area.top()) > 0.01)
            return a->area.top() < b->area.top();
        return a->area.left() < b->area.left();
    });
    QStringList saida;
    for (const Item* i : lista)
        saida.append(i->texto);
    return saida;
}

namespace {

// A control has no width of its own (a tab reaches the next stop, wider
// than any letter).
bool controle(char16_t u) { return u < 0x20 || (u >= 0x7F && u < 0xA0); }

// Printable Latin-1 letters only: the shipped faces kern no pair of them
// wider than the two apart.
bool soLetrasLatinas(const QString& texto)
{
    for (const QChar c : texto)
        if (c.unicode() >= 256 || controle(c.unicode()))
            return false;
    return true;
}

}  // namespace

Medidas::Metricas& Medidas::metricas(const Fonte& f)
{
    if (ultima_ && ultima_->fonte == f)
        return *ultima_;
    for (const auto& m : fontes_)
        if (m->fonte == f)
            return *(ultima_ = m.get());
    const QFontMetricsF metricas(fonteQt(f), &imagem_);
    fontes_.push_back(std::make_unique<Metricas>(Metricas{f, int(fontes_.size()), metricas,
                                                          emMm(metricas.lineSpacing()),
                                                          mede(metricas, QStringLiteral(" ")),
                                                          emMm(metricas.maxWidth()), {}, {}}));
    // A control has no bound short of shaping the text: infinite, so that
    // any sum it enters is.
    auto& letras = fontes_.back()->letras;
    for (int u = 0; u < 256; ++u)
        letras[size_t(u)] = controle(char16_t(u)) ? std::numeric_limits<double>::infinity() : -1;
    return *(ultima_ = fontes_.back().get());
}

double Medidas::larguraMaxima(const QString& texto, const Fonte& f)
{
    Metricas& m = metricas(f);
    // Added in device points: the shaped text's width is a sum of the same
    // values, so a text that kerning does not touch comes out equal.
    double soma = 0;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // Outside Latin-1, the letters at the font's widest; a control
        // anywhere in the text leaves it without a bound.
        if (u >= 256)
            return std::any_of(texto.cbegin(), texto.cend(), [](QChar d) { return controle(d.unicode()); })
                       ? std::numeric_limits<double>::infinity()
                       : texto.size() * m.larguraMaxima;
        // A control's is infinite (only shaping the text tells what it takes).
        double& letra = m.letras[u];
        if (letra < 0)
            letra = medeEmPontos(m.metricas, QString(QChar(u)));
        soma += letra;
    }
    return emMm(soma);
}

double Medidas::larguraDaPalavra(Metricas& m, const QChar* letras, qsizetype tamanho)
{
    // Looked up where it stands, copied only to be kept.
    const QString noLugar = QString::fromRawData(letras, tamanho);
    if (auto it = m.palavras.constFind(noLugar); it != m.palavras.constEnd())
        return it.value();
    return medeEGuarda(m, QString(letras, tamanho));
}

double Medidas::larguraDaPalavra(Metricas& m, const QString& palavra)
{
    if (auto it = m.palavras.constFind(palavra); it != m.palavras.constEnd())
        return it.value();
    return medeEGuarda(m, palavra);
}

double Medidas::medeEGuarda(Metricas& m, const QString& palavra)
{
    if (m.palavras.size() >= 50000)
        m.palavras.clear();
    const double l = mede(m.metricas, palavra);
    m.palavras.insert(palavra, l);
    return l;
}

const QStringList& Medidas::quebra(const QString& paragrafo, double largura, const Fonte& fonte)
{
    Metricas& m = metricas(fonte);
    // Kerning only takes width off between the letters of these, so a line
    // whose words and spaces add up to the width fits without measuring it.
    const bool latina = soLetrasLatinas(paragrafo);
    // A paragraph whose letters add up to no more than the width is one
    // line, as the breaking below would find: most names and values are.
    if (latina && larguraMaxima(paragrafo, fonte) <= largura) {
        if (umaLinha_.size() != 1)
            umaLinha_ = QStringList{paragrafo};
        else
            umaLinha_.first() = paragrafo;
        return umaLinha_;
    }
    const ChaveDaQuebra chave{m.indice, largura, paragrafo};
    if (auto it = quebras_.constFind(chave); it != quebras_.constEnd())
        return it.value();
    // Held while one report is laid out; letters that all differ do not
    // grow it without bound.
    if (quebras_.size() >= 20000)
        quebras_.clear();
    // The words' widths plus the spaces' differ from the line's own width
    // only by the kerning around the spaces, far less than this margin:
    // outside it the sum decides, inside it the whole line is measured.
    const double folga = std::max(1.5, 0.02 * largura);
    // Words are read in place between the spaces, and a line is the
    // paragraph's own text from its first word to its last: the spaces
    // between words are the paragraph's, one each.
    QStringList saida;
    const QChar* const letras = paragrafo.constData();
    const qsizetype tamanho = paragrafo.size();
    qsizetype inicio = 0, fim = 0;  // the line so far
    double estimada = 0;
    for (qsizetype a = 0; a <= tamanho;) {
        qsizetype b = a;
        while (b < tamanho && letras[b] != QLatin1Char(' '))
            ++b;
        const double larguraDela = larguraDaPalavra(m, letras + a, b - a);
        if (a == 0) {
            fim = b;
            estimada = larguraDela;
        } else {
            const double estimadaDaTentativa = estimada + m.espaco + larguraDela;
            bool passa = false;
            if (fim > inicio) {
                if (estimadaDaTentativa > largura + folga)
                    passa = true;
                else if (estimadaDaTentativa > largura || (!latina && estimadaDaTentativa >= largura - folga))
                    passa = mede(m.metricas, paragrafo.mid(inicio, b - inicio)) > largura;
            }
            if (passa) {
                saida.append(paragrafo.mid(inicio, fim - inicio));
                inicio = a;
                estimada = larguraDela;
            } else {
                estimada = estimadaDaTentativa;
            }
            fim = b;
        }
        a = b + 1;
    }
    saida.append(paragrafo.mid(inicio, fim - inicio));
    // A word wider than the line (a path has no blanks to break at) is
    // broken at the line's width rather than run past it.
    QStringList partidas;
    for (const QString& linha : std::as_const(saida)) {
        QString resto = linha;
        while (!resto.contains(QLatin1Char(' ')) && resto.size() > 1 && larguraDaPalavra(m, resto) > largura) {
            qsizetype cabe = 1, nao = resto.size();
            while (nao - cabe > 1) {
                const qsizetype meio = (cabe + nao) / 2;
                (mede(m.metricas, resto.left(meio)) <= largura ? cabe : nao) = meio;
            }
            partidas.append(resto.left(cabe));
            resto.remove(0, cabe);
        }
        partidas.append(resto);
    }
    return quebras_.insert(chave, partidas).value();
}

}  // namespace relatorio
