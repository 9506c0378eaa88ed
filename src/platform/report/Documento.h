#pragma once
#include "platform/ui/FontesDosImpressos.h"

#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The page model of a laid-out report: every page with its items at
// absolute positions in millimetres from the paper's top-left corner. The
// painter draws exactly this; tests read it.
namespace relatorio {

enum class Alinhamento { Esquerda, Centro, Direita };

// The face is one of the two the program ships (platform/ui/FontesDosImpressos.h).
using fontes::Familia;
struct Fonte {
    Familia familia = Familia::Proporcional;
    double pontos = 10;
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    bool operator==(const Fonte&) const = default;
};
// The font the layout measures a text with and the painter draws it with.
QFont fonteQt(const Fonte& f);

enum class TipoBanda { Titulo, CabecalhoPagina, CabecalhoColunas, CabecalhoGrupo, Detalhe, RodapeGrupo, Resumo,
                       RodapePagina };

struct Item {
    enum class Tipo { Texto, Linha, Retangulo, Elipse, Figura };
    Tipo tipo = Tipo::Texto;
    QString nome;            // the element's name ("" for unnamed ones)
    TipoBanda banda = TipoBanda::Detalhe;
    QRectF area;             // mm
    QLineF reta;             // Linha, mm
    QString texto;           // Texto: one line
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool noQuadro = false;   // Texto: fitted or cut to its box, drawn within its width
    double espessura = 0.3;  // mm, lines and outlines
    bool hachura = false;    // Retangulo: diagonal hatch inside
    bool preenchido = false; // Retangulo/Elipse: filled black
    QImage figura;
    bool proporcional = true;
};

struct PaginaDoDocumento {
    QList<Item> itens;
    // Items of an element, in the order placed.
    QList<Item> doElemento(const QString& nome) const;
    // The texts of the page, top to bottom, left to right.
    QStringList textos() const;
};

// A text the layout could not place whole. The engine never drops text
// in silence: memo lines past a box that does not grow, a text fitted to its
// box that is cut at its edge even at the smallest size, any other text wider
// than its box (cut at the box's edge rather than run over its neighbour),
// and a text that runs past the paper's edge are each noted here, with what
// was left out.
struct NaoColocado {
    int pagina = 1;   // from 1
    QString elemento; // the element's name
    QString texto;    // the whole text
    QString cortado;  // the part that is not on the page
    bool operator==(const NaoColocado&) const = default;
};

struct Documento {
    QString titulo;
    QSizeF papel;  // mm
    int copias = 1;
    QList<PaginaDoDocumento> paginas;
    QList<NaoColocado> naoColocados;
};

// One line per text not placed: page, element and the part left out.
QStringList descricaoDosNaoColocados(const QList<NaoColocado>& naoColocados);
// What the preview and the printout tell the user ("" when all was placed).
QString avisoDeNaoColocados(const QString& titulo, const QList<NaoColocado>& naoColocados);

}  // namespace relatorio
