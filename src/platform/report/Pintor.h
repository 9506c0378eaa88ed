#pragma once
#include <QSizeF>
#include <QString>
#include <functional>

class QPainter;

namespace relatorio {

struct Documento;
struct PaginaDoDocumento;

// Draws one page of the model; pixelsPorMm is the device's scale.
void desenhaPagina(QPainter& pintor, const PaginaDoDocumento& pagina, double pixelsPorMm);

// Pages handed one by one to the function given (a layout that keeps no
// page, or a laid-out document's pages).
using Paginas = std::function<void(const std::function<void(const PaginaDoDocumento&)>&)>;
bool gravaPaginasPdf(const QString& titulo, const QSizeF& papel, const Paginas& paginas, const QString& arquivo,
                     QString* erro = nullptr);
bool imprimePaginas(const QString& titulo, const QSizeF& papel, const Paginas& paginas, QString* erro = nullptr);

// The document, all its copies, as a PDF file.
bool gravaDocumentoPdf(const Documento& documento, const QString& arquivo, QString* erro = nullptr);
// The document, all its copies, on the default printer (no dialog).
bool imprimeDocumento(const Documento& documento, QString* erro = nullptr);

}  // namespace relatorio
