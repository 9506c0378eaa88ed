#include "platform/report/PaginasGuardadas.h"

#include <algorithm>
#include <cstring>

namespace relatorio {

// A page is its items one after another:
//   byte: type (3 bits), alignment (2), fitted to its box, hatched, filled
//   byte: band (3 bits), proportional, has a line, has a text, has a
//         picture, has the usual thickness
//   name, font, and the area's left, width and height (numbers in the
//   lists kept once for all pages: an element's items differ from row to
//   row only in their top)
//   the area's top (a double, as laid out)
//   the line (four doubles), the thickness, the text (its length, whether
//   it is Latin-1, and its letters in one byte or two) and the picture's
//   number, each only when it has one.
namespace {

constexpr double kEspessuraPadrao = 0.3;

// Written through a cursor into room made beforehand for the whole item.
void escreveNumero(char*& p, quint64 n)
{
    while (n >= 0x80) {
        *p++ = char(0x80 | (n & 0x7f));
        n >>= 7;
    }
    *p++ = char(n);
}

void escreveReal(char*& p, double v)
{
    std::memcpy(p, &v, sizeof v);
    p += sizeof v;
}

class Leitor {
public:
    explicit Leitor(const QByteArray& b) : p_(b.constData()), fim_(b.constData() + b.size()) {}
    bool acabou() const { return p_ >= fim_; }
    quint8 byte() { return quint8(*p_++); }
    quint64 numero()
    {
        quint64 n = 0;
        for (int desloca = 0;; desloca += 7) {
            const quint8 b = byte();
            n |= quint64(b & 0x7f) << desloca;
            if (!(b & 0x80))
                return n;
        }
    }
    double real()
    {
        double v;
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    QString texto()
    {
        const quint64 tamanho = numero();
        const auto n = qsizetype(tamanho >> 1);
        if (tamanho & 1) {
            const QString t = QString::fromLatin1(p_, n);
            p_ += n;
            return t;
        }
        QString t(n, Qt::Uninitialized);
        std::memcpy(t.data(), p_, size_t(n) * sizeof(QChar));
        p_ += n * qsizetype(sizeof(QChar));
        return t;
    }

private:
    const char* p_;
    const char* fim_;
};

void escreveTexto(char*& p, const QString& t)
{
    // Taken for Latin-1, one byte a letter, until a letter says otherwise:
    // then two bytes a letter (the length's number takes as many bytes).
    char* const inicio = p;
    const auto n = quint64(t.size());
    escreveNumero(p, n << 1 | 1);
    const char16_t* letras = reinterpret_cast<const char16_t*>(t.constData());
    for (quint64 k = 0; k < n; ++k) {
        if (letras[k] >= 0x100) {
            p = inicio;
            escreveNumero(p, n << 1);
            std::memcpy(p, letras, n * sizeof(char16_t));
            p += n * sizeof(char16_t);
            return;
        }
        *p++ = char(letras[k]);
    }
}

}  // namespace

PaginasGuardadas::PaginasGuardadas(const QList<PaginaDoDocumento>& paginas)
{
    for (const PaginaDoDocumento& p : paginas)
        guarda(p);
}

namespace {

// The number of a value in a list kept once for all pages; a new value is added.
template <typename T>
qsizetype numeroNaLista(QList<T>& lista, QHash<T, qsizetype>& numeros, const T& valor)
{
    if (auto it = numeros.constFind(valor); it != numeros.constEnd())
        return it.value();
    lista.append(valor);
    numeros.insert(valor, lista.size() - 1);
    return lista.size() - 1;
}

}  // namespace

qsizetype PaginasGuardadas::indiceDoNome(const QString& nome)
{
    // A kept name holds its text alive, so a name at the same address and
    // of the same length is that name.
    const auto porEndereco = indicePeloEndereco_.constFind(nome.constData());
    if (porEndereco != indicePeloEndereco_.constEnd() && nomes_.at(*porEndereco).size() == nome.size())
        return *porEndereco;
    const qsizetype n = numeroNaLista(nomes_, indiceDosNomes_, nome);
    if (nomes_.at(n).constData() == nome.constData())
        indicePeloEndereco_.insert(nome.constData(), n);
    return n;
}

qsizetype PaginasGuardadas::indiceDaFonte(const Fonte& fonte)
{
    if (ultimaFonte_ >= 0 && fontes_.at(ultimaFonte_) == fonte)
        return ultimaFonte_;
    for (qsizetype i = 0; i < fontes_.size(); ++i)
        if (fontes_.at(i) == fonte)
            return ultimaFonte_ = i;
    fontes_.append(fonte);
    return ultimaFonte_ = fontes_.size() - 1;
}

qsizetype PaginasGuardadas::indiceDoQuadro(const QRectF& area)
{
    return numeroNaLista(quadros_, indiceDosQuadros_, Quadro{area.x(), area.width(), area.height()});
}

qsizetype PaginasGuardadas::indiceDaFigura(const QImage& figura)
{
    for (qsizetype i = 0; i < figuras_.size(); ++i)
        if (figuras_[i].cacheKey() == figura.cacheKey())
            return i;
    figuras_.append(figura);
    return figuras_.size() - 1;
}

void PaginasGuardadas::guarda(const PaginaDoDocumento& pagina)
{
    // Written in a buffer that serves every page, then kept at its size.
    size_t usado = 0;
    if (naPosicao_.size() < size_t(pagina.itens.size()))
        naPosicao_.resize(size_t(pagina.itens.size()));
    for (qsizetype k = 0; k < pagina.itens.size(); ++k) {
        const Item& i = pagina.itens.at(k);
        NaPosicao& antes = naPosicao_[size_t(k)];
        const bool temReta = i.reta.x1() != 0 || i.reta.y1() != 0 || i.reta.x2() != 0 || i.reta.y2() != 0;
        const bool temTexto = !i.texto.isEmpty();
        const bool temFigura = !i.figura.isNull();
        const bool espessuraPadrao = i.espessura == kEspessuraPadrao;
        // At most: the two bytes, four numbers, six doubles, the text's
        // length and its letters at two bytes.
        const size_t maximo = 2 + 5 * 10 + 6 * sizeof(double) + size_t(i.texto.size()) * sizeof(QChar);
        if (rascunho_.size() - usado < maximo)
            rascunho_.resize(std::max(2 * rascunho_.size(), usado + maximo));
        char* b = rascunho_.data() + usado;
        *b++ = char(int(i.tipo) | int(i.alinhamento) << 3 | int(i.noQuadro) << 5 | int(i.hachura) << 6
                    | int(i.preenchido) << 7);
        *b++ = char(int(i.banda) | int(i.proporcional) << 3 | int(temReta) << 4 | int(temTexto) << 5
                    | int(temFigura) << 6 | int(espessuraPadrao) << 7);
        // A kept name holds its text alive: the same address and length is that name.
        if (antes.nome != i.nome.constData() || antes.tamanhoDoNome != i.nome.size()) {
            antes.numeroDoNome = indiceDoNome(i.nome);
            antes.nome = nomes_.at(antes.numeroDoNome).constData() == i.nome.constData() ? i.nome.constData() : nullptr;
            antes.tamanhoDoNome = i.nome.size();
        }
        escreveNumero(b, quint64(antes.numeroDoNome));
        if (antes.numeroDaFonte < 0 || !(antes.fonte == i.fonte)) {
            antes.numeroDaFonte = indiceDaFonte(i.fonte);
            antes.fonte = i.fonte;
        }
        escreveNumero(b, quint64(antes.numeroDaFonte));
        const Quadro quadro{i.area.x(), i.area.width(), i.area.height()};
        if (antes.numeroDoQuadro < 0 || !(antes.quadro == quadro)) {
            antes.numeroDoQuadro = indiceDoQuadro(i.area);
            antes.quadro = quadro;
        }
        escreveNumero(b, quint64(antes.numeroDoQuadro));
        escreveReal(b, i.area.y());
        if (temReta)
            for (double v : {i.reta.x1(), i.reta.y1(), i.reta.x2(), i.reta.y2()})
                escreveReal(b, v);
        if (!espessuraPadrao)
            escreveReal(b, i.espessura);
        if (temTexto)
            escreveTexto(b, i.texto);
        if (temFigura)
            escreveNumero(b, quint64(indiceDaFigura(i.figura)));
        usado = size_t(b - rascunho_.data());
    }
    paginas_.append(QByteArray(rascunho_.data(), qsizetype(usado)));
}

PaginaDoDocumento PaginasGuardadas::pagina(qsizetype indice) const
{
    PaginaDoDocumento p;
    Leitor l(paginas_.at(indice));
    while (!l.acabou()) {
        Item i;
        const quint8 a = l.byte();
        const quint8 b = l.byte();
        i.tipo = Item::Tipo(a & 7);
        i.alinhamento = Alinhamento((a >> 3) & 3);
        i.noQuadro = a & 0x20;
        i.hachura = a & 0x40;
        i.preenchido = a & 0x80;
        i.banda = TipoBanda(b & 7);
        i.proporcional = b & 0x08;
        i.nome = nomes_.at(qsizetype(l.numero()));
        i.fonte = fontes_.at(qsizetype(l.numero()));
        const Quadro& q = quadros_.at(qsizetype(l.numero()));
        i.area = QRectF(q.x, l.real(), q.largura, q.altura);
        if (b & 0x10) {
            const double x1 = l.real(), y1 = l.real(), x2 = l.real(), y2 = l.real();
            i.reta = QLineF(x1, y1, x2, y2);
        }
        i.espessura = b & 0x80 ? kEspessuraPadrao : l.real();
        if (b & 0x20)
            i.texto = l.texto();
        if (b & 0x40)
            i.figura = figuras_.at(qsizetype(l.numero()));
        p.itens.append(std::move(i));
    }
    return p;
}

void PaginasGuardadas::percorre(const std::function<void(const PaginaDoDocumento&)>& destino) const
{
    for (qsizetype k = 0; k < paginas_.size(); ++k)
        destino(pagina(k));
}

}  // namespace relatorio
