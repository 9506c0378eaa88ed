#pragma once
#include "platform/report/Relatorio.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

// The width of a text as the layout measures it (600 dots per inch), in mm,
// shaped whole.
inline double larguraEmMm(const QString& texto, const relatorio::Fonte& f)
{
    QImage imagem(1, 1, QImage::Format_RGB32);
    imagem.setDotsPerMeterX(int(std::lround(600 / 0.0254)));
    imagem.setDotsPerMeterY(int(std::lround(600 / 0.0254)));
    return QFontMetricsF(relatorio::fonteQt(f), &imagem).horizontalAdvance(texto) / 600.0 * 25.4;
}
