// Text objects: properties and the modified flag, fonts, measuring and
// straight layout, placement, bounds, hit tests, drawing and streaming.
#include "model/TemplateCD.h"
#include "model/TemplateCDSpine.h"
#include "model/TextObject.h"
#include "platform/drawing/Canvas.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "support/StreamBytes.h"
#include "support/WindowedDraw.h"
#include "support/FixedMeasurer.h"
#include "support/PixelImages.h"
#include <gtest/gtest.h>
#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

// Appends to the object's existing lines rather than replacing them.
void SetText(TTextObject& t, std::initializer_list<const char*> lines)
{
    for (const char* l : lines)
        t.Lines().Add(l);
}

// Bounding box of the non-white pixels; empty (Left > Right) when none.
struct Ink {
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
    int Count = 0;
};
// Scans every pixel and counts anything not pure white as ink. On a blank picture Count stays 0
// and Left > Right.
Ink InkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ink.Left = std::min(ink.Left, x);
                ink.Right = std::max(ink.Right, x);
                ink.Top = std::min(ink.Top, y);
                ink.Bottom = std::max(ink.Bottom, y);
                ++ink.Count;
            }
    return ink;
}

}  // namespace

TEST(TextObject, NewObjectHasTheDefaults)
{
    TTextObject t;
    EXPECT_EQ(t.GetFontName(), "Arial");
    EXPECT_EQ(t.GetFontSize(), 16);
    // The height is the point size converted to pixels at 96 dpi and negated. 16 * 96 / 72 = 21.33
    // gives -21.
    EXPECT_EQ(t.GetFontHeight(), -21);
    EXPECT_EQ(t.GetFontColor(), clBlack);
    EXPECT_EQ(t.GetAlignment(), taLeftJustify);
    EXPECT_EQ(t.GetRotation(), 0);
    EXPECT_EQ(t.GetFontCharset(), 0);
    EXPECT_EQ(t.GetFontPitch(), fpDefault);
    EXPECT_FALSE(t.GetCircleText());
    EXPECT_EQ(t.GetCircleTextStartAngle(), 0);
    EXPECT_FALSE(t.GetCircleTextOutward());
    EXPECT_EQ(t.Lines().Count(), 0);
    EXPECT_EQ(t.GetFontStyle().Bits(), 0);
    // GetBounds reports Left and Top plus the measured extent, which is empty before any
    // measuring. The Right and Bottom fields default to 50 on their own.
    EXPECT_TRUE(t.GetBounds() == TMmRect(0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(t.GetRight(), 50);
    EXPECT_DOUBLE_EQ(t.GetBottom(), 50);
    EXPECT_FALSE(t.IsModified());
    EXPECT_FALSE(t.HitTest(TMmPoint(0, 0)));  // no lines, never hit
}

TEST(TextObject, SettersMarkModifiedExceptTheCircularOnesAndStyle)
{
    // For each case a fresh object receives one change and reports whether the change marked it
    // modified. Setting a value equal to the current one, the circular-text setters and
    // SetFontStyle leave the flag clear.
    struct Case {
        const char* what;
        std::function<void(TTextObject&)> change;
        bool modifies;
    } cases[] = {
        {"FontName", [](TTextObject& t) { t.SetFontName("Times"); }, true},
        {"FontName same", [](TTextObject& t) { t.SetFontName("Arial"); }, false},
        {"FontSize", [](TTextObject& t) { t.SetFontSize(12); }, true},
        {"FontHeight", [](TTextObject& t) { t.SetFontHeight(-16); }, true},
        {"FontColor", [](TTextObject& t) { t.SetFontColor(clRed); }, true},
        {"Alignment", [](TTextObject& t) { t.SetAlignment(taCenter); }, true},
        {"Rotation", [](TTextObject& t) { t.SetRotation(900); }, true},
        {"Rotation same", [](TTextObject& t) { t.SetRotation(0); }, false},
        {"FontCharset", [](TTextObject& t) { t.SetFontCharset(2); }, true},
        {"FontPitch", [](TTextObject& t) { t.SetFontPitch(fpFixed); }, true},
        {"CircleText", [](TTextObject& t) { t.SetCircleText(true); }, false},
        {"CircleTextOutward", [](TTextObject& t) { t.SetCircleTextOutward(true); }, false},
        {"CircleTextStartAngle", [](TTextObject& t) { t.SetCircleTextStartAngle(1); }, false},
        {"bold through SetFontStyle",
         [](TTextObject& t) {
             TFontStyles s;
             s.Include(fsBold);
             t.SetFontStyle(s);
         },
         false},
        {"lines",
         [](TTextObject& t) {
             TStringList l;
             l.Add("A");
             t.SetLines(l);
         },
         true},
        {"same lines", [](TTextObject& t) { t.SetLines(TStringList()); }, false},
        {"bound", [](TTextObject& t) { t.SetLeft(3); }, true},
    };
    for (const Case& c : cases) {
        TTextObject t;
        c.change(t);
        EXPECT_EQ(t.IsModified(), c.modifies) << c.what;
    }
    TTextObject t;
    SetText(t, {"A", "B"});
    TStringList same;
    same.Add("A");
    same.Add("B");
    // Lines equal in content to the current ones do not mark the object modified.
    t.SetLines(same);
    EXPECT_FALSE(t.IsModified());
    TStringList copy;
    copy.Add("before");
    // GetLines appends to the given list, keeping its "before". Text joins the lines with CRLF,
    // with one after the last line as well.
    t.GetLines(copy);
    EXPECT_EQ(copy.Text(), "before\r\nA\r\nB\r\n");
}

TEST(TextObject, FontExchangeWithACanvasFont)
{
    struct Case {
        int points, ppi, height;
    } cases[] = {{12, 96, -16}, {16, 96, -21}, {10, 120, -16}, {7, 96, -9}};
    for (const Case& c : cases) {
        TTextObject t;
        TFont f;
        f.SetPixelsPerInch(c.ppi);
        f.SetSize(c.points);
        f.SetName("Times");
        t.AssignFromFont(f);
        EXPECT_EQ(t.GetFontHeight(), c.height) << c.points;
        EXPECT_EQ(t.GetFontSize(), c.points);
    }
    TTextObject t;
    TFont f;
    f.SetName("Courier");
    f.SetColor(clBlue);
    f.SetSize(16);
    f.SetCharset(2);
    f.SetPitch(fpFixed);
    TFontStyles style;
    style.Include(fsItalic);
    f.SetStyle(style);
    t.AssignFromFont(f);
    EXPECT_EQ(t.GetFontName(), "Courier");
    EXPECT_EQ(t.GetFontColor(), clBlue);
    EXPECT_EQ(t.GetFontCharset(), 2);
    EXPECT_EQ(t.GetFontPitch(), fpFixed);
    EXPECT_TRUE(t.GetFontStyle().Contains(fsItalic));
    EXPECT_TRUE(t.IsModified());
    // A style bit alone also marks the object modified.
    TTextObject u;
    TFont g;
    g.SetName("Arial");
    g.SetColor(clBlack);
    g.SetSize(16);
    g.SetCharset(0);
    TFontStyles bold;
    bold.Include(fsBold);
    g.SetStyle(bold);
    u.AssignFromFont(g);
    EXPECT_TRUE(u.IsModified());

    TFont out;
    out.SetCharset(7);
    // AssignToFont copies name, colour, size and style. The out font's charset 7 stays although
    // the object holds 2.
    t.AssignToFont(out);
    EXPECT_EQ(out.Name(), "Courier");
    EXPECT_EQ(out.Color(), clBlue);
    EXPECT_EQ(out.Size(), 16);
    EXPECT_EQ(out.Style(), style);
    EXPECT_EQ(out.Charset(), 7);  // left alone
}

TEST(TextObject, DeviceFontHeightUsesTheScaleAndClampsCircularText)
{
    TTextObject t;
    // At 23 units per mm the handle's height is -168. The 450.7 angle is stored as 450 in both
    // escapement and orientation.
    HFONT font = t.CreateFontHandle(23, 450.7);
    EXPECT_EQ(font->Height, -168);
    EXPECT_EQ(font->Escapement, 450);
    EXPECT_EQ(font->Orientation, 450);
    EXPECT_EQ(font->Weight, FW_NORMAL);
    EXPECT_EQ(font->CharSet, DEFAULT_CHARSET);
    EXPECT_EQ(font->FaceName, "Arial");
    t.GetFontStyle().Include(fsBold);
    t.GetFontStyle().Include(fsUnderline);
    t.SetFontPitch(fpFixed);
    t.SetFontCharset(2);
    font = t.CreateFontHandle(23, 0);
    EXPECT_EQ(font->Weight, FW_BOLD);
    EXPECT_TRUE(font->Underline);
    EXPECT_FALSE(font->Italic);
    EXPECT_EQ(font->PitchAndFamily, FIXED_PITCH);
    // The handle still carries DEFAULT_CHARSET after SetFontCharset(2).
    EXPECT_EQ(font->CharSet, DEFAULT_CHARSET);

    TTextObject c;
    c.SetFontHeight(-2);
    c.SetModified(false);
    // Straight text keeps a height of -2.
    c.CreateFontHandle(23, 0);
    EXPECT_EQ(c.GetFontHeight(), -2);  // straight text keeps it
    c.SetCircleText(true);
    // Circular text raises a height of -2 to -3, the point size becomes 3, and the object is
    // marked modified by this call.
    c.CreateFontHandle(23, 0);
    EXPECT_EQ(c.GetFontHeight(), -3);
    EXPECT_EQ(c.GetFontSize(), 3);
    EXPECT_TRUE(c.IsModified());
}

TEST(TextObject, StartAngleIsKeptWithinOneTurn)
{
    struct Case {
        // Angles are stored in [0, 2π). For example, -π/2 becomes 3π/2, 7 becomes about 0.717, 2π
        // becomes 0, and -4π - 1 becomes 2π - 1.
        double set, stored;
    } cases[] = {{-std::numbers::pi / 2, 3 * std::numbers::pi / 2},
                 {7, 7 - 2 * std::numbers::pi},
                 {2 * std::numbers::pi, 0},
                 {1, 1},
                 {-4 * std::numbers::pi - 1, 2 * std::numbers::pi - 1}};
    for (const Case& c : cases) {
        TTextObject t;
        t.SetCircleTextStartAngle(c.set);
        EXPECT_NEAR(t.GetCircleTextStartAngle(), c.stored, 1e-12) << c.set;
    }
    TTextObject t;
    // The degree setter wraps 370 to 10 degrees. Like the radian setter, it does not mark the
    // object modified.
    t.SetCircleTextStartAngleDeg(370);
    EXPECT_NEAR(t.GetCircleTextStartAngle(), DegToRad(10), 1e-12);
    EXPECT_NEAR(t.GetCircleTextStartAngleDeg(), 10, 1e-9);
    EXPECT_FALSE(t.IsModified());
}

TEST(TextObject, StraightLayoutStacksAlignsAndTurnsLines)
{
    // Scale 10: characters 1 mm wide, lines 0.5 mm high.
    TFixedMeasurer m(10, 5);
    TTextObject t;
    t.SetLeft(10);
    t.SetTop(20);
    SetText(t, {"abcd", "", "ab"});
    // "abcd" measures 40 units at scale 10, which is 4 mm, so Right = 10 + 4 = 14. Three lines of
    // 0.5 mm give Bottom = 20 + 1.5.
    t.UpdateExtentWith(m, 10);
    EXPECT_DOUBLE_EQ(t.GetMeasuredRight(), 14);
    EXPECT_DOUBLE_EQ(t.GetMeasuredBottom(), 21.5);  // the empty line is as high as a blank

    struct Case {
        TAlignment alignment;
        double lastX;  // anchor of "ab", mm
    } cases[] = {{taLeftJustify, 10}, {taCenter, 11}, {taRightJustify, 12}};
    for (const Case& c : cases) {
        t.SetAlignment(c.alignment);
        const auto layout = t.LayoutStraightText(m, 10);
        ASSERT_EQ(layout.Anchors.size(), 3u);
        EXPECT_DOUBLE_EQ(layout.Anchors[2].X, c.lastX * 10);
        EXPECT_DOUBLE_EQ(layout.Anchors[2].Y, 210);
        EXPECT_DOUBLE_EQ(layout.Anchors[1].Y, 205);
    }
    // A quarter turn counter-clockwise: the lines stack to the right, upwards.
    t.SetAlignment(taLeftJustify);
    // Rotation is in tenths of a degree, so 900 is a quarter turn.
    t.SetRotation(900);
    const auto turned = t.LayoutStraightText(m, 10);
    // The third line's 1 mm offset now moves along x instead of y, giving (110, 200) instead of
    // (100, 210).
    EXPECT_NEAR(turned.Anchors[2].X, 110, 1e-9);
    EXPECT_NEAR(turned.Anchors[2].Y, 200, 1e-9);
}

TEST(TextObject, OuterBoundsTurnTheMeasuredCorner)
{
    TFixedMeasurer m(1, 5);  // scale 1: a 30-character line is 30 x 5 mm
    struct Case {
        int rotation;
        TMmRect outer;
    } cases[] = {
        {0, TMmRect(10, 20, 40, 25)},
        {900, TMmRect(10, -10, 15, 20)},
        {1800, TMmRect(-20, 15, 10, 20)},
        {2700, TMmRect(5, 20, 10, 50)},
    };
    for (const Case& c : cases) {
        TTextObject t;
        t.SetLeft(10);
        t.SetTop(20);
        t.Lines().Add(AnsiString(30, 'x'));
        t.UpdateExtentWith(m, 1);
        t.SetRotation(c.rotation);
        EXPECT_TRUE(t.GetOuterBounds() == c.outer) << c.rotation;
        // Rotation changes only the outer bounds; GetBounds stays the unturned block.
        EXPECT_TRUE(t.GetBounds() == TMmRect(10, 20, 40, 25));
        // A point on the outer box's edge is a hit, and one 0.01 mm outside it is not.
        EXPECT_TRUE(t.HitTest(TMmPoint(c.outer.Left, c.outer.Bottom)));
        EXPECT_FALSE(t.HitTest(TMmPoint(c.outer.Left - 0.01, c.outer.Bottom)));
    }
}

TEST(TextObject, StackedTextsHaveTheSameOuterBounds)
{
    TFixedMeasurer m(1, 5);
    TTextObject a, b;
    for (TTextObject* t : {&a, &b}) {
        t->SetLeft(10);
        t->SetTop(20);
        t->Lines().Add("abc");
        t->UpdateExtentWith(m, 1);
    }
    EXPECT_TRUE(TGraphicObject::HasSameBounds(a, b));
    // A shift of 0.00005 mm is still within HasSameBounds' tolerance, while 0.001 mm is not.
    b.SetLeft(10.00005);
    EXPECT_TRUE(TGraphicObject::HasSameBounds(a, b));
    b.SetLeft(10.001);
    EXPECT_FALSE(TGraphicObject::HasSameBounds(a, b));
}

TEST(TextObject, DefaultPlacement)
{
    TTemplateCD disc;
    TTemplateCDSpine spine;
    TFixedMeasurer m(1, 10);

    TTextObject straight;
    straight.Lines().Add(AnsiString(40, 'x'));
    straight.UpdateExtentWith(m, 1);  // 40 x 10 mm at (0, 0)
    straight.PlaceOnTemplate(&disc);
    // The 40 mm line is centred across the 128 mm disc: (128 - 40) / 2 = 44.
    EXPECT_DOUBLE_EQ(straight.GetLeft(), 44);
    EXPECT_DOUBLE_EQ(straight.GetTop(), 61.5);
    straight.PlaceDefault(nullptr);  // no face: nothing happens
    EXPECT_DOUBLE_EQ(straight.GetLeft(), 44);

    TTextObject circular;
    circular.SetCircleText(true);
    circular.PlaceOnTemplate(&spine);
    EXPECT_TRUE(MmRect(circular.GetLeft(), circular.GetTop(), circular.GetRight(), circular.GetBottom()) ==
                TMmRect(0, 0, 50, 123));

    // Circular text follows the disc's fitting cycle: full size first, then the trim box shifted
    // by the 5 mm bleed.
    circular.PlaceOnTemplate(&disc);  // not full size: full size first
    EXPECT_DOUBLE_EQ(circular.GetRight(), 128);
    circular.PlaceOnTemplate(&disc);
    EXPECT_TRUE(MmRect(circular.GetLeft(), circular.GetTop(), circular.GetRight(), circular.GetBottom()) ==
                TMmRect(5, 5, 123, 123));
}

TEST(TextObject, StreamsEveryProperty)
{
    TTextObject t;
    t.SetFontSize(16);
    t.SetFontColor(clRed);
    t.SetAlignment(taCenter);
    t.SetRotation(900);
    t.SetFontCharset(1);
    t.SetFontPitch(fpFixed);
    t.SetCircleText(true);
    t.SetCircleTextStartAngle(1.5);
    t.SetCircleTextOutward(true);
    t.GetFontStyle().Include(fsBold);
    SetText(t, {"Date", ""});
    TMemoryStream s;
    WriteComponent(s, t);
    // These byte runs are the two floating-point property values as the stream stores them,
    // compared byte for byte.
    const std::vector<uint8_t> extended50 = {0, 0, 0, 0, 0, 0, 0, 0xC8, 0x04, 0x40};
    const std::vector<uint8_t> extended1_5 = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F};
    const std::vector<uint8_t> expected = Concat({
        {'T', 'P', 'F', '0'},
        ShortStr("TTextObject"),
        {0},
        ShortStr("Right"),
        {5},
        extended50,
        ShortStr("Bottom"),
        {5},
        extended50,
        ShortStr("FontName"),
        {6},
        ShortStr("Arial"),
        ShortStr("FontSize"),
        {2, 16},
        ShortStr("FontHeight"),
        {2, 0xEB},
        ShortStr("FontColor"),
        {7},
        ShortStr("clRed"),
        ShortStr("Alignment"),
        {7},
        ShortStr("taCenter"),
        ShortStr("Rotation"),
        {3, 0x84, 0x03},
        ShortStr("FontCharset"),
        {6, 1, 1},
        ShortStr("FontPitch"),
        {7},
        ShortStr("fpFixed"),
        ShortStr("CircleText"),
        {9},
        ShortStr("CircleTextStartAngle"),
        {5},
        extended1_5,
        ShortStr("CircleTextOutward"),
        {9},
        ShortStr("FLeft"),
        ShortStr("ObjectList"),
        {1, 6},
        ShortStr("Date"),
        {6, 0, 0},
        {9, 8, 8, 8},
        {0, 0},
    });
    EXPECT_EQ(s.Bytes(), expected);

    // ReadComponent creates the object from its streamed class name, so the class is registered
    // first and the registry is cleared afterwards.
    RegisterNewClass(TTextObject::StreamClass());
    s.SetPosition(0);
    std::unique_ptr<TComponent> read(ReadComponent(s, nullptr));
    auto* back = dynamic_cast<TTextObject*>(read.get());
    ASSERT_NE(back, nullptr);
    // An object created from a stream starts unmodified.
    EXPECT_FALSE(back->IsModified());
    EXPECT_EQ(back->GetFontColor(), clRed);
    EXPECT_EQ(back->GetAlignment(), taCenter);
    EXPECT_EQ(back->GetRotation(), 900);
    EXPECT_EQ(back->GetFontCharset(), 1);
    EXPECT_EQ(back->GetFontPitch(), fpFixed);
    EXPECT_TRUE(back->GetCircleText());
    EXPECT_DOUBLE_EQ(back->GetCircleTextStartAngle(), 1.5);
    EXPECT_TRUE(back->GetCircleTextOutward());
    // Bold is style bit 1.
    EXPECT_EQ(back->GetFontStyle().Bits(), 1);
    // The empty second line survives the round trip.
    EXPECT_EQ(back->Lines().Text(), "Date\r\n\r\n");
    UnregisterAllClasses();

    // Colours without an identifier are integers; a default object writes
    // only its name, size, height and bounds.
    TTextObject plain;
    plain.SetFontColor(0x123456);
    TMemoryStream p;
    WriteComponent(p, plain);
    const std::vector<uint8_t> color = Concat({ShortStr("FontColor"), {4, 0x56, 0x34, 0x12, 0x00}});
    // Only the FontColor entry is checked, searched for anywhere in the stream.
    EXPECT_NE(std::search(p.Bytes().begin(), p.Bytes().end(), color.begin(), color.end()), p.Bytes().end());
}

TEST(TextObject, ReadingLinesAppendsToExistingOnes)
{
    TTextObject source;
    SetText(source, {"new"});
    TMemoryStream s;
    WriteComponent(s, source);
    TTextObject target;
    SetText(target, {"old"});
    target.GetFontStyle().Include(fsItalic);
    s.SetPosition(0);
    // Reading into an existing object appends the streamed lines after "old" rather than replacing
    // them. It overwrites the style bits and leaves the object unmodified.
    ReadComponent(s, &target);
    EXPECT_EQ(target.Lines().Text(), "old\r\nnew\r\n");
    EXPECT_EQ(target.GetFontStyle().Bits(), 0);  // the stream's style bits replace the old ones
    EXPECT_FALSE(target.IsModified());
}

TEST(TextObject, MeasuringWithARealFont)
{
    QImage image = WhiteImage(200, 200);
    TCanvas canvas(&image);
    TDeviceContext& dc = *canvas.Handle();
    TTextObject t;
    // The face's scale of 23 units per mm.
    dc.SelectObject(t.CreateFontHandle(23, 0));
    SetText(t, {"Hello"});
    t.UpdateExtentOnDC(dc, 23);
    const double oneLine = t.GetMeasuredBottom();
    const double width = t.GetMeasuredRight();
    EXPECT_GT(oneLine, 0);
    EXPECT_GT(width, 0);

    TTextObject three;
    SetText(three, {"Hello", "", "Hello"});
    three.UpdateExtentOnDC(dc, 23);
    // The empty middle line counts as a full line's height.
    EXPECT_NEAR(three.GetMeasuredBottom(), 3 * oneLine, 1e-9);
    EXPECT_DOUBLE_EQ(three.GetMeasuredRight(), width);

    // Measuring through the canvas font uses ten times the point size at
    // 96 dpi: about 1.27 times the drawn size.
    TTextObject viaFont;
    SetText(viaFont, {"Hello"});
    viaFont.UpdateExtent(canvas, 23);
    // UpdateExtent sets the canvas font to ten times the 16-point size, 160, before measuring.
    EXPECT_EQ(canvas.Font.Size(), 160);
    EXPECT_EQ(canvas.Font.Name(), "Arial");
    EXPECT_NEAR(viaFont.GetMeasuredBottom() / oneLine, 1.27, 0.1);

    // Circular text is not measured.
    TTextObject circular;
    circular.SetCircleText(true);
    SetText(circular, {"Hello"});
    circular.UpdateExtentOnDC(dc, 23);
    // Circular text leaves the measured extent at 0.
    EXPECT_DOUBLE_EQ(circular.GetMeasuredRight(), 0);
}

TEST(TextObject, DrawingInksTheMeasuredBlockAndRestoresTheContext)
{
    struct Case {
        int rotation;
        bool right, below;  // where the ink lies relative to (Left, Top)
    } cases[] = {{0, true, true}, {1800, false, false}};
    for (const Case& c : cases) {
        QImage image = WhiteImage(400, 400);
        TCanvas canvas(&image);
        TDeviceContext& dc = *canvas.Handle();
        const TColor textColor = dc.GetTextColor();
        const HFONT font = dc.GetFont();
        TTextObject t;
        t.SetLeft(50);
        t.SetTop(50);
        t.SetRotation(c.rotation);
        t.SetFontColor(clRed);
        SetText(t, {"Label", "Text"});
        // At 4 units per mm, Left and Top of 50 mm put the text's corner at pixel (200, 200).
        // Unturned text inks right of and below it, and a half turn inks left of and above it.
        t.Draw(canvas, false, TMmPoint(0, 0), 4);
        // Draw restores the context's text colour and font after drawing in red.
        EXPECT_EQ(dc.GetTextColor(), textColor);
        EXPECT_EQ(dc.GetFont(), font);
        const Ink ink = InkOf(image);
        ASSERT_GT(ink.Count, 50) << c.rotation;
        if (c.right) {
            EXPECT_GE(ink.Left, 200);
            EXPECT_GE(ink.Top, 200);
            EXPECT_LE(ink.Right, t.GetMeasuredRight() * 4 + 1);
            EXPECT_LE(ink.Bottom, t.GetMeasuredBottom() * 4 + 1);
        } else {
            EXPECT_LE(ink.Right, 200);
            EXPECT_LE(ink.Bottom, 200);
        }
        // The measured right and bottom are absolute positions that include Left and Top of 50 mm,
        // not the block's size.
        EXPECT_GT(t.GetMeasuredRight(), 50);
        EXPECT_GT(t.GetMeasuredBottom(), 50);

        // The outline goes round the measured block and vanishes when drawn twice.
        const QImage drawn = image.copy();
        t.DrawSelection(canvas, TMmPoint(0, 0), 4);
        EXPECT_NE(image, drawn);
        t.DrawSelection(canvas, TMmPoint(0, 0), 4);
        EXPECT_EQ(image, drawn);
    }
}

TEST(TextObject, CircularTextIsDrawnOnItsRingAndHitThere)
{
    const double s = 4;
    QImage image = WhiteImage(512, 512);
    TCanvas canvas(&image);
    TTextObject t;
    // The 0..128 mm box at 4 units per mm spans the whole 512-pixel picture, so the ring is
    // centred on pixel 256.
    t.SetCircleText(true);
    t.SetLeft(0);
    t.SetTop(0);
    t.SetRight(128);
    t.SetBottom(128);
    t.SetFontHeight(-21);
    SetText(t, {"CIRCULAR TEXT ON A DISC"});
    t.Draw(canvas, false, TMmPoint(0, 0), s);
    const Ink ink = InkOf(image);
    ASSERT_GT(ink.Count, 200);
    // Every inked pixel lies within the outer radius and well outside the hole.
    int outsideRing = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                const double d = std::hypot(x + 0.5 - 256, y + 0.5 - 256) / s;
                // Distances are in mm from the centre. Ink must stay within 64.5 mm and beyond 50
                // mm.
                outsideRing += d > 64.5 || d < 50;
            }
    EXPECT_EQ(outsideRing, 0);
    // Starting at angle 0 and running counter-clockwise, the text begins
    // right of the centre and goes up: the upper right quarter is inked.
    EXPECT_GE(ink.Right, 500);
    EXPECT_LT(ink.Top, 100);

    // The hit test finds the band of the first line, not the centre or the far side.
    EXPECT_TRUE(t.HitTestWithCanvas(canvas, s, TMmPoint(64 + 62 * std::cos(0.1), 64 - 62 * std::sin(0.1))));
    EXPECT_FALSE(t.HitTestWithCanvas(canvas, s, TMmPoint(64, 64)));
    EXPECT_FALSE(t.HitTestWithCanvas(canvas, s, TMmPoint(64 + 62 * std::cos(-0.3), 64 - 62 * std::sin(-0.3))));

    // The character outline vanishes when drawn twice.
    const QImage drawn = image.copy();
    t.DrawSelection(canvas, TMmPoint(0, 0), s);
    EXPECT_NE(image, drawn);
    t.DrawSelection(canvas, TMmPoint(0, 0), s);
    EXPECT_EQ(image, drawn);
}

TEST(TextObject, RenderedCircularSample)
{
    // A disc face at 4 units per mm with inward and outward circular text
    // and a straight line; written out when a folder is given for samples.
    const double s = 4;
    QImage image = WhiteImage(512, 512);
    TCanvas canvas(&image);
    TTemplateCD disc;
    TTextObject top, bottom, middle;
    for (TTextObject* t : {&top, &bottom}) {
        t->SetCircleText(true);
        t->SetLeft(5);
        t->SetTop(5);
        t->SetRight(123);
        t->SetBottom(123);
        t->SetAlignment(taCenter);
    }
    // Outward letters read upright along the top, running clockwise;
    // inward letters read upright along the bottom, running counter-clockwise.
    SetText(top, {"TAVRUNE LITE SAMPLE DISC", "second line, centred"});
    top.SetCircleTextOutward(true);
    top.SetCircleTextStartAngle(DegToRad(90) - 0.95);
    top.SetFontColor(clNavy);
    SetText(bottom, {"inward text along the bottom"});
    bottom.SetCircleTextStartAngle(DegToRad(270) - 0.8);
    bottom.SetFontColor(clMaroon);
    SetText(middle, {"Straight text"});
    middle.SetLeft(40);
    middle.SetTop(88);
    disc.DrawGuides(canvas, TMmPoint(0, 0), s);
    for (TTextObject* t : {&top, &bottom, &middle})
        t->Draw(canvas, false, TMmPoint(0, 0), s);
    const QByteArray dir = qgetenv("TAVRUNE_SAMPLE_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(image.save(QString::fromLocal8Bit(dir) + "/circular-text.png"));
    }

    // Where each text's glyphs lie, in mm from the disc's centre and in
    // degrees counter-clockwise from the right. Navy and maroon blended
    // with white keep their hue; the guides are pure blue.
    struct TSpread {
        double MinRadius = 1e9, MaxRadius = 0, MinAngle = 1e9, MaxAngle = -1e9;
        int Count = 0;
        void Add(double r, double a)
        {
            MinRadius = std::min(MinRadius, r), MaxRadius = std::max(MaxRadius, r);
            MinAngle = std::min(MinAngle, a), MaxAngle = std::max(MaxAngle, a);
            ++Count;
        }
    };
    // Converts a pixel centre to mm from the disc's centre at (64, 64) and to degrees
    // counter-clockwise from the right. y is negated for screen coordinates, and the result is
    // folded into [0, 360).
    auto polar = [&](int x, int y, double& r, double& a) {
        const double dx = (x + 0.5) / s - 64, dy = (y + 0.5) / s - 64;
        r = std::hypot(dx, dy);
        a = std::atan2(-dy, dx) * 180 / std::numbers::pi;
        if (a < 0)
            a += 360;
    };
    TSpread navy, maroon;
    std::vector<std::pair<double, double>> navyPixels;
    Ink black;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == qRgb(255, 255, 255))
                continue;
            double r, a;
            polar(x, y, r, a);
            // Navy blended with white keeps red equal to green with blue above them. Blue below
            // 255 excludes the pure blue guides. Maroon keeps green equal to blue with red above.
            // Grey within 45 mm of the centre is the straight line's ink.
            if (qRed(p) == qGreen(p) && qBlue(p) > qRed(p) && qBlue(p) < 255) {
                navy.Add(r, a);
                navyPixels.push_back({r, a});
            } else if (qGreen(p) == qBlue(p) && qRed(p) > qGreen(p)) {
                maroon.Add(r, a);
            } else if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && r < 45) {
                black.Left = std::min(black.Left, x), black.Right = std::max(black.Right, x);
                black.Top = std::min(black.Top, y), black.Bottom = std::max(black.Bottom, y);
                ++black.Count;
            }
        }
    ASSERT_GT(navy.Count, 500);
    ASSERT_GT(maroon.Count, 300);
    ASSERT_GT(black.Count, 100);

    // Both rings lie inside the box's radius, 59 mm.
    EXPECT_LE(navy.MaxRadius, 59.3);
    EXPECT_GT(navy.MaxRadius, 55);
    EXPECT_LE(maroon.MaxRadius, 59.3);
    EXPECT_GT(maroon.MinRadius, 50);
    // Outward text runs clockwise and ends at its start angle (90 degrees
    // less 0.95 rad) on the right; all of it is in the upper half.
    EXPECT_NEAR(navy.MinAngle, 90 - 0.95 * 180 / std::numbers::pi, 2);
    EXPECT_LT(navy.MaxAngle, 180);
    // The two centred lines share their middle.
    const double split = (navy.MinRadius + navy.MaxRadius) / 2;
    TSpread outerLine, innerLine;
    for (const auto& [r, a] : navyPixels)
        (r > split ? outerLine : innerLine).Add(r, a);
    EXPECT_NEAR((outerLine.MinAngle + outerLine.MaxAngle) / 2, (innerLine.MinAngle + innerLine.MaxAngle) / 2, 2);
    EXPECT_LT(outerLine.MaxAngle - outerLine.MinAngle, 150);
    EXPECT_GT(outerLine.MaxAngle - outerLine.MinAngle, innerLine.MaxAngle - innerLine.MinAngle);
    // Inward text runs counter-clockwise from its start angle (270 degrees
    // less 0.8 rad) along the bottom.
    EXPECT_NEAR(maroon.MinAngle, 270 - 0.8 * 180 / std::numbers::pi, 2);
    EXPECT_GT(maroon.MaxAngle, 270);
    EXPECT_LT(maroon.MaxAngle, 360);
    // The straight line starts at its left edge, 40 mm, below 88 mm.
    EXPECT_NEAR(black.Left, 40 * s, 3);
    EXPECT_GE(black.Top, 88 * s);
    EXPECT_LT(black.Bottom, 88 * s + 40);
}

// A long text drawn through a small window hands the painter only the lines
// that meet the window's clip, with the pixels of the full drawing; turned
// and aligned texts alike.
TEST(TextObject, ALongTextDrawsOnlyTheLinesThatMeetTheClip)
{
    struct Case {
        int Rotation;
        TAlignment Alignment;
    };
    // The cases cover unturned, slanted, quarter-turned and 225-degree text with each alignment.
    for (const Case c :
         {Case{0, taLeftJustify}, Case{300, taCenter}, Case{900, taRightJustify}, Case{2250, taLeftJustify}}) {
        TTextObject t;
        for (int i = 0; i < 60; ++i)
            t.Lines().Add("Line " + std::to_string(i) + std::string(size_t(i % 7), 'W') + " of a pasted text");
        t.SetRotation(c.Rotation);
        t.SetAlignment(c.Alignment);
        // 2 units a mm: the corner in the middle of a 2200-pixel picture.
        t.SetLeft(550);
        t.SetTop(550);
        const QSize full(2200, 2200);
        QImage probe(full, QImage::Format_RGB32);
        probe.fill(Qt::white);
        TCanvas probeCanvas(&probe);
        t.Draw(probeCanvas, false, TMmPoint(0, 0), 2);
        const QRect ink = InkBounds(probe);
        ASSERT_FALSE(ink.isEmpty());
        // Ink must stay at least one pixel away from the picture's edges, so that the full drawing
        // is not cut off.
        ASSERT_TRUE(QRect(QPoint(0, 0), full).adjusted(1, 1, -1, -1).contains(ink)) << c.Rotation;
        // A 240 x 160 window is centred on the ink of the full drawing.
        const QRect window(ink.center() - QPoint(120, 80), QSize(240, 160));
        const TWindowedDraw d = DrawThroughWindow(t, 2, full, window, QRect(90, 50, 60, 60));
        EXPECT_EQ(d.FullLines, 60) << c.Rotation;
        EXPECT_GT(d.WindowLines, 0) << c.Rotation;
        // Five to seven lines cross the 60-pixel square clip; a few more
        // for glyphs reaching past their lines, far from all sixty.
        EXPECT_LE(d.WindowLines, 14) << c.Rotation;
        EXPECT_TRUE(d.SamePixels) << c.Rotation;
        EXPECT_GT(InkBounds(d.Window).width(), 20) << c.Rotation;
    }
}

// A single line of 16,000 characters: only the glyphs near the window are
// drawn, with the full line's pixels.
TEST(TextObject, ALongLineDrawsOnlyTheGlyphsNearTheClip)
{
    TTextObject t;
    std::string line;
    for (int i = 0; i < 16000; ++i)
        line += "Track song title "[i % 17];
    t.Lines().Add(line);
    t.SetLeft(2);
    t.SetTop(4);
    const QSize full(66000, 30);
    QImage probe(full, QImage::Format_RGB32);
    probe.fill(Qt::white);
    TCanvas probeCanvas(&probe);
    t.Draw(probeCanvas, false, TMmPoint(0, 0), 1);
    const QRect ink = InkBounds(probe);
    // The ink must again stay at least one pixel away from the edges of the 66,000-pixel-wide
    // picture.
    ASSERT_TRUE(QRect(QPoint(0, 0), full).adjusted(1, 1, -1, -1).contains(ink));
    ASSERT_GT(ink.width(), 30000);
    // A 300-pixel window is centred on the line's ink, over the full 30-pixel height.
    const QRect window(ink.center().x() - 150, 0, 300, 30);
    const TWindowedDraw d = DrawThroughWindow(t, 1, full, window, QRect(0, 0, 300, 30));
    EXPECT_EQ(d.FullGlyphs, 16000);
    EXPECT_EQ(d.WindowLines, 1);
    EXPECT_GT(d.WindowGlyphs, 10);
    EXPECT_LT(d.WindowGlyphs, 300);
    EXPECT_TRUE(d.SamePixels);
}

// The lines' extents are kept while the lines and the font stay; after an
// edit only the changed lines are measured again.
TEST(TextObject, MeasuresOnlyTheLinesThatChanged)
{
    // Counts every TextExtent call. FontKey reports Face as the font's face name, so changing Face
    // makes the object see another font.
    class TCountingMeasurer : public TFixedMeasurer {
    public:
        TCountingMeasurer() : TFixedMeasurer(2, 10) {}
        TTextExtent TextExtent(const AnsiString& text) override
        {
            ++Calls;
            return TFixedMeasurer::TextExtent(text);
        }
        bool FontKey(TLogFont& key) override
        {
            key.FaceName = Face;
            return true;
        }
        int Calls = 0;
        AnsiString Face = "A";
    } m;
    TTextObject t;
    for (int i = 0; i < 1000; ++i)
        t.Lines().Add("line " + std::to_string(i));
    struct Step {
        const char* Name;
        std::function<void()> Change;
        int Measured;
    };
    // Each step applies its change, then measures again with the call count reset. Typing into or
    // inserting a line measures only that line. Deleting measures nothing, and a new font key
    // measures all 1000 lines again.
    const Step steps[] = {
        {"first measure", [] {}, 1000},
        {"nothing changed", [] {}, 0},
        {"one line typed in", [&] { t.Lines().SetString(500, "a much longer line 500"); }, 1},
        {"a line inserted", [&] { t.Lines().Insert(10, "new"); }, 1},
        {"the last line deleted", [&] { t.Lines().Delete(t.Lines().Count() - 1); }, 0},
        {"another font", [&] { m.Face = "B"; }, 1000},
    };
    for (const Step& s : steps) {
        s.Change();
        m.Calls = 0;
        t.UpdateExtentWith(m, 1);
        EXPECT_EQ(m.Calls, s.Measured) << s.Name;
    }
    // The kept extents give what measuring everything gives.
    TFixedMeasurer fresh(2, 10);
    TTextObject copy;
    copy.SetLines(t.Lines());
    copy.UpdateExtentWith(fresh, 1);
    EXPECT_EQ(t.GetMeasuredRight(), copy.GetMeasuredRight());
    EXPECT_EQ(t.GetMeasuredBottom(), copy.GetMeasuredBottom());
    EXPECT_EQ(t.GetMeasuredRight(), 2.0 * 22);
    EXPECT_EQ(t.GetMeasuredBottom(), 10.0 * 1000);
}
