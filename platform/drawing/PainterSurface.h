#pragma once
// The sheet surface over a QPainter (a printer's, or one on an image).
#include "platform/drawing/SheetSurface.h"
#include <QFont>

class QPainter;

class TPainterSurface : public TSheetSurface {
public:
    // The painter must outlive the surface and be active.
    explicit TPainterSurface(QPainter& painter);

    void FillRect(const QRect& rect, QRgb color) override;
    void Line(int x1, int y1, int x2, int y2, Qt::PenStyle style) override;
    void SetFont(const QString& family, int pointSize, bool bold, bool italic) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;
    void TextTop(int x, int y, const QString& text) override;
    void TextBaseline(int x, int y, const QString& text) override;
    int TextWrapped(const QRect& rect, const QString& text) override;
    void Image(const QRect& target, const QImage& image) override;

private:
    QPainter& FPainter;
    QFont FFont;
};
