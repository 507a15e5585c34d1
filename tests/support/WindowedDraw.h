#pragma once
// Draws an object twice at a scale: once on a picture large enough to hold
// all of it (every line and glyph visible), and once through a small window
// onto the same picture (a viewport shifted to the window, and a clip
// rectangle inside it), as the editor view or a print band sees part of a
// face. Reports what each drawing handed to the painter and whether the
// window's pixels are those of the full picture.
#include <QImage>
#include <QRect>
#include <QSize>

class TGraphicObject;

struct TWindowedDraw {
    QImage Full;
    QImage Window;
    long long FullLines = 0, FullGlyphs = 0;
    long long WindowLines = 0, WindowGlyphs = 0;
    // Pixels inside the clip equal the full picture's, all others are white.
    bool SamePixels = false;
};

// window: the part of the full picture the window shows; clip: the clip
// rectangle in the window's own pixels.
TWindowedDraw DrawThroughWindow(TGraphicObject& object, double scale, QSize full, const QRect& window,
                                const QRect& clip);

// The bounding box of the picture's non-white pixels.
QRect InkBounds(const QImage& image);
