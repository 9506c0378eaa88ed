#pragma once
#include "platform/report/Documento.h"

namespace relatorio {

struct GraficoDeBarras;

// A bar chart as page items (axes, bars, labels, legend) inside the area:
// drawn with plain lines, rectangles and texts, so the PDF keeps it as
// vectors and tests can read each bar.
void desenhaGraficoDeBarras(const GraficoDeBarras& grafico, const QRectF& area, const QString& nome, TipoBanda banda,
                            QList<Item>& itens);

}  // namespace relatorio
