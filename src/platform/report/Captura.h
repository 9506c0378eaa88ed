#pragma once
#include "platform/report/Documento.h"

namespace relatorio {

class Relatorio;

// While it lives, reports asked to preview or print are laid out and kept
// here instead of being shown or printed (tests, benchmarks).
class CapturaDeRelatorios {
public:
    enum class Acao { Visualizar, Imprimir };
    // How a report is laid out when captured: whole, into the record's
    // document (tests read its pages); or as the preview and the printer
    // lay it out, page by page, the preview packing each page as it keeps
    // them, and only the number of pages kept (benchmarks time the
    // window's own work).
    enum class Montagem { Documento, ComoAJanela };
    struct Registro {
        Documento documento;  // no pages when laid out as the window does
        Acao acao;
        int paginas = 0;
    };

    explicit CapturaDeRelatorios(Montagem montagem = Montagem::Documento);
    ~CapturaDeRelatorios();
    CapturaDeRelatorios(const CapturaDeRelatorios&) = delete;
    CapturaDeRelatorios& operator=(const CapturaDeRelatorios&) = delete;

    QList<Registro> registros;
    const Registro& ultimo() const { return registros.last(); }

    // True when a capture took the report (laid out as it asks).
    static bool captura(Relatorio& relatorio, Acao acao);

private:
    Montagem montagem_;
};

}  // namespace relatorio
