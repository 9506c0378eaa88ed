#include "platform/report/PaginasGuardadas.h"
#include "platform/report/Relatorio.h"

#include <QImage>
#include <gtest/gtest.h>

#include "Parcelas.h"

#include "support/ImpressaoQt.h"

using namespace relatorio;

namespace {

void esperaIgual(const Item& guardado, const Item& montado, const std::string& onde)
{
    SCOPED_TRACE(onde);
    EXPECT_EQ(guardado.tipo, montado.tipo);
    EXPECT_EQ(guardado.nome, montado.nome);
    EXPECT_EQ(guardado.banda, montado.banda);
    // Exactly as laid out, to the last bit: the preview and its printout
    // fall on the same pixels as a printout made without it.
    for (auto [a, b] : {std::pair{guardado.area.x(), montado.area.x()}, {guardado.area.y(), montado.area.y()},
                        {guardado.area.width(), montado.area.width()}, {guardado.area.height(), montado.area.height()},
                        {guardado.reta.x1(), montado.reta.x1()}, {guardado.reta.y1(), montado.reta.y1()},
                        {guardado.reta.x2(), montado.reta.x2()}, {guardado.reta.y2(), montado.reta.y2()},
                        {guardado.espessura, montado.espessura}, {guardado.fonte.pontos, montado.fonte.pontos}})
        EXPECT_EQ(a, b);
    EXPECT_EQ(guardado.texto, montado.texto);
    EXPECT_EQ(guardado.fonte.familia, montado.fonte.familia);
    EXPECT_EQ(guardado.fonte.negrito, montado.fonte.negrito);
    EXPECT_EQ(guardado.fonte.italico, montado.fonte.italico);
    EXPECT_EQ(guardado.fonte.sublinhado, montado.fonte.sublinhado);
    EXPECT_EQ(guardado.alinhamento, montado.alinhamento);
    EXPECT_EQ(guardado.noQuadro, montado.noQuadro);
    EXPECT_EQ(guardado.hachura, montado.hachura);
    EXPECT_EQ(guardado.preenchido, montado.preenchido);
    EXPECT_TRUE(guardado.figura == montado.figura);
    EXPECT_EQ(guardado.proporcional, montado.proporcional);
}

}  // namespace

// Every kind of item a layout makes comes back from the packed pages as it
// was laid out: pictures, frames, filled and outlined shapes, lines of any
// thickness, a chart's hatched bars, texts shrunk to their box, accents and
// letters outside the basic plane, a band continued over pages, a page with
// no item.
TEST(PaginasGuardadas, CadaItemVoltaComoFoiMontado)
{
    Relatorio r;
    r.setPapel(QPageSize::A5);
    r.setMargens({10, 10, 10, 10});
    QImage logo(30, 12, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QImage selo(8, 8, QImage::Format_ARGB32);
    selo.fill(Qt::red);
    Banda& cabecalho = r.banda(TipoBanda::CabecalhoPagina, 20);
    cabecalho.figura(QStringLiteral("logo"), {0, 0, 20, 10}, logo);
    cabecalho.figura(QStringLiteral("selo"), {22, 0, 8, 8}, selo).proporcional = false;
    cabecalho.moldura({0, 0, 128, 18}, 0.8);
    cabecalho.elipse({110, 2, 10, 10}).preenchido = true;
    cabecalho.sistema(QStringLiteral("pagina"), {90, 12, 30, 5}, Sistema::NumeroDaPagina, QStringLiteral("Pág.: "),
                      Fonte{Familia::Fixa, 7, false, true, true}, Alinhamento::Direita);
    Banda& detalhe = r.banda(TipoBanda::Detalhe, 24);
    detalhe.campo(QStringLiteral("aluno"), {0, 0, 30, 5}, QStringLiteral("ALUNO"), {},
                  Fonte{Familia::Proporcional, 10, true}, Alinhamento::Centro)
        .ajusta = true;
    detalhe.linha({0, 5.5}, {128, 5.5}, 0.15);
    detalhe.memo(QStringLiteral("parcelas"), {0, 6, 60, 12}, {}, Fonte{Familia::Proporcional, 8}).estica = true;
    GraficoDeBarras g;
    g.rotulos = {QStringLiteral("1º"), QStringLiteral("2º")};
    g.valores = {3, 1};
    detalhe.grafico(QStringLiteral("grafico"), {64, 6, 60, 16}, g);
    listaAsParcelasDaLinha(detalhe, QStringLiteral("PARCELA %1 – ÇÃO 𝄞"));
    r.setLinhas({{{QStringLiteral("ALUNO"), QStringLiteral("JOÃO DA CONCEIÇÃO DE ASSUNÇÃO E ALBUQUERQUE")},
                  {QStringLiteral("N"), 100}},
                 {{QStringLiteral("ALUNO"), QStringLiteral("BIA")}, {QStringLiteral("N"), 0}}});
    Documento d = r.monta();
    d.paginas.append(PaginaDoDocumento{});
    ASSERT_GE(d.paginas.size(), 4);

    const PaginasGuardadas guardadas(d.paginas);
    ASSERT_EQ(guardadas.tamanho(), d.paginas.size());
    QList<Item::Tipo> tipos;
    for (qsizetype p = 0; p < d.paginas.size(); ++p) {
        const PaginaDoDocumento pagina = guardadas.pagina(p);
        ASSERT_EQ(pagina.itens.size(), d.paginas[p].itens.size()) << "page " << p + 1;
        for (qsizetype i = 0; i < pagina.itens.size(); ++i) {
            esperaIgual(pagina.itens[i], d.paginas[p].itens[i], "page " + std::to_string(p + 1) + ", item " + std::to_string(i));
            tipos.append(pagina.itens[i].tipo);
        }
    }
    for (Item::Tipo t : {Item::Tipo::Texto, Item::Tipo::Linha, Item::Tipo::Retangulo, Item::Tipo::Elipse, Item::Tipo::Figura})
        EXPECT_TRUE(tipos.contains(t)) << int(t);

    qsizetype percorridas = 0;
    guardadas.percorre([&](const PaginaDoDocumento& pagina) {
        EXPECT_EQ(pagina.textos(), d.paginas[percorridas].textos());
        ++percorridas;
    });
    EXPECT_EQ(percorridas, d.paginas.size());
}

// Pages packed one at a time, each freed before the next is made, as a
// long job packs them: items whose names come in another order from page to
// page, names made anew for each page (a freed name's text may hold another
// next page, at the same address), the same name in other boxes. Every item
// comes back with its own name and box.
TEST(PaginasGuardadas, CadaItemVoltaComOSeuNomeEOSeuQuadro)
{
    const QString fixos[] = {QStringLiteral("aluno"), QStringLiteral("valor"), QStringLiteral("data")};
    auto pagina = [&](int p) {
        PaginaDoDocumento pagina;
        for (int k = 0; k < 6; ++k) {
            Item i;
            i.tipo = Item::Tipo::Texto;
            i.texto = QStringLiteral("t%1").arg(k);
            i.nome = k % 2 ? fixos[(p + k) % 3] : QStringLiteral("n%1").arg((p * 7 + k) % 5);
            i.area = QRectF(k * (p % 3), p, 10 + (p + k) % 2, 5);
            pagina.itens.append(i);
        }
        return pagina;
    };
    PaginasGuardadas guardadas;
    for (int p = 0; p < 12; ++p)
        guardadas.guarda(pagina(p));
    for (int p = 0; p < 12; ++p) {
        const PaginaDoDocumento montada = pagina(p), guardada = guardadas.pagina(p);
        ASSERT_EQ(guardada.itens.size(), montada.itens.size());
        for (qsizetype i = 0; i < montada.itens.size(); ++i)
            esperaIgual(guardada.itens[i], montada.itens[i], "page " + std::to_string(p + 1) + ", item " + std::to_string(i));
    }
}
