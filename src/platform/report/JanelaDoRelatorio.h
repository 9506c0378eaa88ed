#pragma once
#include "platform/report/Documento.h"

#include <QDialog>

class QLabel;

namespace relatorio {

// The preview of a laid-out report: page through it, zoom, "Imprimir"
// (default printer) and "Fechar".
class JanelaDoRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit JanelaDoRelatorio(const Documento& documento, QWidget* pai = nullptr);
    int paginaAtual() const { return pagina_; }
    double zoom() const { return zoom_; }

private:
    void mostra(int pagina);
    void ajustaZoom(double zoom);
    void imprime();

    Documento documento_;
    int pagina_ = 0;
    double zoom_ = 1.0;
    QLabel* folha_ = nullptr;
    QLabel* numero_ = nullptr;
};

}  // namespace relatorio
