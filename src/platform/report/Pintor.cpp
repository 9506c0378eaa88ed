/*
 * Draws laid-out pages with a QPainter, into a PDF file or onto the default printer. Both outputs
 * run the same loop: a Paginas function hands over one page at a time, and each is drawn on its
 * own sheet before the next is asked for, so nothing here keeps a page. Items are placed in
 * millimetres and turned into device pixels by a single factor, which must match the resolution of
 * the device being painted. Failures come back as false, with a text in erro when the caller gave
 * one.
 */
#include "platform/report/Pintor.h"

#include "platform/report/Documento.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace relatorio {

namespace {

// Esquerda leaves the switch for the shared return, so an alignment without a case of its own is
// also drawn to the left.
Qt::Alignment alinhamentoQt(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Centro: return Qt::AlignHCenter;
    case Alinhamento::Direita: return Qt::AlignRight;
    case Alinhamento::Esquerda: break;
    }
    return Qt::AlignLeft;
}

// At 300 dots per inch k is 300 / 25.4, about 11.81, so an area starting 10 mm from the left
// starts near pixel 118.
QRectF emPixels(const QRectF& mm, double k) { return {mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k}; }

// Draws the pages it is handed one after another, each on a new sheet.
bool desenhaTudo(QPagedPaintDevice& dispositivo, const Paginas& paginas, double pixelsPorMm, QString* erro)
{
    QPainter pintor;
    // One painter serves the whole job. Beginning it opens the first sheet, which is why the loop
    // below asks for a new one only from the second page on.
    if (!pintor.begin(&dispositivo)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir o destino da impressão.");
        return false;
    }
    bool primeira = true;
    paginas([&](const PaginaDoDocumento& pagina) {
        if (!primeira)
            dispositivo.newPage();
        primeira = false;
        desenhaPagina(pintor, pagina, pixelsPorMm);
    });
    // Ending the painter closes the output, so its result is the job's result. erro is not filled
    // on this path.
    return pintor.end();
}

// Every page of every copy of a laid-out document.
Paginas paginasDe(const Documento& documento)
{
    // The document is captured by reference and must outlive the returned function. Copies come
    // out collated: two copies of pages 1 and 2 are handed over as 1, 2, 1, 2.
    return [&documento](const std::function<void(const PaginaDoDocumento&)>& destino) {
        for (int c = 0; c < documento.copias; ++c)
            for (const PaginaDoDocumento& pagina : documento.paginas)
                destino(pagina);
    };
}

}  // namespace

void desenhaPagina(QPainter& pintor, const PaginaDoDocumento& pagina, double k)
{
    // The restore at the end undoes fonts, pens and brushes, so each page starts from the
    // painter's initial state. The remembered font is local to the call for the same reason.
    pintor.save();
    QFont ultimaFonte;
    bool temFonte = false;
    Fonte anterior;
    for (const Item& i : pagina.itens) {
        switch (i.tipo) {
        case Item::Tipo::Texto: {
            // The font is built and set only when one of its attributes changes. temFonte covers
            // the first text, whose font may equal the default anterior although the painter has
            // not received it yet.
            if (!temFonte || anterior.familia != i.fonte.familia || anterior.pontos != i.fonte.pontos
                || anterior.negrito != i.fonte.negrito || anterior.italico != i.fonte.italico
                || anterior.sublinhado != i.fonte.sublinhado) {
                ultimaFonte = fonteQt(i.fonte);
                pintor.setFont(ultimaFonte);
                anterior = i.fonte;
                temFonte = true;
            }
            // Set for every text, because lines and shapes in between leave their own pen behind.
            pintor.setPen(Qt::black);
            QRectF r = emPixels(i.area, k);
            const Qt::Alignment a = alinhamentoQt(i.alinhamento);
            if (i.noQuadro) {
                // Fitted to its box by the layout: kept within its width on
                // every device, whatever its own measures.
                r.setHeight(r.height() + 100000);
                pintor.save();
                // The clip reaches far above and below the box, so only its left and right edges
                // cut the text. TextDontClip below turns off just the limit of the text's
                // rectangle; the painter's clip still applies, until the restore lifts it for the
                // next item.
                pintor.setClipRect(QRectF(r.left(), r.top() - 100000, r.width(), 200000 + r.height()));
                pintor.drawText(r, int(a | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), i.texto);
                pintor.restore();
                break;
            }
            // Other texts are not clipped: a long one runs past its box as on paper.
            if (a == Qt::AlignLeft)
                r.setRight(r.left() + 100000);
            else if (a == Qt::AlignRight)
                r.setLeft(r.right() - 100000);
            else
                r.adjust(-50000, 0, 50000, 0);
            // The widening keeps the edge or the middle that the text is aligned to. A centred box
            // from 100 to 200 becomes -49900 to 50200, whose middle is still 150.
            pintor.drawText(r, int(a | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), i.texto);
            break;
        }
        case Item::Tipo::Linha:
            // 0.3 mm at 300 dots per inch is about 3.5 pixels; 0.05 mm would be 0.6 and is raised
            // to one pixel.
            pintor.setPen(QPen(Qt::black, std::max(1.0, i.espessura * k)));
            pintor.drawLine(QLineF(i.reta.p1() * k, i.reta.p2() * k));
            break;
        case Item::Tipo::Retangulo:
        case Item::Tipo::Elipse: {
            pintor.setPen(QPen(Qt::black, std::max(1.0, i.espessura * k)));
            // Solid black wins when an item is both filled and hatched.
            QBrush pincel = Qt::NoBrush;
            if (i.preenchido)
                pincel = QBrush(Qt::black);
            else if (i.hachura)
                pincel = QBrush(Qt::black, Qt::BDiagPattern);
            // White goes down first, since a pattern brush paints only its strokes and what lies
            // beneath would show between them.
            if (i.hachura) {
                pintor.fillRect(emPixels(i.area, k), Qt::white);
                // The hatch's spacing follows the device, so it reads the same on paper.
                pincel.setTransform(QTransform::fromScale(k / 4, k / 4));
            }
            pintor.setBrush(pincel);
            if (i.tipo == Item::Tipo::Retangulo)
                pintor.drawRect(emPixels(i.area, k));
            else
                pintor.drawEllipse(emPixels(i.area, k));
            pintor.setBrush(Qt::NoBrush);
            break;
        }
        case Item::Tipo::Figura: {
            const QRectF r = emPixels(i.area, k);
            if (!i.proporcional) {
                pintor.drawImage(r, i.figura);
                break;
            }
            // The picture grows or shrinks to the largest size that fits with its proportions,
            // held at the box's top-left corner: 200 by 100 pixels in a 300 by 300 box is drawn
            // 300 by 150, leaving the room below empty.
            QSizeF tamanho = QSizeF(i.figura.size()).scaled(r.size(), Qt::KeepAspectRatio);
            pintor.drawImage(QRectF(r.topLeft(), tamanho), i.figura);
            break;
        }
        }
    }
    pintor.restore();
}

bool gravaPaginasPdf(const QString& titulo, const QSizeF& papel, const Paginas& paginas, const QString& arquivo,
                     QString* erro)
{
    QPdfWriter pdf(arquivo);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("MORVALINE"));
    pdf.setResolution(300);
    // A landscape sheet arrives with its sides already swapped in papel, so Portrait keeps them
    // from being swapped again. Zero margins put the origin at the sheet's corner.
    pdf.setPageLayout(QPageLayout(QPageSize(papel, QPageSize::Millimeter), QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // The factor repeats the resolution set above; changing one without the other would scale the
    // whole page wrongly.
    const bool ok = desenhaTudo(pdf, paginas, 300 / 25.4, erro);
    // Adds a text only when erro is still empty, so the message of a failed start is kept.
    if (!ok && erro && erro->isEmpty())
        *erro = QStringLiteral("Não foi possível gravar \"%1\".").arg(arquivo);
    return ok;
}

bool gravaDocumentoPdf(const Documento& documento, const QString& arquivo, QString* erro)
{
    return gravaPaginasPdf(documento.titulo, documento.papel, paginasDe(documento), arquivo, erro);
}

bool imprimePaginas(const QString& titulo, const QSizeF& papel, const Paginas& paginas, QString* erro)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Checked before paginas is called, so no page is produced when there is nowhere to print.
    if (info.isNull()) {
        if (erro)
            *erro = QStringLiteral("Nenhuma impressora instalada.");
        return false;
    }
    QPrinter impressora(info, QPrinter::HighResolution);
    impressora.setDocName(titulo);
    // Measures positions from the corner of the sheet instead of the printer's printable area, as
    // in the PDF.
    impressora.setFullPage(true);
    impressora.setPageLayout(QPageLayout(QPageSize(papel, QPageSize::Millimeter), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // The scale comes from the printer itself, because its resolution differs from one device to
    // another.
    return desenhaTudo(impressora, paginas, impressora.resolution() / 25.4, erro);
}

bool imprimeDocumento(const Documento& documento, QString* erro)
{
    return imprimePaginas(documento.titulo, documento.papel, paginasDe(documento), erro);
}

}  // namespace relatorio
