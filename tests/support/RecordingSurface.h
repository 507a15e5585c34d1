/*
 * Each drawing call appends a record to its public vector in call order, and nothing is drawn.
 * SetFont only sets the current font, which later text records copy. Widths grow with the text, so
 * a test can work out positions: the text "Date" measures 40.
 */
#pragma once
// A sheet surface that records every call with its coordinates; text
// metrics are fixed (10 pixels per character, 20 high) so positions are
// known.
#include "platform/drawing/SheetSurface.h"
#include <vector>

class TRecordingSurface : public TSheetSurface {
public:
    struct Line {
        int x1, y1, x2, y2;
        Qt::PenStyle style;
    };
    struct Text {
        int x, y;
        QString text;
        bool baseline;
        int pointSize;
        bool bold;
    };
    struct Wrapped {
        QRect rect;
        QString text;
        bool bold, italic;
    };
    struct Picture {
        QRect target;
        QSize size;
    };

    std::vector<QRect> fills;
    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<Wrapped> wrapped;
    std::vector<Picture> images;
    // Height each wrapped block reports.
    int wrappedHeight = 50;

    // The colour is dropped; only the rectangle is kept.
    void FillRect(const QRect& rect, QRgb) override { fills.push_back(rect); }
    void Line(int x1, int y1, int x2, int y2, Qt::PenStyle style) override { lines.push_back({x1, y1, x2, y2, style}); }
    void SetFont(const QString&, int pointSize, bool bold, bool italic) override
    {
        FSize = pointSize;
        FBold = bold;
        FItalic = italic;
    }
    int TextWidth(const QString& text) override { return 10 * int(text.size()); }
    // Every text reports 21 pixels high, whatever its content.
    int TextHeight(const QString&) override { return 21; }
    void TextTop(int x, int y, const QString& text) override { texts.push_back({x, y, text, false, FSize, FBold}); }
    void TextBaseline(int x, int y, const QString& text) override { texts.push_back({x, y, text, true, FSize, FBold}); }
    int TextWrapped(const QRect& rect, const QString& text) override
    {
        wrapped.push_back({rect, text, FBold, FItalic});
        // The same height comes back for any rectangle or text, so the test chooses what the
        // caller receives.
        return wrappedHeight;
    }
    void Image(const QRect& target, const QImage& image) override { images.push_back({target, image.size()}); }

private:
    // Before any SetFont call, texts record size 0 and not bold.
    int FSize = 0;
    bool FBold = false, FItalic = false;
};
