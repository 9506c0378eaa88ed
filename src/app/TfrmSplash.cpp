/*
 * Draws a frameless start window by hand, centred on the primary screen: the constructor sets size
 * and place, paintEvent does the rest.
 */
#include "app/TfrmSplash.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TfrmSplash::TfrmSplash(QWidget* pai) : QWidget(pai, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    resize(413, 333);
    // Without a screen the position stays as it is.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->geometry().center() - rect().center());
}

void TfrmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient fundo(0, 0, width(), height());
    fundo.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    fundo.setColorAt(1, QColor(0x9d, 0xc3, 0xe6));
    p.fillRect(rect(), fundo);
    p.setPen(Qt::white);
    QFont titulo = font();
    titulo.setPointSize(26);
    titulo.setBold(true);
    p.setFont(titulo);
    // Cutting 40 pixels off the bottom raises the centred text by 20.
    p.drawText(rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("MORVALINE"));
    QFont marca = font();
    marca.setBold(true);
    marca.setItalic(true);
    marca.setPointSize(12);
    p.setFont(marca);
    // At width 413 the box spans 263 to 397, leaving 16 pixels at the right.
    const QRect caixa(width() - 150, 16, 134, 28);
    p.fillRect(caixa, Qt::white);
    p.setPen(QColor(0x1f, 0x4e, 0x79));
    p.drawText(caixa, Qt::AlignCenter, QStringLiteral("FINANCEIRO"));
}
