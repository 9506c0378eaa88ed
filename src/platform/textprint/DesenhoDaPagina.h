#pragma once
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace matricial {

struct Formato;
class Trabalho;

// The paper of a format: columns / pitch by lines / line spacing.
QSizeF tamanhoDaPaginaEmPolegadas(const Formato& formato);

// Draws one page (index from 0) as it prints: monospace characters at the
// format's pitch and line spacing, condensed texts at 17 characters per
// inch, bold texts bold, scaled into the rectangle.
void desenhaPagina(QPainter& pintor, const Trabalho& trabalho, int pagina, const QRectF& alvo);

}  // namespace matricial
