#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "support/PixelImages.h"
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The box of all non-white pixels.
QRect Ink(const QImage& img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

// A font the set-up installs, so glyph shapes are known to exist.
HFONT PinnedFont(int height, int escapement)
{
    return CreateFont(height, 0, escapement, escapement, FW_NORMAL, false, false, false, DEFAULT_CHARSET,
                      OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, "DejaVu Sans");
}

}  // namespace

// Text turns with its escapement about its reference point (the top-left
// of the text cell).
TEST(Canvas, RotatedTextTurnsAboutItsReferencePoint)
{
    struct Case {
        int escapement;
        // Expected side of the reference point (100, 100) of the ink box.
        bool right, below, left, above;
    };
    const Case cases[] = {
        {0, true, true, false, false},
        {900, true, false, false, true},  // runs upwards, the cell lies to its right
        {1800, false, false, true, true},
        {2700, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escapement);
        QImage img = WhiteImage(200, 200);
        TCanvas canvas(&img);
        TDeviceContext* dc = canvas.Handle();
        dc->SelectObject(PinnedFont(-20, c.escapement));
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(100, 100, "HHHHH");
        QRect ink = Ink(img);
        ASSERT_FALSE(ink.isEmpty());
        if (c.right) {
            EXPECT_GE(ink.left(), 98);
        }
        if (c.below) {
            EXPECT_GE(ink.top(), 98);
        }
        if (c.left) {
            EXPECT_LE(ink.right(), 101);
        }
        if (c.above) {
            EXPECT_LE(ink.bottom(), 101);
        }
        // The run of the text is longer than the cell is high.
        bool horizontal = c.escapement % 1800 == 0;
        EXPECT_EQ(ink.width() > ink.height(), horizontal);
    }
}

TEST(Canvas, TextExtentsAndMetricsAreInLogicalUnits)
{
    QImage img = WhiteImage(100, 100);
    TCanvas canvas(&img);
    TDeviceContext* dc = canvas.Handle();
    dc->SelectObject(PinnedFont(-168, 0));
    TSize oneToOne, empty, two;
    ASSERT_TRUE(dc->GetTextExtentPoint32("Hello", &oneToOne));
    dc->GetTextExtentPoint32("", &empty);
    dc->GetTextExtentPoint32("HelloHello", &two);
    EXPECT_EQ(empty.cx, 0);
    EXPECT_GT(oneToOne.cx, 168);
    EXPECT_NEAR(two.cx, 2 * oneToOne.cx, 1);
    TTextMetric tm;
    ASSERT_TRUE(dc->GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, oneToOne.cy);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 168);
    EXPECT_GE(tm.tmExternalLeading, 0);

    // The same font under a mapping of 23 units per pixel measures the same.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExtEx(2300, 2300);
    dc->SetViewportExtEx(100, 100);
    TSize mapped;
    dc->GetTextExtentPoint32("Hello", &mapped);
    EXPECT_EQ(mapped, oneToOne);
}

TEST(Canvas, FontHeightFollowsPointsAndResolution)
{
    struct Case {
        int points, ppi, height;
    };
    const Case cases[] = {{16, 96, -21}, {12, 96, -16}, {160, 96, -213}, {8, 96, -11}, {10, 120, -17}, {0, 96, 0}};
    for (const Case& c : cases) {
        TFont f;
        f.SetPixelsPerInch(c.ppi);
        f.SetSize(c.points);
        EXPECT_EQ(f.Height(), c.height) << c.points << "pt at " << c.ppi;
        EXPECT_EQ(f.Size(), c.points);
    }
    EXPECT_EQ(MulDiv(3, 5, 2), 8);  // 7.5 rounds away from zero
    EXPECT_EQ(MulDiv(-3, 5, 2), -8);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

// The canvas hands its pen, brush and font to the device context when an
// operation needs them; a text drawn with a solid brush has that background.
TEST(Canvas, PenBrushAndFontReachTheDeviceContext)
{
    QImage img = WhiteImage(60, 40);
    TCanvas canvas(&img);
    canvas.Pen.Color = clRed;
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 0);
    EXPECT_EQ(img.pixel(5, 0), qRgb(255, 0, 0));

    canvas.Brush.Color = clBlue;
    canvas.FillRect(Rect(0, 10, 5, 15));
    EXPECT_EQ(img.pixel(2, 12), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.Handle()->GetBkMode(), OPAQUE);
    EXPECT_EQ(canvas.Handle()->GetBkColor(), clBlue);

    canvas.Brush.Style = bsClear;
    canvas.Pen.Mode = pmNotXor;
    canvas.Pen.Style = psDot;
    canvas.Rectangle(20, 20, 30, 30);
    EXPECT_EQ(canvas.Handle()->GetROP2(), R2_NOTXORPEN);
    EXPECT_EQ(canvas.Handle()->GetBkMode(), TRANSPARENT);

    canvas.Font.SetName("DejaVu Sans");
    canvas.Font.SetColor(clGreen);
    canvas.Font.SetSize(12);
    EXPECT_EQ(canvas.Handle()->GetFont(), nullptr) << "nothing is selected before it is needed";
    int h = canvas.TextHeight("A");
    EXPECT_GE(h, 16);
    ASSERT_NE(canvas.Handle()->GetFont(), nullptr);
    EXPECT_EQ(canvas.Handle()->GetFont()->Height, -16);
    EXPECT_EQ(canvas.Handle()->GetTextColor(), clGreen);
    EXPECT_GT(canvas.TextWidth("AAAA"), canvas.TextWidth("A"));
}

TEST(Canvas, DrawsBitmapsOpaqueTransparentAndThroughCopyRect)
{
    TBitmap bmp;
    bmp.SetSize(2, 2);
    bmp.Canvas()->SetPixel(0, 0, clRed);
    bmp.Canvas()->SetPixel(1, 1, clBlue);
    // Bottom-left stays white: the transparent colour.
    EXPECT_EQ(bmp.TransparentColor(), clWhite);

    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    TCanvas canvas(&img);
    canvas.StretchDraw(Rect(0, 0, 4, 4), bmp);
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(0, 3), qRgb(255, 255, 255));
    bmp.SetTransparent(true);
    canvas.Draw(6, 6, bmp);
    EXPECT_EQ(img.pixel(6, 6), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(6, 7), qRgb(0, 0, 0)) << "the white key is left out";
    EXPECT_EQ(img.pixel(7, 7), qRgb(0, 0, 255));

    // Resampling by CopyRect replicates pixels.
    TBitmap big;
    big.SetSize(8, 8);
    bmp.SetTransparent(false);
    TCanvas source(const_cast<QImage*>(&bmp.Image()));
    big.Canvas()->CopyRect(Rect(0, 0, 8, 8), source, Rect(0, 0, 2, 2));
    EXPECT_EQ(big.Image().pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(big.Image().pixel(4, 4), qRgb(0, 0, 255));
    EXPECT_EQ(big.Image().pixel(0, 7), qRgb(255, 255, 255));
}
