#include "platform/ui/EstiloDoPrograma.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <optional>

namespace ui {

namespace {

// The icon the style gives, asked of it only when drawn. Its size is the
// size asked: the bars lay out their arrow by the style's icon size.
class IconeAdiado final : public QIconEngine {
public:
    IconeAdiado(QPointer<QStyle> estilo, QStyle::StandardPixmap qual) : estilo_(std::move(estilo)), qual_(qual) {}

    void paint(QPainter* pintor, const QRect& area, QIcon::Mode modo, QIcon::State estado) override
    {
        icone().paint(pintor, area, Qt::AlignCenter, modo, estado);
    }
    QPixmap pixmap(const QSize& tamanho, QIcon::Mode modo, QIcon::State estado) override
    {
        return icone().pixmap(tamanho, modo, estado);
    }
    QPixmap scaledPixmap(const QSize& tamanho, QIcon::Mode modo, QIcon::State estado, qreal escala) override
    {
        return icone().pixmap(tamanho, escala, modo, estado);
    }
    QSize actualSize(const QSize& tamanho, QIcon::Mode, QIcon::State) override { return tamanho; }
    QIconEngine* clone() const override { return new IconeAdiado(estilo_, qual_); }
    QString key() const override { return QStringLiteral("IconeAdiado"); }
    bool isNull() override { return false; }

private:
    const QIcon& icone()
    {
        if (!icone_)
            icone_ = estilo_ ? estilo_->standardIcon(qual_) : QIcon();
        return *icone_;
    }

    QPointer<QStyle> estilo_;
    QStyle::StandardPixmap qual_;
    std::optional<QIcon> icone_;
};

class EstiloDoPrograma final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap qual, const QStyleOption* opcao, const QWidget* janela) const override
    {
        if (qual == SP_ToolBarHorizontalExtensionButton || qual == SP_ToolBarVerticalExtensionButton)
            return QIcon(new IconeAdiado(QPointer<QStyle>(baseStyle()), qual));
        return QProxyStyle::standardIcon(qual, opcao, janela);
    }
};

}  // namespace

void instalaEstiloDoPrograma()
{
    // A new instance of the style in use as the base (the proxy owns it).
    if (!dynamic_cast<EstiloDoPrograma*>(QApplication::style()))
        QApplication::setStyle(new EstiloDoPrograma(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace ui
