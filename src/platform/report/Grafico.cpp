/*
 * Lays a bar chart out as items in millimetres. The plot rectangle is cut from the area first,
 * then the Y range is settled, and axes, ticks, titles and bars are all placed from those two. Y
 * grows downwards, so heights are subtracted from the bottom of the plot.
 */
#include "platform/report/Grafico.h"

#include "platform/report/Relatorio.h"
#include "platform/ui/Mascara.h"

#include <algorithm>

namespace relatorio {

void desenhaGraficoDeBarras(const GraficoDeBarras& g, const QRectF& area, const QString& nome, TipoBanda banda,
                            QList<Item>& itens)
{
    const Fonte pequena{Familia::Proporcional, 7};
    const Fonte titulos{Familia::Proporcional, 8, true};
    auto texto = [&](const QString& sufixo, const QRectF& r, const QString& t, const Fonte& f, Alinhamento a) {
        Item i;
        i.nome = nome + sufixo;
        i.banda = banda;
        i.area = r;
        i.texto = t;
        i.fonte = f;
        i.alinhamento = a;
        itens.append(i);
    };
    auto reta = [&](const QPointF& a, const QPointF& b) {
        Item i;
        i.tipo = Item::Tipo::Linha;
        i.nome = nome + QStringLiteral(".eixo");
        i.banda = banda;
        i.reta = QLineF(a, b);
        // The vertical axis is given from bottom to top, which makes a negative height;
        // normalized() turns it into a proper box.
        i.area = QRectF(a, b).normalized();
        i.espessura = 0.2;
        itens.append(i);
    };

    const double larguraLegenda = g.legenda ? std::min(45.0, area.width() * 0.25) : 0;
    // The margins leave room for the scale on the left and for labels and the X title below. An
    // area of 100 x 60 with a legend gives 25 to the legend and a plot of 53 x 42.
    const QRectF plano(area.left() + 18, area.top() + 4, area.width() - 22 - larguraLegenda, area.height() - 18);
    if (plano.width() <= 0 || plano.height() <= 0)
        return;

    // This works out to the number of values: extra labels draw nothing, and a value without a
    // label gets an empty one from value(k).
    const int n = int(std::min(g.valores.size(), qsizetype(std::max(g.rotulos.size(), g.valores.size()))));
    double maximo = g.maximoY;
    // A maximum not above the minimum means automatic: with both at 0, values 3 and 7 give 7. If
    // no value exceeds the minimum, the range becomes 1, so the divisions by faixa never meet
    // zero.
    if (maximo <= g.minimoY) {
        maximo = g.minimoY;
        for (double v : g.valores)
            maximo = std::max(maximo, v);
        if (maximo <= g.minimoY)
            maximo = g.minimoY + 1;
    }
    const double faixa = maximo - g.minimoY;

    // Axes, ticks and their values.
    reta(plano.bottomLeft(), plano.bottomRight());
    reta(plano.bottomLeft(), plano.topLeft());
    // Six ticks split the range in five: from 0 to 10 they read 0, 2, 4, 6, 8 and 10.
    for (int k = 0; k <= 5; ++k) {
        const double valor = g.minimoY + faixa * k / 5;
        const double y = plano.bottom() - plano.height() * k / 5;
        reta(QPointF(plano.left() - 1.5, y), QPointF(plano.left(), y));
        texto(QStringLiteral(".escala"), QRectF(plano.left() - 14, y - 1.5, 12, 3),
              ui::formataMascara(valor, QStringLiteral("0.##")), pequena, Alinhamento::Direita);
    }
    texto(QStringLiteral(".tituloY"), QRectF(area.left(), area.top(), 60, 4), g.tituloY, titulos,
          Alinhamento::Esquerda);
    texto(QStringLiteral(".tituloX"), QRectF(plano.left(), area.bottom() - 5, plano.width(), 4), g.tituloX, titulos,
          Alinhamento::Centro);

    // A posicoesX above n leaves empty slots on the right. With no slots the axes and titles stay,
    // and returning here avoids a division by zero.
    const int posicoes = std::max(n, g.posicoesX);
    if (posicoes == 0)
        return;
    const double vaga = plano.width() / posicoes;
    for (int k = 0; k < n; ++k) {
        // The bar is held within the scale but its text is not: 12 on a scale of 0 to 10 draws a
        // full bar labelled from 12.
        const double v = std::clamp(g.valores[k], g.minimoY, maximo);
        const double altura = plano.height() * (v - g.minimoY) / faixa;
        Item barra;
        barra.tipo = Item::Tipo::Retangulo;
        barra.nome = nome + QStringLiteral(".barra");
        barra.banda = banda;
        // The bar takes the middle 60% of its slot: with slots of 10 mm, bar k = 1 starts 12 mm
        // into the plot and is 6 mm wide.
        barra.area = QRectF(plano.left() + vaga * k + vaga * 0.2, plano.bottom() - altura, vaga * 0.6, altura);
        barra.hachura = g.hachura;
        barra.preenchido = !g.hachura;
        barra.espessura = 0.2;
        itens.append(barra);
        const QString valor = ui::formataMascara(g.valores[k], g.mascaraValor);
        texto(QStringLiteral(".valor"), QRectF(barra.area.left() - vaga * 0.2, barra.area.top() - 4, vaga, 3.5), valor,
              pequena, Alinhamento::Centro);
        texto(QStringLiteral(".rotulo"), QRectF(plano.left() + vaga * k, plano.bottom() + 1, vaga, 3.5),
              g.rotulos.value(k), pequena, Alinhamento::Centro);
        if (g.legenda)
            texto(QStringLiteral(".legenda"), QRectF(plano.right() + 4, plano.top() + k * 4, larguraLegenda - 4, 3.5),
                  g.rotulos.value(k) + QStringLiteral("  ") + valor, pequena, Alinhamento::Esquerda);
    }
}

}  // namespace relatorio
