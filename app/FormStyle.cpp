#include "app/FormStyle.h"
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

TFormStyle::TFormStyle(bool designerHintPauses) : FHintPauses(designerHintPauses) {}

int TFormStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    if (FHintPauses && hint == SH_ToolTip_WakeUpDelay)
        return 1000;
    if (FHintPauses && hint == SH_ToolTip_FallAsleepDelay)
        return 250;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QColor TFormStyle::DisabledText()
{
    // 4.0 : 1 against the silver of the tool panels (#C0C0C0), 6.2 : 1
    // against the window grey.
    return QColor(0x5A, 0x5A, 0x5A);
}

QColor TFormStyle::DownFace()
{
    return QColor(0xA8, 0xA8, 0xA8);
}

void TFormStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    if (element == PE_PanelButtonTool && option && (option->state & State_On)) {
        // Down: a darker face inside a sunken frame, dark on the top and
        // left, light on the bottom and right.
        const QRect r = option->rect;
        painter->save();
        painter->fillRect(option->rect, DownFace());
        painter->setPen(QColor(0x40, 0x40, 0x40));
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->setPen(QColor(0xF4, 0xF4, 0xF4));
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QPixmap TFormStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const
{
    if (mode != QIcon::Disabled)
        return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    // A disabled picture turns grey but keeps its drawing: each pixel's
    // lightness is kept in the lower two thirds of the range, so outlines
    // stay dark against the panel and fills read as mid greys.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int gray = qGray(line[x]) * 2 / 3 + 0x18;
            line[x] = qRgba(gray, gray, gray, qAlpha(line[x]));
        }
    }
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}

QSize TFormStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    // The contents of a push button are its caption (and picture).
    if (type == CT_PushButton)
        result.setWidth(std::max(result.width(), size.width() + 2 * PushButtonCaptionRoom));
    return result;
}

QPalette TFormStyle::ReadablePalette(QPalette base)
{
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        base.setColor(QPalette::Disabled, role, DisabledText());
    return base;
}

void TFormStyle::Install(QApplication& app, bool designerHintPauses)
{
    auto* style = new TFormStyle(designerHintPauses);
    QApplication::setStyle(style);
    // The desktop's palette, with readable disabled colours.
    app.setPalette(ReadablePalette(QApplication::palette()));
}
