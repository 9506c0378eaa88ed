/*
 * Draws one page of a job with a QPainter. The format gives the paper size in inches, one scale
 * maps those inches into the target rectangle, and each text is then placed by line and column on
 * that grid. The preview and the graphical printer output share this drawing.
 */
#include "platform/textprint/DesenhoDaPagina.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/FontesDosImpressos.h"

#include <QFontMetricsF>
#include <QPainter>

namespace matricial {

QSizeF tamanhoDaPaginaEmPolegadas(const Formato& formato)
{
    // The casts keep the division from dropping fractions; 80 columns at 10 per inch by 66 lines
    // at 6 per inch give 8 x 11 inches.
    return {double(formato.colunas) / formato.caracteresPorPolegada, double(formato.linhas) / formato.linhasPorPolegada};
}

void desenhaPagina(QPainter& pintor, const Trabalho& trabalho, int pagina, const QRectF& alvo)
{
    const Formato& f = trabalho.formato();
    const QSizeF polegadas = tamanhoDaPaginaEmPolegadas(f);
    // The smaller ratio fits the whole page without distorting it; spare room stays at the right
    // or bottom, since drawing starts at the top left.
    const double porPolegada = std::min(alvo.width() / polegadas.width(), alvo.height() / polegadas.height());
    const double larguraColuna = porPolegada / f.caracteresPorPolegada;
    const double alturaLinha = porPolegada / f.linhasPorPolegada;

    pintor.save();
    pintor.fillRect(QRectF(alvo.topLeft(), polegadas * porPolegada), Qt::white);
    pintor.setPen(Qt::black);
    QFont fonte = fontes::fonte(fontes::Familia::Fixa, 10);
    fonte.setPixelSize(std::max(1, int(alturaLinha * 0.8)));
    const double larguraNatural = QFontMetricsF(fonte, pintor.device()).horizontalAdvance(QLatin1Char('M'));

    for (const Texto& t : trabalho.pagina(pagina).textos) {
        const QString texto = trabalho.tiraAcentos() ? transliteraParaImpressora(t.texto) : t.texto;
        const double largura = t.condensado ? porPolegada / 17.0 : larguraColuna;
        QFont daqui = fonte;
        daqui.setBold(t.negrito);
        pintor.setFont(daqui);
        const double x = alvo.left() + (t.coluna - 1) * larguraColuna;
        const double base = alvo.top() + (t.linha - 1) * alturaLinha + alturaLinha * 0.8;
        // One glyph per cell: drawn one by one so the pitch is exact whatever
        // the screen font's own advance.
        pintor.save();
        pintor.translate(x, base);
        // Only the width is scaled, so letter i, drawn at i * larguraNatural, lands exactly i *
        // largura from the start of the text.
        pintor.scale(larguraNatural > 0 ? largura / larguraNatural : 1.0, 1.0);
        for (qsizetype i = 0; i < texto.size(); ++i)
            pintor.drawText(QPointF(i * larguraNatural, 0), QString(texto.at(i)));
        pintor.restore();
    }
    pintor.restore();
}

}  // namespace matricial
