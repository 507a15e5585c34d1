// Text output draws long lines in pieces, so that its cost does not grow
// with the square of the line's length. The pieces must give exactly the
// pixels that one QPainter::drawText of the whole line gives: each case is
// drawn both ways, over noise, under the same mapping, turn and clip.
#include "platform/ColorIdent.h"
#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "support/PixelImages.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

struct TTextCase {
    AnsiString Text;
    int Height;       // font height, logical units (negative: em height)
    int Escapement;   // tenths of a degree
    int X, Y;
    bool Bold, Italic, Underline;
    double Zoom;      // device pixels per logical unit
    bool Clip;
};

// The line as one drawText, the way text output placed it: the mapping,
// the reference point, the turn, the top of the line at the point.
QImage OneDrawText(const QImage& target, const TTextCase& c, const QRegion* clip, const TLogFont& logFont)
{
    QImage out = target.copy();
    const QFont font = LogFontToQFont(logFont);
    const QFontMetricsF fm(font);
    QPainter p(&out);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (clip)
        p.setClipRegion(*clip);
    const double zoom = double(int(1000 * c.Zoom)) / 1000;  // the viewport extent over the window's
    p.setTransform(QTransform::fromScale(zoom, zoom));
    p.translate(c.X, c.Y);
    p.rotate(-logFont.Escapement / 10.0);
    p.setFont(font);
    p.setPen(QColor(20, 40, 200));
    p.drawText(QPointF(0, fm.ascent()), QString::fromLatin1(c.Text.c_str()));
    return out;
}

bool SameBytes(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

TLogFont FontOf(const TTextCase& c)
{
    TLogFont logFont;
    logFont.Height = c.Height;
    logFont.Escapement = logFont.Orientation = c.Escapement;
    logFont.Weight = c.Bold ? FW_BOLD : FW_NORMAL;
    logFont.Italic = c.Italic;
    logFont.Underline = c.Underline;
    logFont.FaceName = "Arial";
    return logFont;
}

// True when the case showed any text.
bool ExpectSameAsOneDrawText(const QImage& target, const TTextCase& c, bool mustShow = true)
{
    SCOPED_TRACE("\"" + c.Text + "\" height " + std::to_string(c.Height) + " escapement " +
                 std::to_string(c.Escapement) + " at " + std::to_string(c.X) + "," + std::to_string(c.Y) + " zoom " +
                 std::to_string(c.Zoom) + (c.Clip ? " clipped" : "") + (c.Bold ? " bold" : "") +
                 (c.Italic ? " italic" : "") + (c.Underline ? " underlined" : ""));
    const TLogFont logFont = FontOf(c);
    const QRegion clip = QRegion(target.width() / 8, target.height() / 6, target.width() * 3 / 4,
                                 target.height() * 2 / 3, QRegion::Ellipse) -
                         QRegion(target.width() / 3, target.height() / 3, target.width() / 5, target.height() / 5);

    QImage drawn = target.copy();
    TDeviceContext dc(&drawn);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExtEx(1000, 1000);
    dc.SetViewportExtEx(int(1000 * c.Zoom), int(1000 * c.Zoom));
    if (c.Clip)
        dc.SelectClipRgn(&clip);
    HFONT font = CreateFontIndirect(logFont);
    dc.SelectObject(font);
    dc.SetTextColor(TColor(20 | 40 << 8 | 200 << 16));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(c.X, c.Y, c.Text);
    const QImage expected = OneDrawText(target, c, c.Clip ? &clip : nullptr, logFont);
    const bool shows = !SameBytes(expected, target);
    if (mustShow) {
        EXPECT_TRUE(shows) << "the case must show text";
    }
    EXPECT_TRUE(SameBytes(drawn, expected));
    return shows;
}

} // namespace

TEST(DeviceContextText, LongLinesInPiecesMatchOneDrawText)
{
    const QImage target = NoiseImage(900, 400);
    const AnsiString song = "Track 12 - a song title, AVAWAY To Ty ff fi \xE9t\xE9 \xC5ngstr\xF6m; [brackets] {} // WAVE";
    for (const TTextCase& c : {
             TTextCase{song, -90, 0, 5, 100, false, false, false, 1.0, false},
             TTextCase{song, -90, 0, 5, 100, false, false, false, 1.0, true},
             TTextCase{song, -120, 300, 20, 380, true, false, false, 1.0, true},
             TTextCase{song, -70, 900, 700, 390, false, true, false, 1.0, false},
             TTextCase{song, -40, 1800, 880, 150, false, false, false, 1.0, true},
             TTextCase{song, -200, 3450, 0, 20, true, true, false, 0.75, false},
             TTextCase{song, -12, 0, 5, 30, false, false, false, 1.0, false},
             TTextCase{song, -12, 300, 5, 300, false, false, false, 1.0, true},
             TTextCase{song, -60, 0, 5, 200, false, false, true, 1.0, false},
             TTextCase{"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", -100, 50, 0, 120, true, false, false, 1.0, true},
             TTextCase{"x", -300, 0, 100, 0, false, false, false, 1.0, false},
             // Glyphs that meet or cross into their neighbours: rules that
             // join into one, italic f and j.
             TTextCase{"______________________________", -77, 0, 3, 200, false, false, false, 1.0, false},
             TTextCase{"=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-", -61, 120, 3, 300, true, false, false, 1.0, true},
             TTextCase{"fjfjfjfjfjfjfjfjfjfjfjfjfjfjfj", -93, 0, 3, 150, true, true, false, 1.0, false},
             // Control characters, as a damaged design may hold them.
             TTextCase{"first half\nsecond\thalf\r and \x01\x1F the rest of the line", -50, 0, 3, 100, false, false,
                       false, 1.0, false},
         })
        ExpectSameAsOneDrawText(target, c);
}

TEST(DeviceContextText, RandomLinesInPiecesMatchOneDrawText)
{
    std::mt19937 random(4242);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const QImage target = NoiseImage(640, 360);
    const std::string alphabet = "AVWTYoaejfil1|.,;:' -_=+()[]{}\xE9\xF6\xC5\xDF gqpyQJ";
    int shown = 0;
    for (int i = 0; i < 40; ++i) {
        TTextCase c;
        for (int n = between(1, 60); n > 0; --n)
            c.Text += alphabet[size_t(between(0, int(alphabet.size()) - 1))];
        c.Height = -between(6, 160);
        c.Escapement = between(0, 3) ? between(0, 3599) : 0;
        c.X = between(-50, 600);
        c.Y = between(-20, 340);
        c.Bold = between(0, 1);
        c.Italic = between(0, 3) == 0;
        c.Underline = between(0, 7) == 0;
        c.Zoom = between(0, 1) ? 1.0 : 0.5 + between(0, 100) / 100.0;
        c.Clip = between(0, 1);
        shown += ExpectSameAsOneDrawText(target, c, false);
    }
    EXPECT_GT(shown, 20) << "enough cases must show text";
}
