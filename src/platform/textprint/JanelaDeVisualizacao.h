#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace matricial {

class Trabalho;

// The preview of a text job: the pages as they will print, one at a time,
// with page buttons, "Imprimir" (sends the job to its output) and "Fechar".
class JanelaDeVisualizacao : public QDialog {
    Q_OBJECT
public:
    explicit JanelaDeVisualizacao(const Trabalho& trabalho, QWidget* pai = nullptr);
    int paginaAtual() const { return pagina_; }

private:
    void mostra(int pagina);
    void imprime();

    const Trabalho& trabalho_;
    int pagina_ = 0;
    QLabel* folha_ = nullptr;
    QLabel* numero_ = nullptr;
};

}  // namespace matricial
