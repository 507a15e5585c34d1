// Label templates: sizes, fitting cycles, guide lines, clip regions and
// streaming registration of the five kinds.
#include "model/GraphicObject.h"
#include "model/TemplateCD.h"
#include "model/TemplateCDCase.h"
#include "model/TemplateCDSpine.h"
#include "model/TemplateJewelFront.h"
#include "model/TemplateTrayCard.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "support/PixelImages.h"
#include "support/ObjectBounds.h"
#include <gtest/gtest.h>
#include <QImage>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// One row per template kind: a factory and the expected width, height and bleed in mm. The trim
// box sits at the origin and is the full size less twice the bleed. For example, the spine's 11 x
// 123 mm with 2.5 mm bleed gives 6 x 118 mm.
struct KindCase {
    const char* name;
    std::function<TTemplate*()> make;
    double width, height, bleed;
    TMmRect trim;  // trim box (rectangle kinds) or the disc's box without bleed
};

// Builds a fresh table on every call. Each factory returns a new object, which the callers own
// through unique_ptr.
std::vector<KindCase> Kinds()
{
    return {
        {"TTemplateCD", [] { return new TTemplateCD; }, 128, 128, 5, TMmRect(0, 0, 118, 118)},
        {"TTemplateCDSpine", [] { return new TTemplateCDSpine; }, 11, 123, 2.5, TMmRect(0, 0, 6, 118)},
        {"TTemplateCDCase", [] { return new TTemplateCDCase; }, 50, 123, 2.5, TMmRect(0, 0, 45, 118)},
        {"TTemplateJewelFront", [] { return new TTemplateJewelFront; }, 131, 131, 5, TMmRect(0, 0, 121, 121)},
        {"TTemplateTrayCard", [] { return new TTemplateTrayCard; }, 160, 128, 5, TMmRect(0, 0, 150, 118)},
    };
}

// Compares each edge exactly with EXPECT_DOUBLE_EQ and tags every failure with `what`, so a
// failing cycle step names its kind and step.
void ExpectBounds(const TGraphicObject& o, const TMmRect& r, const std::string& what)
{
    EXPECT_DOUBLE_EQ(o.GetLeft(), r.Left) << what;
    EXPECT_DOUBLE_EQ(o.GetTop(), r.Top) << what;
    EXPECT_DOUBLE_EQ(o.GetRight(), r.Right) << what;
    EXPECT_DOUBLE_EQ(o.GetBottom(), r.Bottom) << what;
}

}  // namespace

TEST(Template, KindsReportTheirSizes)
{
    for (const KindCase& k : Kinds()) {
        std::unique_ptr<TTemplate> t(k.make());
        EXPECT_EQ(t->ClassName(), k.name);
        EXPECT_DOUBLE_EQ(t->GetWidth(), k.width) << k.name;
        EXPECT_DOUBLE_EQ(t->GetHeight(), k.height) << k.name;
        EXPECT_DOUBLE_EQ(t->GetBleed(), k.bleed) << k.name;
    }
    // The trim boxes are checked on concrete objects. Each is the size less twice the bleed, as
    // with the tray card's 160 - 10 = 150 by 128 - 10 = 118.
    TTemplateCDSpine spine;
    TTemplateCDCase caseInsert;
    TTemplateJewelFront front;
    TTemplateTrayCard tray;
    EXPECT_TRUE(spine.GetTrimBox() == TMmRect(0, 0, 6, 118));
    EXPECT_TRUE(caseInsert.GetTrimBox() == TMmRect(0, 0, 45, 118));
    EXPECT_TRUE(front.GetTrimBox() == TMmRect(0, 0, 121, 121));
    EXPECT_TRUE(tray.GetTrimBox() == TMmRect(0, 0, 150, 118));
    // The tray card's inner panel is the 150 mm trim width inset by 6 mm on each side, spanning 6
    // to 144.
    EXPECT_TRUE(tray.GetInnerPanel() == TMmRect(6, 0, 144, 118));

    TTemplateCD cd;
    // After these calls the getters still report a 59 mm outer radius (half the 118 mm trim), a
    // 20.46 mm hole and a 128 mm width. The test holds that these setters leave the disc's sizes
    // as they are.
    cd.SetOuterRadius(10);
    cd.SetHoleRadius(1);
    EXPECT_DOUBLE_EQ(cd.GetOuterRadius(), 59.0);
    EXPECT_DOUBLE_EQ(cd.GetHoleRadius(), 20.46);
    EXPECT_DOUBLE_EQ(cd.GetWidth(), 128);
}

TEST(Template, FittingCyclesThroughFullSizeAndTrimBox)
{
    struct Cycle {
        std::function<TTemplate*()> make;
        std::vector<TMmRect> steps;  // bounds after each fit, starting from full size
    } cycles[] = {
        {[] { return new TTemplateCD; }, {TMmRect(5, 5, 123, 123), TMmRect(0, 0, 128, 128)}},
        {[] { return new TTemplateCDSpine; }, {TMmRect(2.5, 2.5, 8.5, 120.5), TMmRect(0, 0, 11, 123)}},
        {[] { return new TTemplateCDCase; }, {TMmRect(2.5, 2.5, 47.5, 120.5), TMmRect(0, 0, 50, 123)}},
        {[] { return new TTemplateJewelFront; }, {TMmRect(5, 5, 126, 126), TMmRect(0, 0, 131, 131)}},
        {[] { return new TTemplateTrayCard; },
         {TMmRect(5, 5, 155, 123), TMmRect(11, 5, 149, 123), TMmRect(0, 0, 160, 128)}},
    };
    for (const Cycle& c : cycles) {
        std::unique_ptr<TTemplate> t(c.make());
        TGraphicObject o;
        // Each cycle starts from full size. For example, the CD's first fit goes to its 118 mm
        // trim box shifted by the 5 mm bleed, giving 5..123, and the next fit returns to 0..128.
        SetBounds(o, TMmRect(0, 0, t->GetWidth(), t->GetHeight()));
        // Two rounds show that the cycle wraps from its last step back to the first. The tray card
        // has a third step: the inner panel shifted by the bleed, 6 + 5 = 11 and 144 + 5 = 149.
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < c.steps.size(); ++i) {
                t->FitObject(o);
                ExpectBounds(o, c.steps[i], t->ClassName() + " step " + std::to_string(i));
            }
    }
}

TEST(Template, FittingComparesExactlyAndBackgroundsAlwaysGetFullSize)
{
    TTemplateCD cd;
    TGraphicObject o;
    // 127.99999 is not exactly the full 128 mm, so it counts as other bounds and goes to full size
    // instead of stepping on to the trim box.
    SetBounds(o, TMmRect(0, 0, 127.99999, 128));
    cd.FitObject(o);
    ExpectBounds(o, TMmRect(0, 0, 128, 128), "near full size");

    // Any other bounds, such as a picture scaled by hand, go to full size.
    TTemplateTrayCard tray;
    SetBounds(o, TMmRect(3, 4, 20, 30));
    tray.FitObject(o);
    ExpectBounds(o, TMmRect(0, 0, 160, 128), "scaled by hand");

    // The background fit does not cycle, whatever the kind.
    tray.FitBackground(o);
    ExpectBounds(o, TMmRect(0, 0, 160, 128), "background");
    // These are the bounds from which FitObject would step on to the inner panel. FitBackground
    // still gives full size.
    SetBounds(o, TMmRect(5, 5, 155, 123));
    tray.FitBackground(o);
    ExpectBounds(o, TMmRect(0, 0, 160, 128), "background from trim box");

    // An unchanged fit leaves the modified flag alone.
    o.SetModified(false);
    tray.FitBackground(o);
    EXPECT_FALSE(o.IsModified());
}

TEST(Template, CirclePolylineHasOneSegmentPerUnitOfRadiusPlusTenUpTo300)
{
    // The centre is the rectangle's middle, (10, 20), and the radius is half its width. r = 10
    // gives 10 + 10 = 20 segments, hence 21 points including the closing one.
    const std::vector<TPoint> small = CirclePolylinePoints(TMmRect(0, 0, 20, 40));
    ASSERT_EQ(small.size(), 21u);  // r = 10, n = 20
    // The first point is at angle 0, one radius to the right of the centre.
    EXPECT_EQ(small.front(), Point(20, 20));
    for (const TPoint& p : small)
        EXPECT_NEAR(std::hypot(p.X - 10, p.Y - 20), 10, 1.5);
    // The last angle rounds to just below a full turn in single precision.
    EXPECT_EQ(small.back(), Point(19, 20));

    // The radius of 5000 would give 5010 segments, but the count is capped at 300, hence 301
    // points.
    EXPECT_EQ(CirclePolylinePoints(TMmRect(0, 0, 10000, 10000)).size(), 301u);
    // Left 100 and Right 70 give a width of -30 and a radius of -15, so no points come out.
    EXPECT_TRUE(CirclePolylinePoints(TMmRect(100, 0, 70, 10)).empty());  // r = -15
}

TEST(Template, GuidesLeaveThePenAndVanishWhenDrawnTwice)
{
    for (const KindCase& k : Kinds()) {
        std::unique_ptr<TTemplate> t(k.make());
        const double s = 4;
        // The face is drawn at 4 pixels per mm with 2 pixels to spare.
        QImage image = WhiteImage(int(k.width * s) + 2, int(k.height * s) + 2);
        // A picture under the guides, so that not-xor has something to invert.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); x += 3)
                image.setPixel(x, y, qRgb(x % 256, y % 256, 90));
        // The pattern in every third column ensures that inverted pixels differ from the original
        // ones.
        const QImage before = image.copy();
        TCanvas canvas(&image);
        // The pen is set to values other than the defaults, so the checks below can see that
        // DrawGuides puts them back.
        canvas.Pen.Mode = pmCopy;
        canvas.Pen.Style = psDashDot;
        canvas.Pen.Color = clRed;
        canvas.Brush.Style = bsClear;
        t->DrawGuides(canvas, TMmPoint(0, 0), s);
        EXPECT_EQ(canvas.Pen.Mode, pmCopy) << k.name;
        EXPECT_EQ(canvas.Pen.Style, psDashDot) << k.name;
        EXPECT_EQ(canvas.Pen.Color, clRed) << k.name;
        EXPECT_NE(image, before) << k.name;
        // Not-xor is its own inverse, so a second identical draw restores every pixel.
        t->DrawGuides(canvas, TMmPoint(0, 0), s);
        EXPECT_EQ(image, before) << k.name;
    }
}

TEST(Template, TrayCardGuidesMarkTheInnerPanel)
{
    TTemplateTrayCard tray;
    const double s = 4;
    QImage image = WhiteImage(640, 512);
    TCanvas canvas(&image);
    // At 4 pixels per mm the trim edge at 5 mm falls on pixel column 20 and the panel edge at 11
    // mm on column 44.
    tray.DrawGuides(canvas, TMmPoint(0, 0), s);
    // The solid trim box at x = 5 mm and the dotted panel edge at x = 11 mm.
    int solid = 0, dotted = 0;
    // Rows 20 to 491 are the trim box's 5 mm to 123 mm at 4 pixels per mm, 472 rows in all. The
    // solid line must ink each of them, and the dotted one only part.
    for (int y = 20; y < 492; ++y) {
        solid += image.pixel(20, y) != qRgb(255, 255, 255);
        dotted += image.pixel(44, y) != qRgb(255, 255, 255);
    }
    EXPECT_EQ(solid, 472);
    EXPECT_GT(dotted, 472 / 3);
    EXPECT_LT(dotted, 472);
}

TEST(Template, DiscClipKeepsTheCircleWithItsHole)
{
    TTemplateCD cd;
    const double s = 23;
    // 128 mm at 23 units per mm is 2944 pixels, so the disc fills the picture exactly.
    const int size = 2944;
    QImage image = WhiteImage(size, size);
    TCanvas canvas(&image);
    cd.SetClipRegion(canvas, TMmPoint(0, 0), s);
    canvas.Brush.Color = clRed;
    canvas.FillRect(Rect(0, 0, size, size));
    // Resetting removes the clip altogether rather than widening it.
    cd.ResetClipRegion(canvas);
    EXPECT_FALSE(canvas.Handle()->HasClipRegion());

    // The limit is the 64 mm full radius including bleed, 64 * 23 + 1 = 1473 pixels from the
    // centre. One pixel of slack is allowed outside and four inside for the polyline's edges.
    // Every third pixel is sampled.
    const double c = size / 2.0, limit = 64 * s + 1;
    int outside = 0, insideMissed = 0;
    for (int y = 0; y < size; y += 3)
        for (int x = 0; x < size; x += 3) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            const bool red = image.pixel(x, y) == qRgb(255, 0, 0);
            if (red && d > limit + 1)
                ++outside;
            if (!red && d < limit - 4)
                ++insideMissed;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(insideMissed, 0);
    // The hole is printed over, not cut out.
    EXPECT_EQ(image.pixel(size / 2, size / 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(Template, RectangleClipIsTheWholeFaceWithBleed)
{
    TTemplateCDCase caseInsert;
    const double s = 4;
    // The picture is larger than the 50 x 123 mm face at 4 pixels per mm (200 x 492), so the fill
    // shows exactly where the clip ends.
    QImage image = WhiteImage(260, 560);
    TCanvas canvas(&image);
    caseInsert.SetClipRegion(canvas, TMmPoint(0, 0), s);
    canvas.Brush.Color = clRed;
    canvas.FillRect(Rect(0, 0, 260, 560));
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(red, 200 * 492);
    EXPECT_EQ(image.pixel(199, 491), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(200, 491), qRgb(255, 255, 255));
}

TEST(Template, ConstructionRegistersTheKindsForStreaming)
{
    // The registry is emptied first, so only the constructors below can register the kinds.
    UnregisterAllClasses();
    for (const KindCase& k : Kinds()) {
        std::unique_ptr<TTemplate> first(k.make());
        std::unique_ptr<TTemplate> second(k.make());  // registering again is harmless
        ASSERT_NE(FindClass(k.name), nullptr) << k.name;
    }
    // Constructing any kind also registers the base class by name.
    ASSERT_NE(FindClass("TTemplate"), nullptr);

    // A template streams as its class name with an empty property list and
    // is created back by that name.
    TTemplateTrayCard tray;
    TMemoryStream stream;
    WriteComponent(stream, tray);
    // The stream holds the signature, the class name prefixed by its length of 17, and trailing
    // zero bytes for the empty property list.
    const std::vector<uint8_t> expected = {'T', 'P', 'F', '0', 17,  'T', 'T', 'e', 'm', 'p', 'l', 'a', 't',
                                           'e', 'T', 'r', 'a', 'y', 'C', 'a', 'r', 'd', 0,   0,   0};
    EXPECT_EQ(stream.Bytes(), expected);
    stream.SetPosition(0);
    std::unique_ptr<TComponent> read(ReadComponent(stream, nullptr));
    EXPECT_NE(dynamic_cast<TTemplateTrayCard*>(read.get()), nullptr);

    // The abstract base is never created by name.
    TMemoryStream bare(
        std::vector<uint8_t>{'T', 'P', 'F', '0', 9, 'T', 'T', 'e', 'm', 'p', 'l', 'a', 't', 'e', 0, 0, 0});
    EXPECT_THROW(ReadComponent(bare, nullptr), Exception);
    // The registry is cleared again so that later tests do not see these registrations.
    UnregisterAllClasses();
}
