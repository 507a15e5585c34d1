#pragma once
// A device context over a 32-bit QImage with the drawing rules the document
// model relies on:
//  - logical coordinates map to device pixels through a mapping mode with
//    window and viewport extents and origins (rounded to the nearest pixel);
//  - lines leave out their end pixel, and every pixel of a figure is touched
//    exactly once, so a not-xor figure drawn twice vanishes, corners included;
//  - pens and brushes combine with the destination through a binary raster
//    operation (ROP2); dotted pens use the cosmetic 3-on 3-off pattern;
//  - block transfers stretch by pixel replication with a raster operation;
//  - text uses the selected logical font, its escapement and the text
//    alignment; extents and metrics are reported in logical units;
//  - a path can be turned into a clip region.
// Pixels are written directly; text goes through QPainter (raster engine).
#include "platform/drawing/Colors.h"
#include "platform/drawing/Font.h"
#include "platform/drawing/Rect.h"
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPolygon>
#include <QRawFont>
#include <QRegion>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Mapping modes.
constexpr int MM_TEXT = 1, MM_ANISOTROPIC = 8;
// Device capabilities.
constexpr int HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90;
// Background modes.
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// Text alignment.
constexpr int TA_LEFT = 0, TA_TOP = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24;
// Binary raster operations of pens and brushes.
constexpr int R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5, R2_NOT = 6,
              R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11, R2_MERGENOTPEN = 12,
              R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16;
// Raster operations of block transfers.
constexpr uint32_t SRCCOPY = 0x00CC0020u, DSTINVERT = 0x00550009u;
// Pen styles.
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5;
// Brush styles.
constexpr int BS_SOLID = 0, BS_NULL = 1;
// Region kinds returned by SelectClipRgn.
constexpr int RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;

struct TLogPen {
    int Style = PS_SOLID;
    int Width = 0;  // drawn one pixel wide whatever the width
    TColor Color = clBlack;
    bool operator==(const TLogPen&) const = default;
};

struct TLogBrush {
    int Style = BS_SOLID;
    TColor Color = clWhite;
    bool operator==(const TLogBrush&) const = default;
};

// Metrics of the selected font, in logical units.
struct TTextMetric {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
};

class TDeviceContext {
public:
    // The target must outlive the context; it is converted to RGB32 when it
    // has another format. It may be resized between operations.
    explicit TDeviceContext(QImage* target);
    QImage* Target() const { return FImage; }

    // Mapping. Extents of 0 are refused (false, nothing changes); extents
    // only count in MM_ANISOTROPIC, origins in every mode.
    int SetMapMode(int mode);
    int GetMapMode() const { return FState.MapMode; }
    bool SetWindowExtEx(int x, int y, TSize* old = nullptr);
    bool SetWindowOrgEx(int x, int y, TPoint* old = nullptr);
    bool SetViewportExtEx(int x, int y, TSize* old = nullptr);
    bool SetViewportOrgEx(int x, int y, TPoint* old = nullptr);
    bool ScaleViewportExtEx(int xNum, int xDenom, int yNum, int yDenom, TSize* old = nullptr);
    TSize GetWindowExt() const { return FState.WindowExt; }
    TPoint GetWindowOrg() const { return FState.WindowOrg; }
    TSize GetViewportExt() const { return FState.ViewportExt; }
    TPoint GetViewportOrg() const { return FState.ViewportOrg; }
    TPoint LPtoDP(TPoint p) const;
    TPoint DPtoLP(TPoint p) const;
    // Logical to device as a transform (no rounding).
    QTransform MappingTransform() const;

    // HORZRES/VERTRES: the target's size; LOGPIXELSX/Y: the resolution,
    // 96 unless set otherwise. Anything else: 0.
    int GetDeviceCaps(int index) const;
    void SetResolution(int dpiX, int dpiY);

    // Selected objects and attributes; each setter returns the former value.
    TLogPen SelectPen(const TLogPen& pen);
    TLogBrush SelectBrush(const TLogBrush& brush);
    HFONT SelectObject(HFONT font);
    TLogPen GetPen() const { return FState.Pen; }
    TLogBrush GetBrush() const { return FState.Brush; }
    HFONT GetFont() const { return FState.Font; }
    int SetROP2(int rop2);
    int GetROP2() const { return FState.Rop2; }
    int SetBkMode(int mode);
    int GetBkMode() const { return FState.BkMode; }
    TColor SetBkColor(TColor color);
    TColor GetBkColor() const { return FState.BkColor; }
    TColor SetTextColor(TColor color);
    TColor GetTextColor() const { return FState.TextColor; }
    int SetTextAlign(int align);
    int GetTextAlign() const { return FState.TextAlign; }

    // Lines and figures with the selected pen and brush through the ROP2.
    // Rectangle and Ellipse cover [left, right) x [top, bottom).
    bool MoveToEx(int x, int y, TPoint* old = nullptr);
    bool LineTo(int x, int y);
    TPoint GetCurrentPosition() const { return FState.Position; }
    bool Polyline(const std::vector<TPoint>& points);
    bool Rectangle(int left, int top, int right, int bottom);
    bool Ellipse(int left, int top, int right, int bottom);
    // Fills with the brush, ignoring the ROP2 (pattern copy).
    bool FillRect(const TRect& rect, const TLogBrush& brush);
    TColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // Stretches the source rectangle (sx, sy, sw, sh) of src onto the
    // logical destination rectangle by pixel replication; a destination or
    // source given right to left or bottom to top mirrors the picture.
    // rop is SRCCOPY or DSTINVERT.
    bool StretchBlt(const TRect& dest, const QImage& src, int sx, int sy, int sw, int sh, uint32_t rop);
    // As StretchBlt with SRCCOPY, leaving out source pixels of colour key.
    bool TransparentStretchBlt(const TRect& dest, const QImage& src, int sx, int sy, int sw, int sh, TColor key);

    // Text with the selected font, text colour, background mode and
    // alignment; a font with escapement turns about the reference point.
    // Only what can reach a visible pixel is drawn (see VisibleRect): a
    // line wholly outside is left out, and of a long line only the glyphs
    // that meet the visible pixels are drawn; the pixels are those of a
    // full drawing.
    bool TextOut(int x, int y, const AnsiString& text);
    bool GetTextExtentPoint32(const AnsiString& text, TSize* size) const;
    bool GetTextMetrics(TTextMetric* metrics) const;

    // Paths: between BeginPath and EndPath, MoveToEx, LineTo and Polyline
    // record figures instead of drawing. PathToRegion turns the closed path
    // into a device region (alternate fill) and discards it. The region is
    // that of the path moved to put its first point at (0, 0), moved back:
    // the context keeps the last few of those, so that the same outline at
    // another place (a face drawn again in the next band of a page, a second
    // disc) is moved instead of scan-converted again, with the same pixels.
    // Only the region's part in the target's rows is given: drawing reaches
    // no other, and a band's clip has the band's rows alone.
    bool BeginPath();
    bool EndPath();
    bool AbortPath();
    bool PathToRegion(QRegion* region);
    // Selects a copy of the device region as clip region; nullptr removes it.
    int SelectClipRgn(const QRegion* region);
    bool HasClipRegion() const { return FState.HasClip; }
    const QRegion& ClipRegion() const { return FState.Clip; }
    // The device pixels drawing can change: the target's, within the
    // clip region's bounds.
    QRect VisibleRect() const;

    // What text output handed to the painter since the context was made:
    // lines (TextOut calls that drew) and glyphs.
    struct TTextCounts {
        long long Lines = 0;
        long long Glyphs = 0;
    };
    const TTextCounts& TextCounts() const { return FTextCounts; }

    // The paths PathToRegion scan-converted (the others were moved from a
    // region kept from before) by this context and those it shares with.
    long long RegionsBuilt() const { return FKept->RegionsBuilt; }
    // The largest clip mask this context made, in pixels.
    long long LargestClipMask() const { return FLargestClipMask; }
    // From now on this context keeps its path regions, glyph bounds and
    // laid-out lines together with other's: contexts that each draw a part
    // of one page (a face, in a band) build each outline's region, measure
    // each glyph and lay out each line once for all of them. Both stay on
    // one thread.
    void ShareKept(const TDeviceContext& other) { FKept = other.FKept; }

    // Saves the whole state (mapping, objects, attributes, position, clip);
    // RestoreDC(n) returns to save level n, a negative n counts back.
    int SaveDC();
    bool RestoreDC(int saved);

private:
    struct TState {
        int MapMode = MM_TEXT;
        TSize WindowExt{1, 1};
        TPoint WindowOrg;
        TSize ViewportExt{1, 1};
        TPoint ViewportOrg;
        TLogPen Pen;
        TLogBrush Brush;
        HFONT Font;
        int Rop2 = R2_COPYPEN;
        int BkMode = OPAQUE;
        TColor BkColor = clWhite;
        TColor TextColor = clBlack;
        int TextAlign = TA_LEFT | TA_TOP;
        TPoint Position;
        bool HasClip = false;
        QRegion Clip;
    };

    QPoint ToDevice(int x, int y) const;
    bool InClip(int x, int y) const;
    void EnsureClipMask() const;
    // The clip as one byte a pixel over the visible rectangle
    // (VisibleRect(): the target within the clip's bounds), non-zero inside,
    // or nullptr when there is no clip. Its row y - rect.top() holds
    // target row y from column rect.left(); pixels outside the rectangle
    // are outside the clip.
    const QImage* ClipMask(QRect* rect) const;
    void Plot(int x, int y, uint32_t color, int rop2);
    // Draws the device line from a to b without b; the pattern continues at
    // phase and the next phase is returned.
    int DrawDeviceLine(QPoint a, QPoint b, int phase);
    // Fills device pixels x0..x1 (inclusive) of row y, clipped.
    void FillSpan(int y, int x0, int x1, uint32_t color, int rop2);
    void PlotPenPixel(int x, int y, int index);
    // The bounds of a glyph's outline in the raw font's pixels.
    QRectF OutlineBounds(const QRawFont& font, quint32 glyph);

    QImage* FImage;
    TState FState;
    std::vector<TState> FSaved;
    int FDpiX = 96;
    int FDpiY = 96;
    bool FInPath = false;
    bool FPathClosed = false;
    std::vector<QPolygon> FPath;
    mutable QImage FClipMask;
    // The pixels the mask covers, and the visible rectangle it was made for.
    mutable QRect FClipMaskRect, FClipMaskFor;
    mutable bool FClipMaskValid = false;
    mutable long long FLargestClipMask = 0;
    // What a context keeps from one drawing for the next, for a page drawn
    // band by band: the regions of recent paths, each with its figures moved
    // to put the first point at (0, 0), the most recently used last; the
    // outline bounds of the glyphs text output measured, by font; and the
    // lines of text laid out, by font.
    struct TKept {
        struct TPathRegion {
            std::vector<QPolygon> Figures;
            QRegion Region;
        };
        std::vector<TPathRegion> PathRegions;
        long long RegionsBuilt = 0;
        struct TOutlineBounds {
            QRawFont Font;
            QHash<quint32, QRectF> Boxes;
        };
        std::vector<TOutlineBounds> OutlineBounds;
        // Lines of text as a font lays them out on the target's resolution:
        // their advance and, once drawn, their glyph runs.
        struct TLaidLine {
            qreal Advance = 0;
            bool Shaped = false;
            // The layout made one line, of the whole text.
            bool Valid = false, Whole = false;
            qreal Ascent = 0;
            QList<QGlyphRun> Runs;
        };
        struct TFontLines {
            QFont Font;
            int DotsPerMeterX = 0, DotsPerMeterY = 0;
            QHash<QString, TLaidLine> Lines;
        };
        std::vector<TFontLines> FontLines;
        // A line too long to keep, for the call that asked for it.
        TLaidLine LongLine;
    };
    // The text as the font lays it out, measured; valid until the next call.
    TKept::TLaidLine& LaidLine(const QFont& font, const QString& text) const;
    std::shared_ptr<TKept> FKept = std::make_shared<TKept>();
    TTextCounts FTextCounts;
    // The metrics of the font measured last, kept while that font stays
    // selected: measuring many lines makes the device font once.
    mutable HFONT FMeasuredFont;
    mutable QFont FMeasuredQFont;
    mutable std::optional<QFontMetricsF> FMeasuredMetrics;
};
