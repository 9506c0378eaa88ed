#pragma once
#include <QString>

class QPainter;

namespace relatorio {

struct Documento;
struct PaginaDoDocumento;

// Draws one page of the model; pixelsPorMm is the device's scale.
void desenhaPagina(QPainter& pintor, const PaginaDoDocumento& pagina, double pixelsPorMm);

// The document, all its copies, as a PDF file.
bool gravaDocumentoPdf(const Documento& documento, const QString& arquivo, QString* erro = nullptr);
// The document, all its copies, on the default printer (no dialog).
bool imprimeDocumento(const Documento& documento, QString* erro = nullptr);

}  // namespace relatorio
