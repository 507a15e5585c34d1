// Block transfers copy whole rows when the clip is at most one rectangle and
// go pixel by pixel under a clip of several rectangles. The two must give
// the same pixels: each case is drawn once under a rectangular clip (or
// none) and once under the same clip plus a far-away rectangle outside the
// target, which adds no visible pixel but forces the pixel-by-pixel way.
#include "platform/drawing/DeviceContext.h"
#include "support/PixelImages.h"
#include <QImage>
#include <QRegion>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace {

// Fills an ARGB32 picture with random words, so alpha is random too, then converts it to the asked
// format. The same seed always gives the same picture, so a failing case can be repeated.
QImage RandomImage(int width, int height, uint32_t seed, QImage::Format format = QImage::Format_RGB32)
{
    std::mt19937 random(seed);
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = uint32_t(random());
    }
    // Other formats come from the ARGB32 picture, so an ARGB32 source keeps its random alpha and
    // an RGB888 source drops it.
    return format == QImage::Format_ARGB32 ? img : img.convertToFormat(format);
}

// One transfer: the target rectangle, which may be mirrored when Right < Left or Bottom < Top, and
// the source origin and extent, which may be negative. Clip is the optional rectangular clip.
struct TBltCase {
    TRect Dest;
    int Sx, Sy, Sw, Sh;
    std::optional<QRect> Clip;
};

// Spells out a case for SCOPED_TRACE, since random cases have no name.
std::string Describe(const TBltCase& c)
{
    std::string s = "dest (" + std::to_string(c.Dest.Left) + "," + std::to_string(c.Dest.Top) + ")-(" +
                    std::to_string(c.Dest.Right) + "," + std::to_string(c.Dest.Bottom) + ") src " +
                    std::to_string(c.Sx) + "," + std::to_string(c.Sy) + " " + std::to_string(c.Sw) + "x" +
                    std::to_string(c.Sh);
    if (c.Clip)
        s += " clip " + std::to_string(c.Clip->x()) + "," + std::to_string(c.Clip->y()) + " " +
             std::to_string(c.Clip->width()) + "x" + std::to_string(c.Clip->height());
    return s;
}

// Draws the case onto a copy of target by rows and pixel by pixel; true
// when both results are equal byte for byte. changed tells whether the
// transfer touched the target at all.
bool BothWaysAgree(const QImage& target, const QImage& src, const TBltCase& c, bool* changed = nullptr)
{
    // Two rectangles about a million pixels away lie outside every target and destination used
    // here, so they add no visible pixel. Two are needed rather than one: with the empty clip case
    // the union would otherwise hold a single rectangle and the row path would still be taken.
    const int farX = 1 << 20, farY = 1 << 20;
    // copy() gives each context its own pixels, so target stays untouched and both results start
    // from the same image.
    QImage rows = target.copy(), pixels = target.copy();
    TDeviceContext byRows(&rows), byPixels(&pixels);
    // Without a clip the target's own rectangle stands in for it, which clips nothing visible.
    QRegion several =
        QRegion(c.Clip.value_or(target.rect())) + QRegion(farX, farY, 3, 3) + QRegion(farX + 10, farY + 10, 3, 3);
    // The row context gets only the single rectangle, or no clip at all, so it takes the row path.
    if (c.Clip) {
        QRegion one(*c.Clip);
        byRows.SelectClipRgn(&one);
    }
    byPixels.SelectClipRgn(&several);
    // Guards the premise: if the rectangles merged, both contexts would take the same path and
    // agreement would prove nothing.
    EXPECT_GE(several.rectCount(), 2);
    byRows.StretchBlt(c.Dest, src, c.Sx, c.Sy, c.Sw, c.Sh, SRCCOPY);
    byPixels.StretchBlt(c.Dest, src, c.Sx, c.Sy, c.Sw, c.Sh, SRCCOPY);
    // Measured on the row result; once both agree it holds for either.
    if (changed)
        *changed = !SamePixelBytes(rows, target);
    return SamePixelBytes(rows, pixels);
}

}  // namespace

// The hand-picked cases cover the edges of the target, source rectangles reaching outside the
// source, shrinking, odd and large stretches, mirroring on either side, and clips that are
// partial, disjoint or empty.
TEST(DeviceContextBlt, RowCopiesMatchPixelCopiesForChosenCases)
{
    const QImage target = NoiseImage(64, 48);
    // The source is 20 × 15, so 0, 0, 20, 15 is the whole picture and the cases with other source
    // rectangles reach past it or before it.
    const QImage src = RandomImage(20, 15, 1);
    struct Case {
        const char* name;
        TBltCase blt;
        bool visible;
    };
    const Case cases[] = {
        {"same size at the origin", {Rect(0, 0, 20, 15), 0, 0, 20, 15, {}}, true},
        {"same size inside", {Rect(7, 9, 27, 24), 0, 0, 20, 15, {}}, true},
        {"negative position", {Rect(-5, -7, 15, 8), 0, 0, 20, 15, {}}, true},
        {"past the right and bottom", {Rect(55, 40, 75, 55), 0, 0, 20, 15, {}}, true},
        {"wholly left of the target", {Rect(-40, 5, -20, 20), 0, 0, 20, 15, {}}, false},
        {"wholly below the target", {Rect(5, 60, 25, 75), 0, 0, 20, 15, {}}, false},
        {"part of the source", {Rect(3, 4, 13, 10), 5, 6, 10, 6, {}}, true},
        {"source rectangle past the source", {Rect(3, 4, 33, 24), 10, 5, 30, 20, {}}, true},
        {"source rectangle before the source", {Rect(3, 4, 33, 24), -8, -4, 30, 20, {}}, true},
        {"twice the size", {Rect(1, 2, 41, 32), 0, 0, 20, 15, {}}, true},
        {"three times, off the target", {Rect(-7, -3, 53, 42), 0, 0, 20, 15, {}}, true},
        {"odd stretch 7/3", {Rect(2, 2, 37, 37), 0, 0, 15, 15, {}}, true},
        {"a third of the size", {Rect(10, 10, 17, 15), 0, 0, 20, 15, {}}, true},
        {"covering far beyond the target", {Rect(-500, -300, 700, 400), 0, 0, 20, 15, {}}, true},
        {"mirrored across", {Rect(30, 4, 10, 19), 0, 0, 20, 15, {}}, true},
        {"mirrored up and down", {Rect(4, 30, 24, 15), 0, 0, 20, 15, {}}, true},
        {"mirrored source, stretched", {Rect(4, 3, 44, 33), 19, 14, -20, -15, {}}, true},
        {"mirrored both ways, off the left", {Rect(10, 40, -30, 0), 0, 0, 20, 15, {}}, true},
        {"rectangular clip", {Rect(0, 0, 40, 30), 0, 0, 20, 15, QRect(5, 6, 17, 11)}, true},
        {"clip past the target", {Rect(30, 20, 70, 50), 0, 0, 20, 15, QRect(40, 30, 100, 100)}, true},
        {"clip beside the picture", {Rect(0, 0, 20, 15), 0, 0, 20, 15, QRect(30, 30, 10, 10)}, false},
        {"empty clip", {Rect(0, 0, 40, 30), 0, 0, 20, 15, QRect()}, false},
        {"one pixel", {Rect(63, 47, 64, 48), 19, 14, 1, 1, {}}, true},
    };
    // Each case is first checked for agreement, then for whether it showed at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool changed = false;
        EXPECT_TRUE(BothWaysAgree(target, src, c.blt, &changed));
        // A case meant to show must really change the target; otherwise two untouched copies would
        // agree trivially.
        EXPECT_EQ(changed, c.visible);
    }
}

// The picture's alpha never reaches the target, and sources of other
// formats are drawn as their RGB32 conversion.
TEST(DeviceContextBlt, RowCopiesMatchPixelCopiesForOtherSourceFormats)
{
    const QImage target = NoiseImage(40, 30);
    // RGB32 is the format the other tests use, so these three cover a source with alpha, a packed
    // 24-bit source and a premultiplied one.
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB888, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(int(format));
        const QImage src = RandomImage(9, 7, 2, format);
        // The second case is stretched past the target's left edge and under a rectangular clip,
        // so both the clipped and the unclipped row paths see each format.
        for (const TBltCase& c : {TBltCase{Rect(3, 2, 12, 9), 0, 0, 9, 7, {}},
                                  TBltCase{Rect(-2, 1, 30, 25), 0, 0, 9, 7, QRect(1, 1, 20, 20)}}) {
            SCOPED_TRACE(Describe(c));
            QImage drawn = target.copy();
            TDeviceContext dc(&drawn);
            dc.StretchBlt(c.Dest, src, c.Sx, c.Sy, c.Sw, c.Sh, SRCCOPY);
            // Every pixel's top byte, the alpha of a 32-bit pixel, must be 0xFF, whether it was
            // drawn or left alone. This holds even where the random source alpha was lower.
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    ASSERT_EQ(reinterpret_cast<const QRgb*>(drawn.constScanLine(y))[x] >> 24, 0xFFu) << x << "," << y;
            EXPECT_TRUE(BothWaysAgree(target, src, c));
        }
    }
}

// Random cases over four target sizes, from a single pixel to one wider than 256, each with 200
// transfers.
TEST(DeviceContextBlt, RowCopiesMatchPixelCopiesForRandomCases)
{
    // A fixed seed keeps all 800 cases the same on every run.
    std::mt19937 random(20240611);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1, 1}, Size{17, 5}, Size{64, 48}, Size{301, 203}}) {
        const QImage target = NoiseImage(size.w, size.h);
        int visible = 0;
        for (int i = 0; i < 200; ++i) {
            const QImage src = RandomImage(between(1, 40), between(1, 30), uint32_t(i));
            TBltCase c;
            // For a 64-wide target x runs from -52 to 64, so many destinations start left of or
            // above the target and some start exactly at its far edge.
            const int x = between(-size.w / 2 - 20, size.w), y = between(-size.h / 2 - 20, size.h);
            // Stretch factors from a third to four, either way round.
            const int w = between(1, 4 * src.width()) * (between(0, 3) ? 1 : -1);
            // between(0, 3) is nonzero three times in four, so one extent in four is negative and
            // mirrors the destination.
            const int h = between(1, 4 * src.height()) * (between(0, 3) ? 1 : -1);
            c.Dest = Rect(x, y, x + w, y + h);
            c.Sx = between(-3, src.width() - 1);
            c.Sy = between(-3, src.height() - 1);
            // Three in four source extents are positive and may reach up to 3 pixels past the
            // source. The rest are negative and read the source backwards from Sx.
            c.Sw = between(0, 3) ? between(1, src.width() + 3) : -between(1, src.width());
            c.Sh = between(0, 3) ? between(1, src.height() + 3) : -between(1, src.height());
            // Half the cases get a clip, which may be empty (zero width or height) or reach past
            // any edge of the target.
            if (between(0, 1))
                c.Clip = QRect(between(-size.w / 2, size.w / 2), between(-size.h / 2, size.h / 2),
                               between(0, 2 * size.w), between(0, 2 * size.h));
            SCOPED_TRACE(Describe(c));
            bool changed = false;
            // ASSERT stops at the first disagreement, so the trace names that case alone.
            ASSERT_TRUE(BothWaysAgree(target, src, c, &changed));
            visible += changed;
        }
        // Guards against random cases that mostly miss the target; at least 31 of the 200 must
        // change it.
        EXPECT_GT(visible, 30) << "enough transfers must show";
    }
}

namespace {

// A transfer as its definition reads, one target pixel at a time: a pixel
// inside the target and the clip takes the source pixel at
// s + floor((t + 0.5) * sw / a) of its column t and row (counted from the
// far end when the extent is negative), made opaque; the key colour is
// left out, and an inverting transfer inverts the target instead.
enum class TBltKind { Copy, Transparent, Invert };

// Builds the expected image without any transfer code of TDeviceContext, pixel by pixel over the
// destination, so results are compared with the definition rather than with another path of the
// same code.
QImage DefinedBlt(const QImage& target, const QImage& source, const TBltCase& c, const QRegion& clip, TBltKind kind,
                  QRgb key)
{
    QImage out = target.copy();
    // RGB32 and ARGB32 are read as they are, because alpha is forced to 0xFF below; other formats
    // are read as their RGB32 conversion.
    const QImage src = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
    // Differences are taken in long long, so no pair of int corners can overflow.
    const long long dw = c.Dest.Right - c.Dest.Left, dh = c.Dest.Bottom - c.Dest.Top;
    // A zero extent on either side draws nothing at all.
    if (dw == 0 || dh == 0 || c.Sw == 0 || c.Sh == 0)
        return out;
    // The loop runs over the normalised box: for Rect(30, 4, 10, 19), dw is -20, left is 10 and aw
    // is 20, and the sign of dw only chooses mirroring.
    const long long left = std::min(c.Dest.Left, c.Dest.Right), top = std::min(c.Dest.Top, c.Dest.Bottom);
    const long long aw = std::llabs(dw), ah = std::llabs(dh);
    // Takes a target offset t within extent a to a source coordinate. For a = 35 and sw = 15 (the
    // 7/3 stretch), t = 2 gives floor(2.5 × 15 / 35) = floor(1.07) = 1. Mirroring first turns t
    // into a - 1 - t, so with a = 40 column 3 becomes 36.
    auto index = [](long long t, long long a, bool mirrored, int s, int sw) {
        if (mirrored)
            t = a - 1 - t;
        return s + (long long)std::floor((t + 0.5) * sw / double(a));
    };
    for (long long y = top; y < top + ah; ++y)
        for (long long x = left; x < left + aw; ++x) {
            // Positions off the target or outside the clip are skipped before the source is read;
            // the clip is tested in target pixels.
            if (x < 0 || y < 0 || x >= out.width() || y >= out.height() || !clip.contains(QPoint(int(x), int(y))))
                continue;
            QRgb& pixel = reinterpret_cast<QRgb*>(out.scanLine(int(y)))[x];
            if (kind == TBltKind::Invert) {
                // Inverting flips the RGB bits and keeps the pixel opaque. It comes before the
                // source lookup, so positions that fall outside the source are still inverted.
                pixel = (~pixel & 0x00FFFFFFu) | 0xFF000000u;
                continue;
            }
            const long long sx = index(x - left, aw, dw < 0, c.Sx, c.Sw);
            const long long sy = index(y - top, ah, dh < 0, c.Sy, c.Sh);
            // Positions mapping outside the source leave the target as it was, e.g. the first
            // columns when Sx is -8.
            if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height())
                continue;
            const QRgb from = reinterpret_cast<const QRgb*>(src.constScanLine(int(sy)))[sx] | 0xFF000000u;
            // The key is compared on RGB only, so the source's alpha cannot stop a match.
            if (kind == TBltKind::Transparent && (from & 0x00FFFFFFu) == (key & 0x00FFFFFFu))
                continue;
            pixel = from;
        }
    return out;
}

// A picture of few colours, so that a colour key matches many pixels.
QImage FewColours(int width, int height, uint32_t seed)
{
    // Four colours, white among them, make the key colour cover about a quarter of a picture.
    static const QRgb colours[] = {qRgb(255, 255, 255), qRgb(10, 20, 30), qRgb(200, 0, 90), qRgb(0, 128, 255)};
    std::mt19937 random(seed);
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, colours[random() % 4]);
    return img;
}

}  // namespace

// Under clips of many rectangles (a disc, several boxes) every kind of
// transfer gives exactly the pixels of its definition.
TEST(DeviceContextBlt, TransfersUnderComplexClipsMatchTheirDefinition)
{
    // Fixed seed, so all 600 cases repeat on every run.
    std::mt19937 random(77);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (QSize size : {QSize(1, 1), QSize(23, 9), QSize(64, 48), QSize(180, 150)}) {
        const QImage target = NoiseImage(size.width(), size.height());
        int visible = 0;
        for (int i = 0; i < 150; ++i) {
            const QImage src = FewColours(between(1, 40), between(1, 30), uint32_t(i));
            TBltCase c;
            const int x = between(-size.width() / 2 - 20, size.width()),
                      y = between(-size.height() / 2 - 20, size.height());
            const int w = between(1, 4 * src.width()) * (between(0, 3) ? 1 : -1);
            const int h = between(1, 4 * src.height()) * (between(0, 3) ? 1 : -1);
            c.Dest = Rect(x, y, x + w, y + h);
            c.Sx = between(-3, src.width() - 1);
            c.Sy = between(-3, src.height() - 1);
            c.Sw = between(0, 3) ? between(1, src.width() + 3) : -between(1, src.width());
            c.Sh = between(0, 3) ? between(1, src.height() + 3) : -between(1, src.height());
            // An ellipse region is made of many rectangles, one per run of rows. One to four
            // further boxes, possibly empty, make the clip more ragged.
            QRegion clip(between(-10, size.width()), between(-10, size.height()), between(1, size.width() + 10),
                         between(1, size.height() + 10), QRegion::Ellipse);
            for (int r = between(1, 4); r > 0; --r)
                clip += QRect(between(-10, size.width()), between(-10, size.height()), between(0, size.width()),
                              between(0, size.height()));
            // i % 3 walks through Copy, Transparent and Invert in the enum's order.
            const TBltKind kind = TBltKind(i % 3);
            // The top-left source pixel is the key, so it is always one of the picture's four
            // colours.
            const QRgb key = src.pixel(0, 0);
            SCOPED_TRACE(Describe(c) + " kind " + std::to_string(i % 3) + " rects " + std::to_string(clip.rectCount()));
            QImage drawn = target.copy();
            TDeviceContext dc(&drawn);
            dc.SelectClipRgn(&clip);
            // TColor takes red in the low byte, then green, then blue: qRgb(200, 0, 90) becomes
            // 200 | 90 << 16 = 5898440.
            if (kind == TBltKind::Transparent)
                dc.TransparentStretchBlt(c.Dest, src, c.Sx, c.Sy, c.Sw, c.Sh,
                                         TColor(qRed(key) | qGreen(key) << 8 | qBlue(key) << 16));
            else
                dc.StretchBlt(c.Dest, src, c.Sx, c.Sy, c.Sw, c.Sh, kind == TBltKind::Invert ? DSTINVERT : SRCCOPY);
            // The definition gets the same clip region, read in target pixels.
            const QImage expected = DefinedBlt(target, src, c, clip, kind, key);
            ASSERT_TRUE(SamePixelBytes(drawn, expected));
            // Counts cases that changed the target, so that agreement on untouched images cannot
            // pass alone.
            visible += !SamePixelBytes(drawn, target);
        }
        // A single-pixel target is left out, since few random transfers reach its one pixel.
        if (size.width() > 1) {
            EXPECT_GT(visible, 20) << "enough transfers must show";
        }
    }
}
