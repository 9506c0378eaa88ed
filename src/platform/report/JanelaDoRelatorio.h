#pragma once
#include "platform/report/Documento.h"
#include "platform/report/PaginasGuardadas.h"

#include <QDialog>

class QLabel;

namespace relatorio {

// The preview of a laid-out report: page through it, zoom, "Imprimir"
// (default printer) and "Fechar". It keeps the pages packed and draws the
// one shown.
class JanelaDoRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit JanelaDoRelatorio(const Documento& documento, QWidget* pai = nullptr);
    JanelaDoRelatorio(const QString& titulo, const QSizeF& papel, int copias, PaginasGuardadas paginas,
                      const QList<NaoColocado>& naoColocados, QWidget* pai = nullptr);
    int paginaAtual() const { return pagina_; }
    double zoom() const { return zoom_; }

private:
    void mostra(int pagina);
    void ajustaZoom(double zoom);
    void imprime();

    QString titulo_;
    QSizeF papel_;
    int copias_ = 1;
    PaginasGuardadas paginas_;
    int pagina_ = 0;
    double zoom_ = 1.0;
    QLabel* folha_ = nullptr;
    QLabel* numero_ = nullptr;
};

}  // namespace relatorio
