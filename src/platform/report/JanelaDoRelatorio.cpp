/*
 * Shows a paginated report on screen, one page at a time, and sends it to print. The buttons, the
 * shortcuts and the zoom all end in mostra, which limits the page number, redraws that page into a
 * fresh image and puts it on the label. Printing does not use that image: it walks the stored
 * pages again and closes the dialog only on success.
 */
#include "platform/report/JanelaDoRelatorio.h"

#include "platform/report/Pintor.h"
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
#include <cmath>

namespace relatorio {

JanelaDoRelatorio::JanelaDoRelatorio(const Documento& documento, QWidget* pai)
    : JanelaDoRelatorio(documento.titulo, documento.papel, documento.copias, PaginasGuardadas(documento.paginas),
                        documento.naoColocados, pai)
{
}

JanelaDoRelatorio::JanelaDoRelatorio(const QString& titulo, const QSizeF& papel, int copias, PaginasGuardadas paginas,
                                     const QList<NaoColocado>& naoColocados, QWidget* pai)
    : QDialog(pai), titulo_(titulo), papel_(papel), copias_(copias), paginas_(std::move(paginas))
{
    setObjectName(QStringLiteral("JanelaDoRelatorio"));
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Visualização") : titulo);
    auto* coluna = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto botao = [&](const QString& texto, const QString& nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        // Push buttons in a QDialog are auto-default, so Enter would otherwise click one of them.
        b->setAutoDefault(false);
        barra->addWidget(b);
        return b;
    };
    auto* primeira = botao(QStringLiteral("<<"), QStringLiteral("btPrimeira"));
    auto* anterior = botao(QStringLiteral("<"), QStringLiteral("btAnterior"));
    numero_ = new QLabel(this);
    numero_->setObjectName(QStringLiteral("numeroDaPagina"));
    barra->addWidget(numero_);
    auto* proxima = botao(QStringLiteral(">"), QStringLiteral("btProxima"));
    auto* ultima = botao(QStringLiteral(">>"), QStringLiteral("btUltima"));
    auto* menos = botao(QStringLiteral("-"), QStringLiteral("btMenosZoom"));
    auto* mais = botao(QStringLiteral("+"), QStringLiteral("btMaisZoom"));
    barra->addStretch();
    auto* imprimir = botao(QStringLiteral("Imprimir"), QStringLiteral("btImprimir"));
    auto* fechar = botao(QStringLiteral("Fechar"), QStringLiteral("btFechar"));
    coluna->addLayout(barra);

    // Texts the layout could not place: said above the pages.
    const QString aviso = avisoDeNaoColocados(titulo, naoColocados);
    if (!aviso.isEmpty())
        coluna->addWidget(ui::avisoDaVisualizacao(aviso, QStringLiteral("naoColocados"), this));

    folha_ = new QLabel(this);
    folha_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* rolagem = new QScrollArea(this);
    rolagem->setWidget(folha_);
    // Lets the label fill a viewport larger than the page, which is what gives its centring any
    // effect.
    rolagem->setWidgetResizable(true);
    rolagem->setBackgroundRole(QPalette::Dark);
    coluna->addWidget(rolagem, 1);

    connect(primeira, &QPushButton::clicked, this, [this] { mostra(0); });
    // No bounds check here: mostra limits whatever number it gets, even the -1 that btUltima
    // passes when there are no pages.
    connect(anterior, &QPushButton::clicked, this, [this] { mostra(pagina_ - 1); });
    connect(proxima, &QPushButton::clicked, this, [this] { mostra(pagina_ + 1); });
    connect(ultima, &QPushButton::clicked, this, [this] { mostra(int(paginas_.tamanho()) - 1); });
    connect(menos, &QPushButton::clicked, this, [this] { ajustaZoom(zoom_ / 1.25); });
    connect(mais, &QPushButton::clicked, this, [this] { ajustaZoom(zoom_ * 1.25); });
    connect(imprimir, &QPushButton::clicked, this, &JanelaDoRelatorio::imprime);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    new QShortcut(QKeySequence(Qt::Key_PageDown), this, [this] { mostra(pagina_ + 1); });
    new QShortcut(QKeySequence(Qt::Key_PageUp), this, [this] { mostra(pagina_ - 1); });
    resize(900, 720);
    // Comes last because mostra writes to numero_ and folha_, which must exist by then.
    mostra(0);
}

void JanelaDoRelatorio::ajustaZoom(double zoom)
{
    // Steps are not always undone exactly at the limits: from about 3.81, "+" stops at 4.0 and "-"
    // then gives 3.2.
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    mostra(pagina_);
}

void JanelaDoRelatorio::mostra(int pagina)
{
    const int total = int(paginas_.tamanho());
    // The inner max keeps the upper bound at 0 for an empty report, as std::clamp needs low <=
    // high. With 5 pages, a request for 7 becomes 4, shown as page 5.
    pagina_ = std::clamp(pagina, 0, std::max(0, total - 1));
    numero_->setText(QStringLiteral("Página %1 de %2").arg(total ? pagina_ + 1 : 0).arg(total));
    if (total == 0) {
        folha_->clear();
        return;
    }
    const double dpi = 96 * zoom_;
    // Pixels per millimetre: at zoom 1, 96 / 25.4 is about 3.78, so a 210 mm width takes 794
    // pixels, rounded up to keep the last fraction.
    const double k = dpi / 25.4;
    QImage imagem(QSize(int(std::ceil(papel_.width() * k)), int(std::ceil(papel_.height() * k))),
                  QImage::Format_RGB32);
    // Keeps the image's resolution in step with the zoom, so that anything sized in points grows
    // with the page.
    imagem.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    imagem.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // A new QImage starts with undefined pixels.
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    desenhaPagina(pintor, paginas_.pagina(pagina_), k);
    pintor.end();
    folha_->setPixmap(QPixmap::fromImage(imagem));
}

void JanelaDoRelatorio::imprime()
{
    QString erro;
    // Walks the whole set once per copy, so copies follow one another as complete sets; a count of
    // zero or less sends nothing.
    const auto todas = [this](const std::function<void(const PaginaDoDocumento&)>& destino) {
        for (int c = 0; c < copias_; ++c)
            paginas_.percorre(destino);
    };
    // On failure the dialog stays open after the message, so printing can be tried again.
    if (!imprimePaginas(titulo_, papel_, todas, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    accept();
}

}  // namespace relatorio
