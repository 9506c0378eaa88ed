#pragma once
#include "platform/report/Documento.h"

#include <QByteArray>
#include <QHash>
#include <cstring>
#include <functional>
#include <vector>

namespace relatorio {

// Laid-out pages kept packed, for a preview or several copies of a long
// job: a page is a few kilobytes of bytes instead of a list of items, each
// font, element name and picture is kept once for all pages, and a page is
// unpacked only when it is shown or drawn. Every item comes back exactly as
// it was laid out.
class PaginasGuardadas {
public:
    PaginasGuardadas() = default;
    explicit PaginasGuardadas(const QList<PaginaDoDocumento>& paginas);

    void guarda(const PaginaDoDocumento& pagina);
    qsizetype tamanho() const { return paginas_.size(); }
    PaginaDoDocumento pagina(qsizetype indice) const;
    // Every page in order, each unpacked while destino draws it.
    void percorre(const std::function<void(const PaginaDoDocumento&)>& destino) const;

private:
    // An area without its top: left, width and height, compared bit for bit.
    struct Quadro {
        double x = 0, largura = 0, altura = 0;
        bool operator==(const Quadro& outro) const { return std::memcmp(this, &outro, sizeof(Quadro)) == 0; }
        // Three doubles' bits, mixed by multiplying (one per item laid out:
        // cheaper than hashing the bytes).
        friend size_t qHash(const Quadro& q, size_t semente)
        {
            quint64 h = semente;
            for (double v : {q.x, q.largura, q.altura}) {
                quint64 bits;
                std::memcpy(&bits, &v, sizeof bits);
                h = (h ^ bits) * 0x9E3779B97F4A7C15ULL;
                h ^= h >> 32;
            }
            return size_t(h);
        }
    };

    qsizetype indiceDoNome(const QString& nome);
    qsizetype indiceDaFonte(const Fonte& fonte);
    qsizetype indiceDaFigura(const QImage& figura);
    qsizetype indiceDoQuadro(const QRectF& area);

    QList<QByteArray> paginas_;
    QList<QString> nomes_;
    QHash<QString, qsizetype> indiceDosNomes_;
    // The same, by the address of a kept name's text: items laid out from
    // one element share that text.
    QHash<const QChar*, qsizetype> indicePeloEndereco_;
    QList<Fonte> fontes_;
    QList<QImage> figuras_;
    QList<Quadro> quadros_;
    QHash<Quadro, qsizetype> indiceDosQuadros_;
    qsizetype ultimaFonte_ = -1;
    std::vector<char> rascunho_;  // a page as it is written, kept for the next
    // What the item at each place of the last page was numbered by: pages
    // of one layout repeat their items in the same order, so an item that
    // has its predecessor's name, font and box takes its numbers without a
    // look-up.
    struct NaPosicao {
        const QChar* nome = nullptr;
        qsizetype tamanhoDoNome = -1;
        qsizetype numeroDoNome = -1;
        Fonte fonte;
        qsizetype numeroDaFonte = -1;
        Quadro quadro;
        qsizetype numeroDoQuadro = -1;
    };
    std::vector<NaPosicao> naPosicao_;
};

}  // namespace relatorio
