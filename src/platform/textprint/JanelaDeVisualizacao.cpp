/*
 * Shows a job one page at a time in a dialog and can send it to its output. Buttons and shortcuts
 * all go through mostra, which limits the page number, renders that page into an image and puts it
 * in the label inside the scroll area. Printing sends the whole job, not just the visible page,
 * and the dialog closes only when that succeeds.
 */
#include "platform/textprint/JanelaDeVisualizacao.h"

#include "platform/textprint/DesenhoDaPagina.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formularios.h"
#include "platform/ui/Mensagens.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace matricial {

// The job is held by reference, not copied, so it must outlive the window. encerraTrabalho meets
// this by running the dialog with exec while the job is still in scope.
JanelaDeVisualizacao::JanelaDeVisualizacao(const Trabalho& trabalho, QWidget* pai) : QDialog(pai), trabalho_(trabalho)
{
    setObjectName(QStringLiteral("JanelaDeVisualizacaoMatricial"));
    setWindowTitle(trabalho.titulo().isEmpty() ? QStringLiteral("Visualização") : trabalho.titulo());
    auto* coluna = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto* primeira = new QPushButton(QStringLiteral("<<"), this);
    auto* anterior = new QPushButton(QStringLiteral("<"), this);
    numero_ = new QLabel(this);
    numero_->setObjectName(QStringLiteral("numeroDaPagina"));
    auto* proxima = new QPushButton(QStringLiteral(">"), this);
    auto* ultima = new QPushButton(QStringLiteral(">>"), this);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("btImprimir"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btFechar"));
    anterior->setObjectName(QStringLiteral("btAnterior"));
    proxima->setObjectName(QStringLiteral("btProxima"));
    for (QWidget* w : {static_cast<QWidget*>(primeira), static_cast<QWidget*>(anterior), static_cast<QWidget*>(numero_),
                       static_cast<QWidget*>(proxima), static_cast<QWidget*>(ultima)})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(imprimir);
    barra->addWidget(fechar);
    coluna->addLayout(barra);

    // Texts outside the pages: said above the pages, and the job cannot be
    // printed short.
    const QString transbordo = avisoDeTransbordo(trabalho);
    if (!transbordo.isEmpty()) {
        coluna->addWidget(ui::avisoDaVisualizacao(transbordo, QStringLiteral("transbordo"), this));
        // The warning stays visible while the pages can still be browsed; only the print button is
        // blocked.
        imprimir->setEnabled(false);
    }

    folha_ = new QLabel(this);
    folha_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* rolagem = new QScrollArea(this);
    rolagem->setWidget(folha_);
    rolagem->setWidgetResizable(true);
    rolagem->setBackgroundRole(QPalette::Dark);
    coluna->addWidget(rolagem, 1);

    connect(primeira, &QPushButton::clicked, this, [this] { mostra(0); });
    // The handlers pass the neighbouring page without checking the ends, because mostra clamps it:
    // "previous" on the first page just draws that page again.
    connect(anterior, &QPushButton::clicked, this, [this] { mostra(pagina_ - 1); });
    connect(proxima, &QPushButton::clicked, this, [this] { mostra(pagina_ + 1); });
    connect(ultima, &QPushButton::clicked, this, [this] { mostra(trabalho_.paginas() - 1); });
    connect(imprimir, &QPushButton::clicked, this, &JanelaDeVisualizacao::imprime);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    new QShortcut(QKeySequence(Qt::Key_PageDown), this, [this] { mostra(pagina_ + 1); });
    new QShortcut(QKeySequence(Qt::Key_PageUp), this, [this] { mostra(pagina_ - 1); });
    resize(900, 700);
    // Runs last because mostra writes to numero_ and folha_, which must already exist.
    mostra(0);
}

void JanelaDeVisualizacao::mostra(int pagina)
{
    // The inner max keeps the upper bound from falling to -1 for a job with no pages; std::clamp
    // requires a lower bound no greater than the upper one.
    pagina_ = std::clamp(pagina, 0, std::max(0, trabalho_.paginas() - 1));
    numero_->setText(QStringLiteral("Página %1 de %2").arg(pagina_ + 1).arg(trabalho_.paginas()));
    const QSizeF polegadas = tamanhoDaPaginaEmPolegadas(trabalho_.formato());
    const double dpi = 96;
    // At 96 dots per inch a page of 8 x 11 inches becomes an image of 768 x 1056 pixels.
    QImage imagem((polegadas * dpi).toSize(), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    desenhaPagina(pintor, trabalho_, pagina_, QRectF(QPointF(0, 0), imagem.size()));
    // Painting has to finish before the image is converted to a pixmap.
    pintor.end();
    folha_->setPixmap(QPixmap::fromImage(imagem));
}

void JanelaDeVisualizacao::imprime()
{
    QString erro;
    // On failure the window stays open with the reason shown, so the user can try again or close
    // it.
    if (!enviaParaSaida(trabalho_, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    accept();
}

}  // namespace matricial
