/*
 * Tests what becomes of a laid-out report: the PDF file, the painter, the capture that stands in
 * for screen and printer, and the preview window. Several tests build a report with preenche, lay
 * it out whole with monta, and hold the other routes to that document's pages, texts and unplaced
 * memo lines. The capture takes over just by being alive, so it is created before visualiza or
 * imprime is called. The last test does open the modal preview and drives it from a timer that
 * fires inside the window's own event loop.
 */
#include "platform/report/Captura.h"
#include "platform/report/JanelaDoRelatorio.h"
#include "platform/report/PaginaAPagina.h"
#include "platform/report/Pintor.h"
#include "platform/report/Relatorio.h"
#include "support/PastaTemporaria.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "Parcelas.h"

using namespace relatorio;

namespace {

// Heights are in millimetres. A detail band of 6 makes 100 rows need 600 mm, which the tests below
// expect to fill exactly three pages under the 20 mm header. Changing a band height or the row
// count moves those page numbers.
void preenche(Relatorio& r, int linhas)
{
    r.setTitulo(QStringLiteral("Teste"));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    Banda& cabecalho = r.banda(TipoBanda::CabecalhoPagina, 20);
    // This picture is what puts an image object into the PDF, which the first test looks for.
    cabecalho.figura(QStringLiteral("logo"), {0, 0, 20, 10}, logo);
    cabecalho.moldura({0, 0, 190, 18}, 1);
    cabecalho.elipse({170, 2, 10, 10});
    Banda& detalhe = r.banda(TipoBanda::Detalhe, 6);
    detalhe.campo(QStringLiteral("n"), {0, 0, 50, 5}, QStringLiteral("N"), QStringLiteral("###,##0.00"));
    Linhas l;
    // Steps of 1.5 give each row its own value, some with a fraction for the mask to print: rows
    // 0, 1 and 2 hold 0, 1.5 and 3, and the third is later expected as "3,00".
    for (int i = 0; i < linhas; ++i)
        l.append({{QStringLiteral("N"), i * 1.5}});
    r.setLinhas(l);
}

// Counts the page objects by their type entry in the raw bytes, so it relies on those dictionaries
// being written uncompressed. The page tree's "/Type /Pages" begins with the same 11 characters;
// the character after them tells the two apart.
int contaPaginasDoPdf(const QByteArray& pdf)
{
    int n = 0;
    for (qsizetype p = pdf.indexOf("/Type /Page"); p >= 0; p = pdf.indexOf("/Type /Page", p + 1))
        if (pdf.mid(p + 11, 1) != "s")
            ++n;
    return n;
}

}  // namespace

TEST(SaidaDoRelatorio, PdfComTodasAsPaginasDeTodasAsCopias)
{
    PastaTemporaria pasta;
    Relatorio r;
    preenche(r, 100);
    // Copies multiply the pages of the PDF, not those of the layout: monta still gives 3 pages,
    // while the file must hold 2 * 3 = 6.
    r.setCopias(2);
    const int paginas = int(r.monta().paginas.size());
    ASSERT_EQ(paginas, 3);
    QString erro;
    // An assertion, because the checks below read the file this call writes; the error text goes
    // into the failure message.
    ASSERT_TRUE(r.gravaPdf(pasta.arquivo(QStringLiteral("r.pdf")), &erro)) << erro.toStdString();
    const QByteArray pdf = pasta.le(QStringLiteral("r.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_GT(pdf.size(), 2000);
    EXPECT_EQ(contaPaginasDoPdf(pdf), 2 * paginas);
    EXPECT_TRUE(pdf.contains("/Subtype /Image"));
}

// Printing and PDF take the pages as they are laid out: the same pages, in
// order, with their numbers and the title on the first only.
TEST(SaidaDoRelatorio, PaginaAPaginaSaemAsMesmasPaginasDaMontagem)
{
    Relatorio r;
    preenche(r, 100);
    // These bands are added after the detail band, yet the title must come out at the top of the
    // report: a band's type, not the order of the calls, decides where it prints.
    r.banda(TipoBanda::Titulo, 8).texto(QStringLiteral("titulo"), {0, 0, 100, 6}, QStringLiteral("TÍTULO"));
    r.banda(TipoBanda::RodapePagina, 8)
        .sistema(QStringLiteral("pagina"), {0, 1, 40, 5}, Sistema::NumeroDaPagina, QStringLiteral("Pág. "));
    const Documento inteiro = r.monta();
    // Three pages or more give a first, a middle and a last one, so a title or page number
    // repeated or lost on any of them shows.
    ASSERT_GE(inteiro.paginas.size(), 3);
    QList<QStringList> entregues;
    QList<int> itens;
    // The callback receives one page at a time and copies out its texts and item count, so the
    // test does not depend on the page outliving the call.
    const int n = montaPaginaAPagina(r, [&](const PaginaDoDocumento& p) {
        entregues << p.textos();
        itens << int(p.itens.size());
    });
    // Both sizes are asserted first because the loop below indexes the two lists by the same page
    // number.
    ASSERT_EQ(n, inteiro.paginas.size());
    ASSERT_EQ(entregues.size(), inteiro.paginas.size());
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(entregues[i], inteiro.paginas[i].textos()) << i;
        // The item count covers what a list of texts cannot show, such as the frame, the ellipse
        // and the picture of the header.
        EXPECT_EQ(itens[i], inteiro.paginas[i].itens.size()) << i;
        EXPECT_TRUE(entregues[i].contains(QStringLiteral("Pág. %1").arg(i + 1))) << i;
        // Compared with i == 0, this checks both sides: the title is present on the first page and
        // absent from the others.
        EXPECT_EQ(entregues[i].contains(QStringLiteral("TÍTULO")), i == 0) << i;
    }
    PastaTemporaria pasta;
    QString erro;
    ASSERT_TRUE(r.gravaPdf(pasta.arquivo(QStringLiteral("uma.pdf")), &erro)) << erro.toStdString();
    EXPECT_EQ(contaPaginasDoPdf(pasta.le(QStringLiteral("uma.pdf"))), n);
}

// The folder must not exist on the machine that runs the test. A failed write has to return false
// and also fill in the error text, since the caller has nothing else to show.
TEST(SaidaDoRelatorio, PdfEmPastaInexistenteFalha)
{
    Relatorio r;
    preenche(r, 1);
    QString erro;
    EXPECT_FALSE(r.gravaPdf(QStringLiteral("/nao/existe/r.pdf"), &erro));
    EXPECT_FALSE(erro.isEmpty());
}

TEST(SaidaDoRelatorio, PintorDesenhaOsItensNaEscalaDoDispositivo)
{
    PaginaDoDocumento pagina;
    Item barra;
    barra.tipo = Item::Tipo::Retangulo;
    // At 2 pixels per millimetre the bar from 10 to 20 mm covers pixels 20 to 40. Pixel 30 is
    // inside and 50 is past it; pixel 10 would be black if the scale were ignored.
    barra.area = QRectF(10, 10, 10, 10);
    barra.preenchido = true;
    pagina.itens.append(barra);
    QImage imagem(100, 100, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    desenhaPagina(pintor, pagina, 2.0);  // 2 px per mm
    // Painting has to end before the image is read back.
    pintor.end();
    EXPECT_EQ(imagem.pixelColor(30, 30), QColor(Qt::black));
    EXPECT_EQ(imagem.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_EQ(imagem.pixelColor(10, 10), QColor(Qt::white));
}

// The capture is never handed to the report; while it exists, visualiza opens no window and
// imprime reports success, each leaving one record in the order of the calls.
TEST(SaidaDoRelatorio, CapturaGuardaVisualizacaoEImpressao)
{
    CapturaDeRelatorios captura;
    Relatorio r;
    preenche(r, 3);
    r.visualiza();
    EXPECT_TRUE(r.imprime());
    ASSERT_EQ(captura.registros.size(), 2);
    EXPECT_EQ(captura.registros[0].acao, CapturaDeRelatorios::Acao::Visualizar);
    EXPECT_EQ(captura.registros[1].acao, CapturaDeRelatorios::Acao::Imprimir);
    // Index 2 is the third row: 2 * 1.5 = 3, printed through the mask with a decimal comma.
    EXPECT_EQ(captura.ultimo().documento.paginas[0].doElemento(QStringLiteral("n"))[2].texto, QStringLiteral("3,00"));
}

// The benchmarks capture a report laid out as the preview lays it out:
// the same pages and the same texts left out, no document kept.
TEST(SaidaDoRelatorio, CapturaComoAJanelaContaAsPaginasDaMontagem)
{
    Relatorio r;
    preenche(r, 100);
    // A memo whose fixed box holds two of its six lines.
    r.banda(TipoBanda::Titulo, 12)
        .memo(QStringLiteral("parcelas"), {0, 0, 40, 10},
              {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"), QStringLiteral("L4"),
               QStringLiteral("L5"), QStringLiteral("L6")},
              Fonte{Familia::Proporcional, 8});
    const Documento inteiro = r.monta();
    ASSERT_GE(inteiro.paginas.size(), 3);
    // Something must have been left out, or the comparison of the two descriptions below would
    // only match nothing with nothing.
    ASSERT_FALSE(inteiro.naoColocados.isEmpty());
    CapturaDeRelatorios captura(CapturaDeRelatorios::Montagem::ComoAJanela);
    r.visualiza();
    EXPECT_TRUE(r.imprime());
    ASSERT_EQ(captura.registros.size(), 2);
    for (const auto& registro : captura.registros) {
        EXPECT_EQ(registro.paginas, inteiro.paginas.size());
        // In this mode the page count is kept as a number and the pages are dropped; the title and
        // the unplaced lines stay in the document.
        EXPECT_TRUE(registro.documento.paginas.isEmpty());
        EXPECT_EQ(registro.documento.titulo, QStringLiteral("Teste"));
        EXPECT_EQ(descricaoDosNaoColocados(registro.documento.naoColocados),
                  descricaoDosNaoColocados(inteiro.naoColocados));
    }
}

// The window is not shown here: the clicks go straight to the buttons, found by object name.
// Renaming a button makes findChild return null.
TEST(JanelaDoRelatorio, PaginaEAmplia)
{
    Relatorio r;
    preenche(r, 100);
    JanelaDoRelatorio janela(r.monta());
    auto* numero = janela.findChild<QLabel*>(QStringLiteral("numeroDaPagina"));
    ASSERT_NE(numero, nullptr);
    EXPECT_EQ(numero->text(), QStringLiteral("Página 1 de 3"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btUltima")), Qt::LeftButton);
    EXPECT_EQ(numero->text(), QStringLiteral("Página 3 de 3"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btAnterior")), Qt::LeftButton);
    // paginaAtual counts from 0 while the label counts from 1: one step back from "Página 3 de 3"
    // is index 1.
    EXPECT_EQ(janela.paginaAtual(), 1);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btMaisZoom")), Qt::LeftButton);
    EXPECT_NEAR(janela.zoom(), 1.25, 1e-9);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btFechar")), Qt::LeftButton);
    EXPECT_EQ(janela.result(), QDialog::Rejected);
}

// What the layout could not place is said above the preview's pages; a
// report that fits shows no such note.
TEST(JanelaDoRelatorio, DizAcimaDasPaginasOQueNaoCoube)
{
    Relatorio r;
    r.setTitulo(QStringLiteral("Etiquetas"));
    QStringList linhas;
    for (int i = 1; i <= 5; ++i)
        linhas << QStringLiteral("PARCELA %1").arg(i);
    r.banda(TipoBanda::Detalhe, 10).memo(QStringLiteral("parcelas"), {0, 0, 50, 9}, linhas);
    // One row without any fields is enough to print the detail band once.
    r.setLinhas({{}});
    JanelaDoRelatorio janela(r.monta());
    auto* aviso = janela.findChild<QLabel*>(QStringLiteral("naoColocados"));
    ASSERT_NE(aviso, nullptr);
    EXPECT_TRUE(aviso->text().startsWith(QStringLiteral("O relatório \"Etiquetas\" não coube inteiro")));
    EXPECT_TRUE(aviso->text().contains(QStringLiteral("Página 1, parcelas: \"PARCELA 3 / PARCELA 4 / PARCELA 5\"")))
        << aviso->text().toStdString();

    Relatorio cabe;
    // The same box with just the first two lines fits. The label is then not created at all,
    // rather than left empty.
    cabe.banda(TipoBanda::Detalhe, 10).memo(QStringLiteral("parcelas"), {0, 0, 50, 9}, linhas.mid(0, 2));
    cabe.setLinhas({{}});
    JanelaDoRelatorio semAviso(cabe.monta());
    EXPECT_EQ(semAviso.findChild<QLabel*>(QStringLiteral("naoColocados")), nullptr);
}

namespace {

// A page as the preview draws it at 100%.
QImage comoAVisualizacaoDesenha(const PaginaDoDocumento& pagina, const QSizeF& papel)
{
    // Pixels per millimetre at 96 dots per inch, about 3.78. Sizes round up: a 148 mm width gives
    // 559.4, so 560 pixels.
    const double k = 96 / 25.4;
    QImage imagem(QSize(int(std::ceil(papel.width() * k)), int(std::ceil(papel.height() * k))), QImage::Format_RGB32);
    // Fonts sized in points take their pixel size from the image's resolution, so it must be set
    // before painting; 96 / 0.0254 rounds to 3780 dots per metre.
    imagem.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
    imagem.setDotsPerMeterY(int(std::lround(96 / 0.0254)));
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    // The images are compared pixel by pixel, so the smoothing hints have to match those the
    // preview uses.
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    desenhaPagina(pintor, pagina, k);
    pintor.end();
    return imagem;
}

}  // namespace

// The preview lays the report out page by page and keeps the pages packed:
// it shows the same pages as the whole layout, a band continued over pages
// and the note of what did not fit included.
TEST(JanelaDoRelatorio, VisualizacaoMostraAsPaginasDaMontagem)
{
    Relatorio r;
    r.setTitulo(QStringLiteral("Parcelas"));
    r.setPapel(QPageSize::A5);
    r.banda(TipoBanda::CabecalhoPagina, 12)
        .sistema(QStringLiteral("pagina"), {0, 0, 40, 5}, Sistema::NumeroDaPagina, QStringLiteral("Pág. "));
    Banda& detalhe = r.banda(TipoBanda::Detalhe, 30);
    detalhe.campo(QStringLiteral("aluno"), {0, 0, 60, 5}, QStringLiteral("ALUNO"));
    // This memo may grow: 90 lines do not fit in a 20 mm box, so the band runs on over the next
    // pages.
    detalhe.memo(QStringLiteral("parcelas"), {0, 6, 60, 20}).estica = true;
    // This one keeps its 4 mm, enough for one line; the second feeds the note about what did not
    // fit.
    detalhe.memo(QStringLiteral("aviso"), {70, 6, 50, 4}, {QStringLiteral("CABE"), QStringLiteral("NÃO CABE")});
    listaAsParcelasDaLinha(detalhe);
    r.setLinhas({{{QStringLiteral("ALUNO"), QStringLiteral("ANA")}, {QStringLiteral("N"), 90}},
                 {{QStringLiteral("ALUNO"), QStringLiteral("BIA")}, {QStringLiteral("N"), 2}}});
    const Documento inteiro = r.monta();
    ASSERT_GE(inteiro.paginas.size(), 3);
    ASSERT_FALSE(inteiro.naoColocados.isEmpty());

    bool vista = false;
    // visualiza blocks until the window closes, so the checks are queued beforehand and run once
    // its event loop starts. The captured locals stay alive because the test is still inside that
    // call.
    QTimer::singleShot(0, [&] {
        auto* janela = qobject_cast<JanelaDoRelatorio*>(QApplication::activeModalWidget());
        if (!janela)
            return;
        // Without this flag the test would pass even if the window never opened and no check ran.
        vista = true;
        const auto* numero = janela->findChild<QLabel*>(QStringLiteral("numeroDaPagina"));
        const auto* aviso = janela->findChild<QLabel*>(QStringLiteral("naoColocados"));
        EXPECT_EQ(aviso ? aviso->text() : QString(), avisoDeNaoColocados(QStringLiteral("Parcelas"), inteiro.naoColocados));
        const auto* folha = janela->findChild<QScrollArea*>()->widget();
        // The window opens on page 1 and each pass ends by clicking next, so page p is on show
        // when pass p begins.
        for (int p = 0; p < inteiro.paginas.size(); ++p) {
            EXPECT_EQ(numero->text(), QStringLiteral("Página %1 de %2").arg(p + 1).arg(inteiro.paginas.size()));
            // Images of different formats do not compare equal, so the pixmap is brought to the
            // format of the expected image.
            const QImage mostrada = qobject_cast<const QLabel*>(folha)->pixmap().toImage().convertToFormat(
                QImage::Format_RGB32);
            EXPECT_TRUE(mostrada == comoAVisualizacaoDesenha(inteiro.paginas[p], inteiro.papel)) << "page " << p + 1;
            QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("btProxima")), Qt::LeftButton);
        }
        // Closes the window, which lets visualiza return; otherwise the test would wait forever.
        janela->reject();
    });
    r.visualiza();
    EXPECT_TRUE(vista);
}
