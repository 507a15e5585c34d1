// The single edition's text: measured edges as Right and Bottom, the turned
// bounds and the hit test, upright drawing through the canvas font at the
// design resolution, placement, and its stream under "TTextObject".
#include "model/Model.h"
#include "model/TemplateTrayCard.h"
#include "platform/drawing/Canvas.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "single-edition/SingleEditionProfile.h"
#include "single-edition/TextObject.h"
#include "support/StreamBytes.h"
#include "support/WindowedDraw.h"
#include <QImage>
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {
using SeText = single::TTextObject;

// Sets the measured edges without drawing.
class TMeasuredText : public SeText {
public:
    TMeasuredText() : SeText(nullptr, 96) {}
    using SeText::SetMeasuredEdges;
};

QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

struct TInk {
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
    bool Empty() const { return Left > Right; }
};

// The ink in columns [x0, x1) of the image.
TInk InkIn(const QImage& image, int x0, int x1)
{
    TInk ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ink.Left = std::min(ink.Left, x);
                ink.Right = std::max(ink.Right, x);
                ink.Top = std::min(ink.Top, y);
                ink.Bottom = std::max(ink.Bottom, y);
            }
    return ink;
}

// The starts of the runs of inked columns.
std::vector<int> InkColumnRuns(const QImage& image)
{
    std::vector<int> starts;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            inked = image.pixel(x, y) != qRgb(255, 255, 255);
        if (inked && !inRun)
            starts.push_back(x);
        inRun = inked;
    }
    return starts;
}

class TextVariant : public ::testing::Test {
protected:
    void SetUp() override { SingleEditionProfile().RegisterClasses(); }
};
}  // namespace

TEST_F(TextVariant, RightAndBottomAreTheMeasuredEdges)
{
    SeText fresh(nullptr, 96);
    EXPECT_EQ(fresh.GetRight(), 100);
    EXPECT_EQ(fresh.GetBottom(), 100);
    // Before its first drawing a text without lines reaches to (100, 100).
    EXPECT_TRUE(fresh.HitTest(TMmPoint(50, 50)));
    EXPECT_FALSE(fresh.IsModified());

    struct TCase {
        double Value;
        bool Modifies;
    };
    for (const TCase c : {TCase{30, true}, TCase{42, false}}) {
        TMeasuredText t;
        t.SetMeasuredEdges(42, 17);
        t.SetRight(c.Value);
        EXPECT_EQ(t.GetRight(), 42);
        EXPECT_EQ(t.IsModified(), c.Modifies) << c.Value;
        t.SetModified(false);
        t.SetBottom(c.Value == 42 ? 17 : 3);
        EXPECT_EQ(t.GetBottom(), 17);
        EXPECT_EQ(t.IsModified(), c.Modifies) << c.Value;
    }

    // The drag offset moves Left and Top only.
    TMeasuredText dragged;
    dragged.SetMeasuredEdges(42, 17);
    dragged.FDragOffset = TMmPoint(5, 5);
    EXPECT_EQ(dragged.GetLeft(), 5);
    EXPECT_EQ(dragged.GetRight(), 42);
}

TEST_F(TextVariant, BoundsAreTurnedButSameBoundsCompareTheUnturnedBox)
{
    TMeasuredText straight, turned;
    for (TMeasuredText* t : {&straight, &turned}) {
        t->SetLeft(10);
        t->SetTop(20);
        t->SetMeasuredEdges(40, 30);
    }
    turned.SetRotation(900);
    EXPECT_TRUE(straight.GetBounds() == TMmRect(10, 20, 40, 30));
    // A quarter turn counter-clockwise with y down: the box goes up from the corner.
    const TMmRect b = turned.GetBounds();
    EXPECT_NEAR(b.Left, 10, 1e-9);
    EXPECT_NEAR(b.Right, 20, 1e-9);
    EXPECT_NEAR(b.Top, -10, 1e-9);
    EXPECT_NEAR(b.Bottom, 20, 1e-9);
    EXPECT_TRUE(turned.HitTest(TMmPoint(15, 0)));
    EXPECT_FALSE(turned.HitTest(TMmPoint(30, 25)));
    EXPECT_TRUE(TGraphicObject::HasSameBounds(straight, turned));

    // In the main program the turned boxes differ.
    TTextObject a, c;
    for (TTextObject* t : {&a, &c}) {
        t->Lines().Add("x");
        t->SetLeft(10);
        t->SetTop(20);
    }
    c.SetRotation(900);
    EXPECT_FALSE(TGraphicObject::HasSameBounds(a, c));
}

TEST_F(TextVariant, TextWithoutLinesIsHitOnlyAtItsCorner)
{
    SeText t(nullptr, 96);
    t.SetLeft(12);
    t.SetTop(34);
    QImage image = White(50, 50);
    TCanvas canvas(&image);
    t.Draw(canvas, false, TMmPoint(0, 0), 1);
    EXPECT_EQ(t.GetRight(), 12);
    EXPECT_EQ(t.GetBottom(), 34);
    struct TCase {
        TMmPoint Point;
        bool Hit;
    };
    for (const TCase& c :
         {TCase{{12, 34}, true}, TCase{{12.01, 34}, false}, TCase{{12, 34.01}, false}, TCase{{11.99, 33.99}, false}})
        EXPECT_EQ(t.HitTest(c.Point), c.Hit) << c.Point.X << "," << c.Point.Y;
}

TEST_F(TextVariant, TurnedLinesStayUprightAndStepRightByTheLineHeight)
{
    QImage image = White(300, 200);
    TCanvas canvas(&image);
    SeText t(nullptr, 96);
    t.SetFontSize(3);  // drawn at 30 pt: 40 logical units high
    t.SetLeft(20);
    t.SetTop(100);
    t.SetRotation(900);
    t.Lines().Add("I");
    t.Lines().Add("I");
    t.Draw(canvas, false, TMmPoint(0, 0), 1);

    canvas.Font.SetSize(30);
    const int lineHeight = canvas.TextHeight("I");
    const std::vector<int> runs = InkColumnRuns(image);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[1] - runs[0], lineHeight, 1);
    const TInk first = InkIn(image, runs[0], runs[1]);
    const TInk second = InkIn(image, runs[1], image.width());
    // Both glyphs upright (taller than wide) on the same top, below the anchor.
    EXPECT_EQ(first.Top, second.Top);
    EXPECT_EQ(first.Bottom, second.Bottom);
    EXPECT_GT(first.Bottom - first.Top, 3 * (first.Right - first.Left + 1));
    EXPECT_GE(first.Top, 100);
    EXPECT_LT(first.Bottom, 100 + lineHeight);
    // The measured edges: the turned lines are not turned back.
    EXPECT_EQ(t.GetBottom(), 100 + 2 * lineHeight);
}

TEST_F(TextVariant, PrinterCanvasesMeasureAtTheDesignResolution)
{
    // A canvas whose font reports a printer's 600 dpi draws the text at the
    // size a 96 dpi screen shows, for left and right alignment alike.
    for (TAlignment alignment : {taLeftJustify, taRightJustify}) {
        std::vector<TInk> inks;
        std::vector<double> bottoms;
        for (int ppi : {96, 600}) {
            QImage image = White(400, 200);
            TCanvas canvas(&image);
            canvas.Font.SetPixelsPerInch(ppi);
            SeText t(nullptr, 96);
            t.SetFontSize(2);
            t.SetAlignment(alignment);
            t.SetLeft(10);
            t.SetTop(10);
            t.Lines().Add("Label");
            t.Draw(canvas, false, TMmPoint(0, 0), 1);
            t.Draw(canvas, false, TMmPoint(0, 0), 1);  // right alignment settles on the measured width
            EXPECT_EQ(canvas.Font.PixelsPerInch(), ppi);
            inks.push_back(InkIn(image, 0, image.width()));
            bottoms.push_back(t.GetBottom());
        }
        EXPECT_EQ(bottoms[0], bottoms[1]) << alignment;
        EXPECT_EQ(inks[0].Bottom - inks[0].Top, inks[1].Bottom - inks[1].Top) << alignment;
        EXPECT_EQ(inks[0].Right - inks[0].Left, inks[1].Right - inks[1].Left) << alignment;
    }
}

TEST_F(TextVariant, PlacedAtTheFaceCornerByTheBasePlacement)
{
    TModel face;
    face.SetTemplate(new TTemplateTrayCard(&face));
    TMeasuredText t;
    t.SetLeft(30);
    t.SetTop(40);
    t.SetMeasuredEdges(60, 55);
    t.SetModified(false);
    t.PlaceDefault(&face);
    EXPECT_EQ(t.GetLeft(), 0);
    EXPECT_EQ(t.GetTop(), 0);
    EXPECT_EQ(t.GetRight(), 60);
    EXPECT_TRUE(t.IsModified());
}

TEST_F(TextVariant, StreamsMeasuredEdgesWithoutCircleProperties)
{
    SeText t(nullptr, 96);
    t.SetLeft(5);
    t.SetTop(6);
    t.Lines().Add("One");
    t.Lines().Add("");
    QImage image = White(200, 200);
    TCanvas canvas(&image);
    t.Draw(canvas, false, TMmPoint(0, 0), 23);
    const double right = t.GetRight(), bottom = t.GetBottom();
    ASSERT_GT(right, 5);

    TMemoryStream s;
    WriteComponent(s, t);
    const std::vector<uint8_t> bytes = s.Bytes();
    EXPECT_TRUE(ContainsBytes(bytes, ShortStr("TTextObject")));
    EXPECT_FALSE(ContainsBytes(bytes, ShortStr("CircleText")));
    EXPECT_FALSE(ContainsBytes(bytes, ShortStr("CircleTextOutward")));

    // Read back through the edition's registry: its own class, unmodified,
    // the streamed edges discarded until it is drawn again.
    s.SetPosition(0);
    std::unique_ptr<TComponent> read(ReadComponent(s, nullptr));
    auto* copy = dynamic_cast<SeText*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsModified());
    EXPECT_EQ(copy->GetRight(), 100);
    EXPECT_EQ(copy->GetBottom(), 100);
    EXPECT_EQ(copy->GetLeft(), 5);
    EXPECT_EQ(copy->Lines().Text(), t.Lines().Text());
    QImage again = White(200, 200);
    TCanvas againCanvas(&again);
    copy->Draw(againCanvas, false, TMmPoint(0, 0), 23);
    EXPECT_EQ(copy->GetRight(), right);
    EXPECT_EQ(copy->GetBottom(), bottom);
    EXPECT_EQ(again, image);

    // The written Right is the measured edge, as an Extended value.
    TMemoryStream expected;
    TWriter w(expected);
    w.WriteFloat(right);
    const std::vector<uint8_t> rightValue = expected.Bytes();
    EXPECT_TRUE(ContainsBytes(bytes, Concat({ShortStr("Right"), rightValue})));
}

TEST_F(TextVariant, MainTextPropertiesAreNotReadHere)
{
    // A main-program text carries circle properties this class does not know.
    TTextObject main;
    main.Lines().Add("x");
    main.SetCircleText(true);
    TMemoryStream s;
    WriteComponent(s, main);
    s.SetPosition(0);
    EXPECT_THROW(std::unique_ptr<TComponent>(ReadComponent(s, nullptr)), std::exception);
}

// A long text drawn through a small window hands the painter only the lines
// that may show, with the full drawing's pixels: upright glyphs on turned
// lines included.
TEST_F(TextVariant, ALongTextDrawsOnlyTheLinesThatMeetTheClip)
{
    struct Case {
        int Rotation;
        int MostLines;  // lines that can reach the 60-pixel square clip
    };
    // Turned a quarter, the upright lines (about 200 pixels wide) stand
    // side by side 15 pixels apart: some 17 of them cross the clip.
    for (const Case c : {Case{0, 14}, Case{300, 20}, Case{900, 25}}) {
        const int rotation = c.Rotation;
        SeText t(nullptr, 96);
        t.SetFontSize(1);
        for (int i = 0; i < 60; ++i)
            t.Lines().Add("Line " + std::to_string(i) + std::string(size_t(i % 5), 'W') + " of a pasted text");
        t.SetRotation(rotation);
        t.SetLeft(1100);
        t.SetTop(1100);
        const QSize full(2200, 2200);
        QImage probe(full, QImage::Format_RGB32);
        probe.fill(Qt::white);
        TCanvas probeCanvas(&probe);
        t.Draw(probeCanvas, false, TMmPoint(0, 0), 1);
        const QRect ink = InkBounds(probe);
        ASSERT_TRUE(QRect(QPoint(0, 0), full).adjusted(1, 1, -1, -1).contains(ink)) << rotation;
        const QRect window(ink.center() - QPoint(120, 80), QSize(240, 160));
        const TWindowedDraw d = DrawThroughWindow(t, 1, full, window, QRect(90, 50, 60, 60));
        EXPECT_EQ(d.FullLines, 60) << rotation;
        EXPECT_GT(d.WindowLines, 0) << rotation;
        EXPECT_LE(d.WindowLines, c.MostLines) << rotation;
        EXPECT_TRUE(d.SamePixels) << rotation;
    }
}
