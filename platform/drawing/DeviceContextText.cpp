// The device context's text: output of a line, the layout and glyph
// bounds it keeps across the bands of one page, and text measurement.
#include "platform/drawing/DeviceContext.h"
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The glyph's outline box (box, at the glyph's position) in device pixels,
// widened by a margin that keeps any pixel its antialiased edge touches
// inside: a quadrilateral, since the painter may turn the text.
QPolygonF DeviceBox(const QRectF& box, const QPointF& position, const QTransform& toDevice)
{
    if (box.isEmpty())
        return {};
    // 1.5 device pixels on each side, measured in the glyph's own units.
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const double margin = scale > 0 ? 1.5 / scale : 0;
    return toDevice.map(QPolygonF(box.translated(position).adjusted(-margin, -margin, margin, margin)));
}

// True when two convex quadrilaterals share no point (separating axes).
bool Apart(const QPolygonF& a, const QPolygonF& b)
{
    if (a.isEmpty() || b.isEmpty())
        return true;
    for (const QPolygonF* shape : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const QPointF edge = shape->at((i + 1) % 4) - shape->at(i);
            const QPointF axis(-edge.y(), edge.x());
            double minA = 1e300, maxA = -1e300, minB = 1e300, maxB = -1e300;
            for (int k = 0; k < 4; ++k) {
                const double pa = QPointF::dotProduct(a.at(k), axis), pb = QPointF::dotProduct(b.at(k), axis);
                minA = std::min(minA, pa), maxA = std::max(maxA, pa);
                minB = std::min(minB, pb), maxB = std::max(maxB, pb);
            }
            if (maxA < minB || maxB < minA)
                return true;
        }
    }
    return false;
}

// For every glyph, the last later glyph that comes near it (or itself).
// The boxes are swept in the order of their left edges, so that only boxes
// whose horizontal spans meet are compared: along a line of text that is a
// few neighbours each, whatever the line's length.
std::vector<qsizetype> LastNeighbours(const std::vector<QPolygonF>& boxes)
{
    const size_t n = boxes.size();
    std::vector<qsizetype> last(n);
    std::vector<QRectF> bounds(n);
    std::vector<size_t> order;
    order.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        last[i] = qsizetype(i);
        if (boxes[i].isEmpty())
            continue;
        bounds[i] = boxes[i].boundingRect();
        order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bounds[a].left() < bounds[b].left(); });
    std::vector<size_t> active;
    for (size_t i : order) {
        const QRectF& box = bounds[i];
        // Boxes that end before this one starts meet no later box either.
        std::erase_if(active, [&](size_t a) { return bounds[a].right() < box.left(); });
        for (size_t a : active) {
            if (bounds[a].bottom() < box.top() || box.bottom() < bounds[a].top() || Apart(boxes[a], boxes[i]))
                continue;
            const size_t first = std::min(a, i), second = std::max(a, i);
            last[first] = std::max(last[first], qsizetype(second));
        }
        active.push_back(i);
    }
    return last;
}

// Draws the text as one drawText at origin would, glyph for glyph at the
// same places, but in pieces: Qt fills large glyphs as outlines, all the
// glyphs of one call as one path, at a cost that grows with the square of
// the path's length. A piece ends only where none of its glyphs comes near
// a pixel of a later glyph, so every pixel gets its coverage from one piece
// alone and the result is the same, pixel for pixel. Glyphs that come near
// no pixel of the visible device rectangle are left out: they could change
// none. laid is the text's line, shaped here when it was not before;
// outlineBounds(raw font, glyph) gives the bounds of a glyph's outline.
// Returns the number of glyphs drawn.
template <typename LaidLine, typename OutlineBounds>
long long DrawTextInPieces(QPainter& p, const QPointF& origin, const QString& text, QPaintDevice* device,
                           const QRectF& visible, LaidLine& laid, const OutlineBounds& outlineBounds)
{
    // Underlines and strike-outs run under the whole line as drawText
    // draws them; such lines are drawn whole.
    const QFont& font = p.font();
    if (font.underline() || font.strikeOut() || font.overline()) {
        p.drawText(origin, text);
        return text.size();
    }
    // Pieces of fewer glyphs gain nothing.
    constexpr int PieceGlyphs = 6;
    if (!laid.Shaped) {
        QTextLayout layout(text, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        laid.Shaped = true;
        laid.Valid = line.isValid();
        if (laid.Valid) {
            laid.Whole = line.textLength() == text.size();
            laid.Ascent = line.ascent();
            laid.Runs = line.glyphRuns();
        }
    }
    if (!laid.Valid)
        return 0;
    // Should the layout ever break the text, one drawText keeps it whole.
    if (!laid.Whole) {
        p.drawText(origin, text);
        return text.size();
    }
    const QPointF at(origin.x(), origin.y() - laid.Ascent);
    const QTransform toDevice = QTransform::fromTranslate(at.x(), at.y()) * p.combinedTransform();
    long long drawn = 0;
    for (const QGlyphRun& run : laid.Runs) {
        const QList<quint32> allGlyphs = run.glyphIndexes();
        const QList<QPointF> allPositions = run.positions();
        const QRawFont rawFont = run.rawFont();
        // The glyphs that may touch a visible pixel, in their order. The
        // text is in an 8-bit code page: no glyph reaches further than four
        // ems from where it stands, so the far ones are passed over without
        // their outlines.
        const double em = std::max(1.0, rawFont.pixelSize()) * std::sqrt(std::abs(toDevice.determinant()));
        const QRectF near = visible.adjusted(-4 * em, -4 * em, 4 * em, 4 * em);
        QList<quint32> glyphs;
        QList<QPointF> positions;
        std::vector<QPolygonF> boxes;
        for (qsizetype i = 0; i < allGlyphs.size(); ++i) {
            if (!near.contains(toDevice.map(allPositions[i])))
                continue;
            QPolygonF box = DeviceBox(outlineBounds(rawFont, allGlyphs[i]), allPositions[i], toDevice);
            if (!box.isEmpty() && !box.boundingRect().intersects(visible))
                continue;
            glyphs.append(allGlyphs[i]);
            positions.append(allPositions[i]);
            boxes.push_back(std::move(box));
        }
        const qsizetype n = glyphs.size();
        if (n == 0)
            continue;
        drawn += n;
        if (n == allGlyphs.size() && n <= PieceGlyphs) {
            p.drawGlyphRun(at, run);
            continue;
        }
        // cut[i]: no glyph before i comes near a glyph from i on.
        const std::vector<qsizetype> last = LastNeighbours(boxes);
        std::vector<bool> cut(size_t(n) + 1, true);
        qsizetype reach = 0;
        for (qsizetype k = 1; k < n; ++k) {
            reach = std::max(reach, last[size_t(k - 1)]);
            cut[size_t(k)] = reach < k;
        }
        qsizetype start = 0;
        for (qsizetype i = 1; i <= n; ++i) {
            if (i < n && !(cut[size_t(i)] && i - start >= PieceGlyphs))
                continue;
            QGlyphRun piece = run;
            piece.setGlyphIndexes(glyphs.mid(start, i - start));
            piece.setPositions(positions.mid(start, i - start));
            p.drawGlyphRun(at, piece);
            start = i;
        }
    }
    return drawn;
}

}  // namespace

bool TDeviceContext::TextOut(int x, int y, const AnsiString& text)
{
    if (FImage->isNull())
        return false;
    TLogFont logFont = FState.Font ? *FState.Font : TLogFont{};
    QFont font = LogFontToQFont(logFont);
    QFontMetricsF fm(font);
    QString s = AnsiToQString(text);
    TKept::TLaidLine& laid = LaidLine(font, s);
    double width = laid.Advance;
    double dx = 0;
    if ((FState.TextAlign & TA_CENTER) == TA_CENTER)
        dx = -width / 2;
    else if (FState.TextAlign & TA_RIGHT)
        dx = -width;
    double baseline = fm.ascent();
    if ((FState.TextAlign & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (FState.TextAlign & TA_BOTTOM)
        baseline = -fm.descent();

    // The text is drawn in coordinates of its own: the mapping without the
    // viewport origin, moved to the whole pixel at the top left of the
    // text's reach. The viewport origin, a whole number of pixels, only
    // chooses where those pixels lie on the target. So Qt computes every
    // glyph position and edge from the same numbers wherever the text lands,
    // and a band of a page gets the pixels the page drawn in one piece has.
    const double sx = double(FState.ViewportExt.cx) / FState.WindowExt.cx;
    const double sy = double(FState.ViewportExt.cy) / FState.WindowExt.cy;
    QTransform toLocal(sx, 0, 0, sy, -FState.WindowOrg.X * sx, -FState.WindowOrg.Y * sy);
    toLocal.translate(x, y);
    toLocal.rotate(-logFont.Escapement / 10.0);
    // The cell the text advances through, widened by a cell height and the
    // widest glyph on every side for what glyphs draw beyond their advance
    // (slanted and accented letters).
    const double cell = fm.ascent() + fm.descent();
    const double margin = cell + std::max(0.0, fm.maxWidth());
    const QRectF localReach =
        toLocal.mapRect(QRectF(dx, baseline - fm.ascent(), width, cell).adjusted(-margin, -margin, margin, margin));
    const double left = std::floor(localReach.left()), top = std::floor(localReach.top());
    const double right = std::ceil(localReach.right()), bottom = std::ceil(localReach.bottom());
    const QRect visible = VisibleRect();
    if (visible.isEmpty() || !(right - left > 0 && bottom - top > 0))
        return true;
    // A text beyond any sensible size is drawn straight on the target.
    const bool huge = std::abs(left) > 1e8 || std::abs(top) > 1e8 || right - left > 1e5 || bottom - top > 1e5;
    const QRect reach = huge ? visible
                             : QRect(FState.ViewportOrg.X + int(left), FState.ViewportOrg.Y + int(top),
                                     int(right - left), int(bottom - top));
    const QRect shown = reach.intersected(visible);
    if (shown.isEmpty())
        return true;
    const QTransform toReach = toLocal * QTransform::fromTranslate(-left, -top);

    // The painter draws on an image whose corner is the reach's corner,
    // with the same transform wherever the text lands: moving it by whole
    // pixels instead would round some glyph edges of turned text the other
    // way. Where the reach lies within the target, that image is a view of
    // the target. Where it reaches past the target's edges (a text crossing
    // a band's edge), the image is laid over the target's rows as if they
    // went on past its edges, and the clip keeps the painter within the
    // shown pixels: no pixel is copied and no memory beyond the target is
    // touched. A reach wider than the target's rows gets pixels of its own,
    // holding a copy of the shown pixels that goes back afterwards. So does
    // a text with a line under, through or over it or an opaque background:
    // Qt fills those without antialiasing, and where a fill is cut short,
    // by the clip or by the image's edge, it steps its edges from there. So
    // such a text is drawn whole, clipped only by the clip region, and
    // gets the same pixels wherever the target's edges cut it.
    const QRect area(0, 0, FImage->width(), FImage->height());
    const int bytesPerPixel = FImage->depth() / 8;
    const qsizetype stride = FImage->bytesPerLine();
    // A target of under a byte a pixel is drawn on directly.
    const bool direct = huge || bytesPerPixel <= 0;
    const bool inside = area.contains(reach);
    const bool aliasedParts = font.underline() || font.strikeOut() || font.overline() || FState.BkMode == OPAQUE;
    // Qt rasterizes a glyph's outline over all of the image it draws on,
    // whatever the clip: an image that ends with the shown pixels spares a
    // text crossing a band's bottom the rows of later bands. Its corner stays
    // the reach's, so the glyphs' edges come out the same; only the fills
    // of aliased parts depend on where the image ends, and they keep the
    // whole reach.
    const QSize drawn =
        aliasedParts ? reach.size() : QSize(shown.right() + 1 - reach.x(), shown.bottom() + 1 - reach.y());
    const bool overlaid = !direct && !inside && !aliasedParts && qsizetype(drawn.width()) * bytesPerPixel <= stride;
    const bool copied = !direct && !inside && !overlaid;
    QImage canvas;
    if (inside || overlaid) {
        // The address of the reach's corner; outside the target's memory
        // when the reach starts above or left of it, and never read there.
        const quintptr corner = reinterpret_cast<quintptr>(FImage->bits()) + quintptr(qsizetype(reach.y()) * stride) +
                                quintptr(qsizetype(reach.x()) * bytesPerPixel);
        canvas = QImage(reinterpret_cast<uchar*>(corner), drawn.width(), drawn.height(), stride, FImage->format());
    } else if (copied) {
        // Only the shown rows are copied in and go back.
        canvas = QImage(reach.size(), FImage->format());
        if (canvas.isNull())
            return false;
        if (aliasedParts)
            canvas.fill(Qt::white);
    }
    if (!canvas.isNull()) {
        canvas.setDotsPerMeterX(FImage->dotsPerMeterX());
        canvas.setDotsPerMeterY(FImage->dotsPerMeterY());
    }
    const auto copyRows = [&](bool toCanvas) {
        const size_t bytes = size_t(shown.width()) * size_t(bytesPerPixel);
        for (int row = shown.top(); row <= shown.bottom(); ++row) {
            uchar* page = FImage->scanLine(row) + qsizetype(shown.x()) * bytesPerPixel;
            uchar* own = canvas.scanLine(row - reach.y()) + qsizetype(shown.x() - reach.x()) * bytesPerPixel;
            if (toCanvas)
                std::memcpy(own, page, bytes);
            else
                std::memcpy(page, own, bytes);
        }
    };
    if (copied)
        copyRows(true);
    {
        QPaintDevice* device = direct ? static_cast<QPaintDevice*>(FImage) : &canvas;
        const QPoint shift = direct ? QPoint() : reach.topLeft();
        QPainter p(device);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        if (inside || direct || aliasedParts) {
            if (FState.HasClip)
                p.setClipRegion(FState.Clip.translated(-shift));
        } else {
            p.setClipRegion((FState.HasClip ? FState.Clip.intersected(shown) : QRegion(shown)).translated(-shift));
        }
        p.setTransform(direct ? toLocal * QTransform::fromTranslate(FState.ViewportOrg.X, FState.ViewportOrg.Y)
                              : toReach);
        if (FState.BkMode == OPAQUE)
            p.fillRect(QRectF(dx, baseline - fm.ascent(), width, cell), ColorToQColor(FState.BkColor));
        p.setFont(font);
        p.setPen(ColorToQColor(FState.TextColor));
        ++FTextCounts.Lines;
        FTextCounts.Glyphs +=
            DrawTextInPieces(p, QPointF(dx, baseline), s, device, QRectF(shown.translated(-shift)), laid,
                             [this](const QRawFont& font, quint32 glyph) { return OutlineBounds(font, glyph); });
    }
    if (copied)
        copyRows(false);
    return true;
}

QRectF TDeviceContext::OutlineBounds(const QRawFont& font, quint32 glyph)
{
    // Loading an outline runs the font's hinting program: each glyph is
    // measured once per font. A handful of fonts and of glyphs a font
    // bound what is kept.
    constexpr size_t KeptFonts = 16;
    constexpr qsizetype KeptGlyphs = 1024;
    auto& fonts = FKept->OutlineBounds;
    auto kept =
        std::find_if(fonts.begin(), fonts.end(), [&](const TKept::TOutlineBounds& b) { return b.Font == font; });
    if (kept == fonts.end()) {
        if (fonts.size() == KeptFonts)
            fonts.erase(fonts.begin());
        fonts.push_back({font, {}});
        kept = fonts.end() - 1;
    }
    const auto found = kept->Boxes.constFind(glyph);
    if (found != kept->Boxes.cend())
        return *found;
    if (kept->Boxes.size() >= KeptGlyphs)
        kept->Boxes.clear();
    const QRectF box = font.pathForGlyph(glyph).boundingRect();
    kept->Boxes.insert(glyph, box);
    return box;
}

TDeviceContext::TKept::TLaidLine& TDeviceContext::LaidLine(const QFont& font, const QString& text) const
{
    // A page drawn band by band lays out every line again in each band it
    // crosses: each is laid out once. A few dozen fonts, a thousand lines a
    // font and lines of a label's length bound what is kept; a longer line
    // is laid out each time.
    constexpr size_t KeptFonts = 64;
    constexpr qsizetype KeptLines = 1024, KeptLineLength = 1000;
    if (text.size() > KeptLineLength) {
        FKept->LongLine = TKept::TLaidLine{};
        FKept->LongLine.Advance = QFontMetricsF(font).horizontalAdvance(text);
        return FKept->LongLine;
    }
    const int dpmX = FImage->dotsPerMeterX(), dpmY = FImage->dotsPerMeterY();
    auto& fonts = FKept->FontLines;
    auto kept = std::find_if(fonts.begin(), fonts.end(), [&](const TKept::TFontLines& f) {
        return f.Font == font && f.DotsPerMeterX == dpmX && f.DotsPerMeterY == dpmY;
    });
    if (kept == fonts.end()) {
        if (fonts.size() == KeptFonts)
            fonts.erase(fonts.begin());
        fonts.push_back({font, dpmX, dpmY, {}});
        kept = fonts.end() - 1;
    }
    const auto found = kept->Lines.find(text);
    if (found != kept->Lines.end())
        return *found;
    if (kept->Lines.size() >= KeptLines)
        kept->Lines.clear();
    TKept::TLaidLine line;
    line.Advance = QFontMetricsF(font).horizontalAdvance(text);
    return *kept->Lines.insert(text, std::move(line));
}

bool TDeviceContext::GetTextExtentPoint32(const AnsiString& text, TSize* size) const
{
    if (!size)
        return false;
    if (!FMeasuredMetrics || FMeasuredFont != FState.Font) {
        FMeasuredQFont = LogFontToQFont(FState.Font ? *FState.Font : TLogFont{});
        FMeasuredMetrics.emplace(FMeasuredQFont);
        FMeasuredFont = FState.Font;
    }
    const QFontMetricsF& fm = *FMeasuredMetrics;
    size->cx = int(std::lround(LaidLine(FMeasuredQFont, AnsiToQString(text)).Advance));
    size->cy = int(std::lround(fm.ascent()) + std::lround(fm.descent()));
    return true;
}

bool TDeviceContext::GetTextMetrics(TTextMetric* metrics) const
{
    if (!metrics)
        return false;
    TLogFont logFont = FState.Font ? *FState.Font : TLogFont{};
    QFontMetricsF fm(LogFontToQFont(logFont));
    metrics->tmAscent = int(std::lround(fm.ascent()));
    metrics->tmDescent = int(std::lround(fm.descent()));
    metrics->tmHeight = metrics->tmAscent + metrics->tmDescent;
    metrics->tmInternalLeading = std::max(0, metrics->tmHeight - LogFontEmHeight(logFont));
    metrics->tmExternalLeading = std::max(0, int(std::lround(fm.leading())));
    metrics->tmAveCharWidth = int(std::lround(fm.averageCharWidth()));
    metrics->tmMaxCharWidth = int(std::lround(fm.maxWidth()));
    return true;
}
