#pragma once
// The canvas of the class library over a device context: a pen, a brush,
// a font and a copy mode that are handed to the device context when an
// operation needs them (and only when they changed since, so attributes set
// directly on the device context through Handle() stay in force until the
// canvas object they belong to is changed).
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Font.h"
#include <memory>

class TBitmap;

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TPenMode : uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
enum TBrushStyle : uint8_t { bsSolid, bsClear };
using TCopyMode = uint32_t;
constexpr TCopyMode cmSrcCopy = SRCCOPY, cmDstInvert = DSTINVERT;

struct TPen {
    TColor Color = clBlack;
    TPenMode Mode = pmCopy;
    TPenStyle Style = psSolid;
    int Width = 1;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    bool operator==(const TBrush&) const = default;
};

// The ROP2 code of a pen mode.
int PenModeToRop2(TPenMode mode);

class TCanvas {
public:
    // The canvas draws on target, which must outlive it.
    explicit TCanvas(QImage* target);

    TDeviceContext* Handle() { return &FDC; }

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode = cmSrcCopy;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    TPoint PenPos() const { return FDC.GetCurrentPosition(); }
    void Polyline(const std::vector<TPoint>& points);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // Fills with the brush, whatever the pen mode.
    void FillRect(const TRect& rect);

    // Text with the canvas font: its colour, and the brush behind it unless
    // the brush is clear.
    void TextOut(int x, int y, const AnsiString& text);
    TSize TextExtent(const AnsiString& text);
    int TextWidth(const AnsiString& text) { return TextExtent(text).cx; }
    int TextHeight(const AnsiString& text) { return TextExtent(text).cy; }

    // Draws the bitmap at its own size; a transparent bitmap leaves out its
    // transparent colour, any other goes through the copy mode.
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& rect, const TBitmap& bitmap);
    // Stretches a rectangle of another canvas onto dest, with the copy mode.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

    TColor GetPixel(int x, int y) const { return FDC.GetPixel(x, y); }
    void SetPixel(int x, int y, TColor color) { FDC.SetPixel(x, y, color); }

private:
    void RequirePen();
    void RequireBrush();
    void RequireFont();

    TDeviceContext FDC;
    std::unique_ptr<TPen> FPenSelected;
    std::unique_ptr<TBrush> FBrushSelected;
    std::unique_ptr<TFont> FFontSelected;
};
