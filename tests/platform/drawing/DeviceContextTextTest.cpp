// Text output draws long lines in pieces, so that its cost does not grow
// with the square of the line's length. The pieces must give exactly the
// pixels that one QPainter::drawText of the whole line gives: each case is
// drawn both ways, over noise, under the same mapping, turn and clip.
#include "platform/drawing/ColorIdent.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Font.h"
#include "support/PixelImages.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

struct TTextCase {
    AnsiString Text;
    int Height;      // font height, logical units (negative: em height)
    int Escapement;  // tenths of a degree
    int X, Y;
    bool Bold, Italic, Underline;
    double Zoom;  // device pixels per logical unit
    bool Clip;
};

// The line as one drawText, the way text output placed it: the mapping,
// the reference point, the turn, the top of the line at the point. Qt fills
// underlines without antialiasing, stepping their edges from where the
// image's edge cuts them; text output draws them whole wherever the
// target's edges cut the line, so an underlined line is drawn here on an
// image that holds all of it.
QImage OneDrawText(const QImage& target, const TTextCase& c, const QRegion* clip, const TLogFont& logFont)
{
    const QFont font = LogFontToQFont(logFont);
    const QFontMetricsF fm(font);
    const QString text = QString::fromLatin1(c.Text.c_str());
    const double zoom = double(int(1000 * c.Zoom)) / 1000;  // the viewport extent over the window's
    QTransform toDevice = QTransform::fromScale(zoom, zoom);
    toDevice.translate(c.X, c.Y);
    toDevice.rotate(-logFont.Escapement / 10.0);
    QRect whole = target.rect();
    if (logFont.Underline) {
        const double cell = fm.height();
        whole |= toDevice.mapRect(QRectF(0, 0, fm.horizontalAdvance(text), cell).adjusted(-cell, -cell, cell, cell))
                     .toAlignedRect();
    }
    QImage out(whole.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        p.drawImage(-whole.topLeft(), target);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        if (clip)
            p.setClipRegion(clip->translated(-whole.topLeft()));
        p.setTransform(toDevice * QTransform::fromTranslate(-whole.x(), -whole.y()));
        p.setFont(font);
        p.setPen(QColor(20, 40, 200));
        p.drawText(QPointF(0, fm.ascent()), text);
    }
    return out.copy(target.rect().translated(-whole.topLeft()));
}

// The font of a text case or a page text, in the given face.
template <class TText>
TLogFont FontOf(const TText& c, const char* faceName = "Arial")
{
    TLogFont logFont;
    logFont.Height = c.Height;
    logFont.Escapement = logFont.Orientation = c.Escapement;
    logFont.Weight = c.Bold ? FW_BOLD : FW_NORMAL;
    logFont.Italic = c.Italic;
    logFont.Underline = c.Underline;
    logFont.FaceName = faceName;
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
    const bool shows = !SamePixelBytes(expected, target);
    if (mustShow) {
        EXPECT_TRUE(shows) << "the case must show text";
    }
    EXPECT_TRUE(SamePixelBytes(drawn, expected));
    return shows;
}

}  // namespace

TEST(DeviceContextText, LongLinesInPiecesMatchOneDrawText)
{
    const QImage target = NoiseImage(900, 400);
    const AnsiString song =
        "Track 12 - a song title, AVAWAY To Ty ff fi \xE9t\xE9 \xC5ngstr\xF6m; [brackets] {} // WAVE";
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

namespace {

// A piece of a page: width x height pixels whose corner is page pixel
// (left, top), in a buffer with a guard of noise on every side that text
// output must leave alone.
struct TGuardedPiece {
    static constexpr int Guard = 40;
    int Left, Top, Width, Height;
    QImage Buffer;
    QImage Target;
    QImage Noise;

    TGuardedPiece(int left, int top, int width, int height)
        : Left(left), Top(top), Width(width), Height(height), Buffer(NoiseImage(width + 2 * Guard, height + 2 * Guard)),
          Noise(Buffer.copy())
    {
        // The piece itself starts white, as a band does.
        for (int y = 0; y < height; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(Buffer.scanLine(Guard + y)) + Guard, width, qRgb(255, 255, 255));
        Target = QImage(Buffer.bits() + Guard * Buffer.bytesPerLine() + Guard * 4, width, height, Buffer.bytesPerLine(),
                        QImage::Format_RGB32);
    }

    bool GuardIntact() const
    {
        for (int y = 0; y < Buffer.height(); ++y) {
            const uchar* now = Buffer.constScanLine(y);
            const uchar* was = Noise.constScanLine(y);
            const bool pieceRow = y >= Guard && y < Guard + Height;
            if (!pieceRow && std::memcmp(now, was, size_t(Buffer.width()) * 4) != 0)
                return false;
            const size_t right = size_t(Guard + Width) * 4;
            if (pieceRow && (std::memcmp(now, was, size_t(Guard) * 4) != 0 ||
                             std::memcmp(now + right, was + right, size_t(Guard) * 4) != 0))
                return false;
        }
        return true;
    }
};

struct TPageText {
    AnsiString Text;
    int Height;
    int Escapement;
    int X, Y;  // logical units
    bool Bold, Italic, Underline, Opaque;
};

// Draws the texts the way a face draws them on a page: millimetre-like
// logical units mapped by an uneven scale, the viewport origin moved so
// that page pixel (left, top) is the target's corner, and a clip region
// of page pixels (nullptr: none) moved alike.
void DrawPageTexts(QImage& target, int left, int top, const std::vector<TPageText>& texts, const QRegion* clip)
{
    TDeviceContext dc(&target);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExtEx(1000, 1000);
    dc.SetViewportExtEx(2363, 2363);
    dc.SetViewportOrgEx(17 - left, 9 - top);
    if (clip) {
        const QRegion moved = clip->translated(-left, -top);
        dc.SelectClipRgn(&moved);
    }
    dc.SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < texts.size(); ++i) {
        const TPageText& t = texts[i];
        dc.SelectObject(CreateFontIndirect(FontOf(t, i % 2 ? "Times New Roman" : "Arial")));
        dc.SetTextColor(TColor((i * 2654435761u) & 0x7F7F7F));
        dc.SetBkMode(t.Opaque ? OPAQUE : TRANSPARENT);
        dc.SetBkColor(TColor(0xC0E0F0));
        dc.SetTextAlign(i % 3 == 0 ? TA_LEFT | TA_TOP : i % 3 == 1 ? TA_CENTER | TA_BASELINE : TA_RIGHT | TA_BOTTOM);
        dc.TextOut(t.X, t.Y, t.Text);
    }
}

}  // namespace

// A page printed in bands, and in narrow columns, gets the pixels of the
// page drawn in one piece, whatever part of a text a piece shows: turned,
// slanted and large texts crossing the pieces' edges and the page's, with
// and without a clip region larger than a piece. Text output touches no
// memory around a piece, though a text's reach runs far past it.
TEST(DeviceContextText, PiecesOfAPageGetThePixelsOfTheWholePage)
{
    std::mt19937 random(2611);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const std::string alphabet = "AVWTYoaejfil1|.,;' -_=()[]\xE9\xF6\xC5\xDF gqpyQJ";
    std::vector<TPageText> texts;
    for (int i = 0; i < 90; ++i) {
        TPageText t;
        for (int n = between(1, 24); n > 0; --n)
            t.Text += alphabet[size_t(between(0, int(alphabet.size()) - 1))];
        t.Height = -between(4, 70);
        const int turn = between(0, 5);
        t.Escapement = turn == 0 ? between(1, 3599) : turn == 1 ? 900 : turn == 2 ? 300 : 0;
        // Logical units: 2.363 pixels each on a 1100 x 640 page, a little
        // past its edges.
        t.X = between(-20, 480);
        t.Y = between(-20, 280);
        t.Bold = between(0, 1);
        t.Italic = between(0, 3) == 0;
        t.Underline = between(0, 5) == 0;
        t.Opaque = between(0, 7) == 0;
        texts.push_back(t);
    }
    constexpr int PageWidth = 1100, PageHeight = 640;
    const QRegion disc = QRegion(100, -40, 900, 720, QRegion::Ellipse) - QRegion(480, 290, 120, 70, QRegion::Ellipse);
    for (const QRegion* clip : {static_cast<const QRegion*>(nullptr), &disc}) {
        SCOPED_TRACE(clip ? "clipped" : "unclipped");
        QImage page = WhiteImage(PageWidth, PageHeight);
        DrawPageTexts(page, 0, 0, texts, clip);
        ASSERT_GT(ChangedPixels(page, WhiteImage(PageWidth, PageHeight)).size(), 20000u) << "the texts must show";
        // Bands as the print command cuts a page, and columns narrower than
        // most texts' reach.
        std::vector<QRect> pieces;
        for (int rows : {23, 151})
            for (int top = 0; top < PageHeight; top += rows)
                pieces.push_back(QRect(0, top, PageWidth, rows));
        for (int left = 0; left < PageWidth; left += 140)
            pieces.push_back(QRect(left, 0, 140, PageHeight));
        for (const QRect& r : pieces) {
            SCOPED_TRACE("piece at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " of " +
                         std::to_string(r.width()) + " x " + std::to_string(r.height()));
            TGuardedPiece piece(r.x(), r.y(), r.width(), r.height());
            DrawPageTexts(piece.Target, r.x(), r.y(), texts, clip);
            EXPECT_TRUE(piece.GuardIntact());
            const QRect onPage = r.intersected(QRect(0, 0, PageWidth, PageHeight));
            EXPECT_TRUE(SamePixelBytes(piece.Target.copy(onPage.translated(-r.topLeft())), page.copy(onPage)));
        }
    }
}
