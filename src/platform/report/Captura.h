#pragma once
#include "platform/report/Documento.h"

namespace relatorio {

// While it lives, reports asked to preview or print are laid out and kept
// here instead of being shown or printed (tests).
class CapturaDeRelatorios {
public:
    enum class Acao { Visualizar, Imprimir };
    struct Registro {
        Documento documento;
        Acao acao;
    };

    CapturaDeRelatorios();
    ~CapturaDeRelatorios();
    CapturaDeRelatorios(const CapturaDeRelatorios&) = delete;
    CapturaDeRelatorios& operator=(const CapturaDeRelatorios&) = delete;

    QList<Registro> registros;
    const Registro& ultimo() const { return registros.last(); }

    // True when a capture took the document.
    static bool registra(const Documento& documento, Acao acao);
};

}  // namespace relatorio
