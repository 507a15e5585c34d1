/*
 * Tests the base drawable object through its public members and a few of its fields. Bounds are
 * stored in millimetres, and the getters add the drag offset to them. Setters mark the object
 * modified only when a value really changes, and not while it is loading. Handles and selection
 * outlines are drawn by inverting pixels, so a second draw restores the image, and the component
 * stream holds the four bounds as extended values.
 */
#include "model/GraphicObject.h"
#include "platform/drawing/Canvas.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "support/PixelImages.h"
#include "support/ObjectBounds.h"
#include <QImage>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>

TEST(GraphicObject, NewObjectHasDefaultBoundsAndNoFlags)
{
    TGraphicObject o;
    EXPECT_TRUE(o.GetBounds() == MmRect(0, 0, 50, 50));
    EXPECT_FALSE(o.IsModified());
    EXPECT_FALSE(o.IsSelected());
    EXPECT_FALSE(o.FCurrent);
    EXPECT_EQ(o.GetTally(), 0);
    EXPECT_EQ(o.HitHandle(MmPoint(0, 0)), -1);
    EXPECT_EQ(o.ClassName(), "TGraphicObject");
}

TEST(GraphicObject, ModifiedFlagCases)
{
    struct Case {
        const char* name;
        std::function<void(TGraphicObject&)> act;
        bool modified;
    };
    const Case cases[] = {
        {"nothing", [](TGraphicObject&) {}, false},
        {"same value",
         [](TGraphicObject& o) {
             // Writing values that the default bounds already hold leaves the flag clear.
             o.SetLeft(0);
             o.SetBottom(50);
         },
         false},
        {"new value", [](TGraphicObject& o) { o.SetLeft(1); }, true},
        {"while loading",
         [](TGraphicObject& o) {
             // While loading, neither a change of bound nor an explicit SetModified(true) sets the
             // flag.
             o.SetLoading(true);
             o.SetRight(7);
             o.SetModified(true);
             o.SetLoading(false);
         },
         false},
        {"select", [](TGraphicObject& o) { o.SetSelected(true); }, true},
        {"select twice, cleared between",
         [](TGraphicObject& o) {
             o.SetSelected(true);
             // Clearing the flag between the two selects shows that only a change of the selected
             // state marks the object.
             o.SetModified(false);
             o.SetSelected(true);
         },
         false},
        {"deselect",
         [](TGraphicObject& o) {
             o.SetSelected(true);
             o.SetModified(false);
             o.SetSelected(false);
         },
         true},
        {"scale by one", [](TGraphicObject& o) { o.Scale(1, 1); }, false},
        {"clear while loading keeps it",
         [](TGraphicObject& o) {
             // The flag is set before loading starts, and clearing it while loading has no effect.
             o.SetTop(3);
             o.SetLoading(true);
             o.SetModified(false);
             o.SetLoading(false);
         },
         true},
    };
    for (const Case& c : cases) {
        TGraphicObject o;
        c.act(o);
        EXPECT_EQ(o.IsModified(), c.modified) << c.name;
    }
}

TEST(GraphicObject, ShrinkAndGrowCases)
{
    struct Case {
        const char* name;
        TMmRect start;
        double amount;  // positive shrinks, negative grows
        TMmRect expected;
    };
    // The longer side changes by the amount and the shorter side in proportion, with half on each
    // edge. A 40 x 20 rectangle shrunk by 1 loses 1 mm of width and 20 / 40 = 0.5 mm of height, so
    // Left moves by 0.5 and Top by 0.25.
    const Case cases[] = {
        {"40 x 20 shrinks to 39 x 19.5", MmRect(10, 10, 50, 30), 1, MmRect(10.5, 10.25, 49.5, 29.75)},
        {"40 x 20 grows to 41 x 20.5", MmRect(10, 10, 50, 30), -1, MmRect(9.5, 9.75, 50.5, 30.25)},
        {"40 x 1.5 is left alone", MmRect(0, 0, 40, 1.5), 1, MmRect(0, 0, 40, 1.5)},
        {"square", MmRect(0, 0, 10, 10), 1, MmRect(0.5, 0.5, 9.5, 9.5)},
        {"tall", MmRect(0, 0, 10, 20), 1, MmRect(0.25, 0.5, 9.75, 19.5)},
        {"0 x 0 grows as a square", MmRect(5, 5, 5, 5), -1, MmRect(4.5, 4.5, 5.5, 5.5)},
        {"no height grows only in width", MmRect(0, 5, 10, 5), -1, MmRect(-0.5, 5, 10.5, 5)},
        {"0 x 0 does not shrink", MmRect(5, 5, 5, 5), 1, MmRect(5, 5, 5, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGraphicObject o;
        SetBounds(o, c.start.Left, c.start.Top, c.start.Right, c.start.Bottom);
        o.Shrink(c.amount);
        TMmRect r = o.GetBounds();
        // Degenerate sizes such as 0 x 0 must still give finite bounds.
        EXPECT_TRUE(std::isfinite(r.Left) && std::isfinite(r.Top) && std::isfinite(r.Right) && std::isfinite(r.Bottom));
        EXPECT_TRUE(r == c.expected) << r.Left << " " << r.Top << " " << r.Right << " " << r.Bottom;
    }
    TGraphicObject o;
    SetBounds(o, 10, 10, 50, 30);
    o.Grow(1);
    EXPECT_TRUE(o.GetBounds() == MmRect(9.5, 9.75, 50.5, 30.25));
}

// The editor drags through the offset, then writes each bound back through
// its setter: the stored bounds move and the object becomes modified.
TEST(GraphicObject, DragOffsetAndWriteBack)
{
    TGraphicObject o;
    SetBounds(o, 10, 20, 30, 40);
    o.SetModified(false);
    // The getters add the offset to the stored bounds: 10 + 5 = 15 and 20 - 2 = 18.
    o.FDragOffset = MmPoint(5, -2);
    EXPECT_TRUE(o.GetBounds() == MmRect(15, 18, 35, 38));
    // Hit testing uses the shifted bounds, so the corner 35,18 hits, while x = 12 lies left of the
    // shifted Left of 15.
    EXPECT_TRUE(o.HitTest(MmPoint(35, 18)));
    EXPECT_FALSE(o.HitTest(MmPoint(12, 30)));
    EXPECT_FALSE(o.IsModified());

    // Each getter already includes the offset, so writing its value back stores the moved bound.
    // The offset must then be zeroed, or it would be added a second time.
    o.SetLeft(o.GetLeft());
    o.SetRight(o.GetRight());
    o.SetTop(o.GetTop());
    o.SetBottom(o.GetBottom());
    o.FDragOffset = MmPoint(0, 0);
    EXPECT_TRUE(o.GetBounds() == MmRect(15, 18, 35, 38));
    EXPECT_TRUE(o.IsModified());

    TGraphicObject other;
    other.AssignBounds(o);
    EXPECT_TRUE(TGraphicObject::HasSameBounds(o, other));
    // A difference of 0.00009 mm is inside the tolerance that HasSameBounds uses, and 0.001 mm is
    // not.
    other.SetRight(35.00009);
    EXPECT_TRUE(TGraphicObject::HasSameBounds(o, other));
    other.SetRight(35.001);
    EXPECT_FALSE(TGraphicObject::HasSameBounds(o, other));
    // X bounds are doubled and Y bounds halved: 35.001 * 2 = 70.002 and 38 * 0.5 = 19.
    other.Scale(2, 0.5);
    EXPECT_TRUE(other.GetBounds() == MmRect(30, 9, 70.002, 19));
    other.PlaceDefault(nullptr);
    EXPECT_TRUE(other.GetBounds() == MmRect(0, 0, 50, 50));
}

TEST(GraphicObject, HandleAtScale23InvertsA46PixelSquare)
{
    const QImage original = NoiseImage(200, 200);
    QImage img = original;
    TCanvas canvas(&img);
    TGraphicObject o;
    // At scale 23 the point 4,5 mm is pixel 92,115. The handle covers 23 pixels before that point
    // and 22 after it on each axis, which gives 69,92 to 114,137.
    o.DrawHandle(canvas, MmPoint(4, 5), 23);
    auto changed = ChangedPixels(original, img);
    ASSERT_EQ(changed.size(), size_t(46 * 46));
    EXPECT_EQ(*changed.begin(), std::make_pair(69, 92));
    EXPECT_EQ(*changed.rbegin(), std::make_pair(114, 137));
    // The pixels are inverted in their RGB part, not painted over.
    EXPECT_EQ(img.pixel(70, 93) & 0xFFFFFF, ~original.pixel(70, 93) & 0xFFFFFF);
    EXPECT_EQ(canvas.CopyMode, cmSrcCopy);
    o.DrawHandle(canvas, MmPoint(4, 5), 23);
    EXPECT_EQ(img, original);
}

TEST(GraphicObject, SelectionDrawsHandlesOrADottedOutlineThatVanishTwice)
{
    for (bool current : {false, true}) {
        SCOPED_TRACE(current);
        const QImage original = NoiseImage(120, 120);
        QImage img = original;
        TCanvas canvas(&img);
        canvas.Pen.Color = clRed;
        TGraphicObject o;
        SetBounds(o, 1, 1, 4, 3);
        o.FCurrent = current;
        // Bounds of 1,1 to 4,3 mm at scale 23 span pixels 23,23 to 92,69, a rectangle of 69 x 46.
        o.DrawSelection(canvas, MmPoint(0, 0), 23);
        auto changed = ChangedPixels(original, img);
        if (current) {
            // The current object gets a dotted outline: more than 100 pixels change, but fewer
            // than the full perimeter of 2 * (69 + 46).
            EXPECT_GT(changed.size(), 100u);
            EXPECT_LT(changed.size(), size_t(2 * (69 + 46)));
            EXPECT_TRUE(changed.count({23, 23})) << "the dotted outline starts at its corner";
        } else {
            // An object that is not current gets four corner handles of 46 x 46 pixels each, and
            // they do not overlap.
            EXPECT_EQ(changed.size(), size_t(4 * 46 * 46));
        }
        EXPECT_EQ(canvas.Pen.Color, clRed);
        EXPECT_EQ(canvas.Pen.Mode, pmCopy);
        EXPECT_EQ(canvas.Pen.Style, psSolid);
        o.DrawSelection(canvas, MmPoint(0, 0), 23);
        EXPECT_EQ(img, original);
    }
}

TEST(GraphicObject, DrawOutlinesTheBoundsAtScaleAndOrigin)
{
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    TCanvas canvas(&img);
    TGraphicObject o;
    SetBounds(o, 1, 1, 2, 2);
    // Only the outline is drawn, so the interior pixel 37,37 stays white.
    o.Draw(canvas, false, MmPoint(3.9, 3.9), 23);
    // 1 mm * 23 + 3.9 truncates to 26, 2 mm to 49.
    EXPECT_EQ(img.pixel(26, 26), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(49, 30), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(25, 25), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(37, 37), qRgb(255, 255, 255));
}

TEST(GraphicObject, StreamsBoundsAndAValuelessFLeft)
{
    TGraphicObject o;
    SetBounds(o, 2, 4, 8, 16);
    TMemoryStream s;
    WriteComponent(s, o);

    // The stream starts with the TPF0 signature, then the class name with its length of 14, then
    // an empty object name.
    std::vector<uint8_t> expected = {'T', 'P', 'F', '0', 14};
    for (char c : AnsiString("TGraphicObject"))
        expected.push_back(uint8_t(c));
    expected.push_back(0);  // no name
    struct Prop {
        const char* name;
        uint16_t exponent;
    };
    for (Prop p : {Prop{"Left", 0x4000}, Prop{"Top", 0x4001}, Prop{"Right", 0x4002}, Prop{"Bottom", 0x4003}}) {
        expected.push_back(uint8_t(strlen(p.name)));
        for (const char* c = p.name; *c; ++c)
            expected.push_back(uint8_t(*c));
        // Each bound is written as an 80-bit extended value. With a mantissa of 1.0, the exponents
        // 0x4000 to 0x4003 over the bias 0x3FFF encode 2, 4, 8 and 16.
        expected.push_back(5);  // Extended: mantissa 0x8000000000000000
        for (uint8_t b : {0, 0, 0, 0, 0, 0, 0, 0x80})
            expected.push_back(b);
        expected.push_back(uint8_t(p.exponent));
        expected.push_back(uint8_t(p.exponent >> 8));
    }
    // After the four bounds comes a property named FLeft, followed by two zero bytes.
    for (uint8_t b : std::initializer_list<uint8_t>{5, 'F', 'L', 'e', 'f', 't', 0, 0})
        expected.push_back(b);
    EXPECT_EQ(s.Bytes(), expected);

    TGraphicObject back;
    s.SetPosition(0);
    // Reading the stream back restores the bounds, leaves the object unmodified and consumes every
    // byte.
    ReadComponent(s, &back);
    EXPECT_TRUE(back.GetBounds() == MmRect(2, 4, 8, 16));
    EXPECT_FALSE(back.IsModified());
    EXPECT_EQ(s.Remaining(), 0);
}
