#include "model/CalibrationSheet.h"
#include "model/DataModule.h"
#include "platform/drawing/PainterSurface.h"
#include "platform/drawing/TruncToInt.h"
#include "platform/files/MemorySettingsStore.h"
#include "platform/text/IvDictionary.h"
#include "support/Artefacts.h"
#include "support/FakePrinterPort.h"
#include "support/RecordingSurface.h"
#include <QPainter>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <tuple>

namespace {

int T(double v)
{
    return TruncToInt(v);
}

using Seg = std::tuple<int, int, int, int>;

// Stand-ins of the fold diagrams' sizes: the sheet's layout follows them.
const TFoldDiagrams Folds{QImage(206, 149, QImage::Format_RGB32), QImage(248, 176, QImage::Format_RGB32)};

std::multiset<Seg> Solid(const TRecordingSurface& s, bool horizontal)
{
    std::multiset<Seg> out;
    for (const auto& l : s.lines)
        if (l.style == Qt::SolidLine && (horizontal ? l.y1 == l.y2 : l.x1 == l.x2))
            out.insert({l.x1, l.y1, l.x2, l.y2});
    return out;
}

// The ticks every sheet must have on its two axes, from the millimetre
// positions: every mm up to +-50 (half-length 1), every 10 mm up to +-40
// (3), and +-5 ... +-45 (2).
std::pair<std::multiset<Seg>, std::multiset<Seg>> ExpectedTicks(double cx, double cy, double sx, double sy)
{
    std::multiset<Seg> across, along;
    auto add = [&](int mm, double half) {
        across.insert({T(cx - half * sx), T(cy + mm * sy), T(cx + half * sx), T(cy + mm * sy)});
        along.insert({T(cx + mm * sx), T(cy - half * sy), T(cx + mm * sx), T(cy + half * sy)});
    };
    for (int mm = -50; mm <= 50; ++mm)
        add(mm, 1);
    for (int mm = -40; mm <= 40; mm += 10)
        add(mm, 3);
    for (int mm = -45; mm <= 45; mm += 10)
        add(mm, 2);
    // The axes themselves.
    across.insert({T(cx), T(cy - 55 * sy), T(cx), T(cy + 55 * sy)});
    along.insert({T(cx - 55 * sx), T(cy), T(cx + 55 * sx), T(cy)});
    return {across, along};
}

}

TEST(CalibrationSheet, RulersTicksLabelsAndOffsetCrossOnEqualAndUnequalDevices)
{
    TPrinterCaps unequal = TFakePrinterPort::A4At600();
    // 600 x 300 dpi: half the rows.
    unequal.PhysicalHeight = 3508;
    unequal.PhysicalOffsetY = 60;
    unequal.VertRes = 3400;
    for (const TPrinterCaps& caps : {TFakePrinterPort::A4At600(), unequal}) {
        const TCalibrationSheet sheet(caps, 5, -2);
        const double sx = double(caps.HorzRes) / caps.HorzSizeMm, sy = double(caps.VertRes) / caps.VertSizeMm;
        const double cx = caps.PhysicalWidth / 2.0, cy = caps.PhysicalHeight / 2.0;
        ASSERT_DOUBLE_EQ(sheet.ScaleX(), sx);
        ASSERT_DOUBLE_EQ(sheet.ScaleY(), sy);
        TRecordingSurface s;
        sheet.Draw(s, "Title", Folds);

        // 1 + 101 + 9 + 10 solid lines per axis: the axis and its ticks.
        const auto [across, along] = ExpectedTicks(cx, cy, sx, sy);
        std::multiset<Seg> vertical = Solid(s, false), horizontal = Solid(s, true);
        // Split by which axis a segment belongs to: ticks of the vertical
        // axis are horizontal strokes, plus the vertical axis itself.
        std::multiset<Seg> verticalAxis, horizontalAxis;
        for (const Seg& g : horizontal)
            (std::get<1>(g) == T(cy) && std::get<0>(g) == T(cx - 55 * sx) ? horizontalAxis : verticalAxis).insert(g);
        for (const Seg& g : vertical)
            (std::get<0>(g) == T(cx) && std::get<1>(g) == T(cy - 55 * sy) ? verticalAxis : horizontalAxis).insert(g);
        EXPECT_EQ(verticalAxis.size(), 121u);
        EXPECT_EQ(horizontalAxis.size(), 121u);
        EXPECT_EQ(verticalAxis, across);
        EXPECT_EQ(horizontalAxis, along);
        // The +-50 mm ticks, the ones a running sum can lose.
        EXPECT_EQ(across.count({T(cx - sx), T(cy + 50 * sy), T(cx + sx), T(cy + 50 * sy)}), 1u);
        EXPECT_EQ(along.count({T(cx + 50 * sx), T(cy - sy), T(cx + 50 * sx), T(cy + sy)}), 1u);
        EXPECT_EQ(along.count({T(cx - 50 * sx), T(cy - sy), T(cx - 50 * sx), T(cy + sy)}), 1u);

        // Labels: 8 per axis, no 0, the vertical one reading 40 at the top,
        // each on its own axis's 10 mm tick.
        QStringList up, right;
        for (const auto& t : s.texts) {
            EXPECT_EQ(t.pointSize, 8);
            EXPECT_TRUE(t.bold);
            const int mm = t.text.toInt();
            if (!t.baseline) {
                up << t.text;
                EXPECT_EQ(t.x, T(cx + 5 * sx));
                EXPECT_EQ(t.y, T(cy - mm * sy - 21 / 2)) << t.text.toStdString();
            } else {
                right << t.text;
                EXPECT_EQ(t.x, T(cx + mm * sx - 10 * t.text.size() / 2)) << t.text.toStdString();
                EXPECT_EQ(t.y, T(cy - 5 * sy));
            }
        }
        EXPECT_EQ(up, QStringList({"40", "30", "20", "10", "-10", "-20", "-30", "-40"}));
        EXPECT_EQ(right, QStringList({"-40", "-30", "-20", "-10", "10", "20", "30", "40"}));

        // The dash-dot cross 5 mm right and 2 mm down, 110 mm each way.
        std::vector<Seg> dashDot;
        for (const auto& l : s.lines)
            if (l.style == Qt::DashDotLine)
                dashDot.push_back({l.x1, l.y1, l.x2, l.y2});
        ASSERT_EQ(dashDot.size(), 2u);
        EXPECT_EQ(dashDot[0], Seg(T(cx + 5 * sx), T(cy - 53 * sy), T(cx + 5 * sx), T(cy + 57 * sy)));
        EXPECT_EQ(dashDot[1], Seg(T(cx - 50 * sx), T(cy + 2 * sy), T(cx + 60 * sx), T(cy + 2 * sy)));

        // The white square under the rulers: 120 mm, centred.
        ASSERT_EQ(s.fills.size(), 1u);
        EXPECT_EQ(s.fills[0].left(), T(cx - 60 * sx));
        EXPECT_EQ(s.fills[0].right() + 1, T(cx + 60 * sx));
        EXPECT_EQ(s.fills[0].bottom() + 1, T(cy + 60 * sy));
    }
}

TEST(CalibrationSheet, TextColumnAndFoldDiagrams)
{
    const TPrinterCaps caps = TFakePrinterPort::A4At600();
    const TCalibrationSheet sheet(caps, 0, 0);
    TRecordingSurface s;
    s.wrappedHeight = 40;
    sheet.Draw(s, "Program 1.5", Folds);
    const double sx = sheet.ScaleX(), sy = sheet.ScaleY(), cx = 2480, cy = 3508;
    const int left = T(cx - 80 * sx), upper = T(cy + 80 * sy);

    ASSERT_EQ(s.wrapped.size(), 5u);
    // Title, bold, from 15 mm.
    EXPECT_TRUE(s.wrapped[0].bold);
    EXPECT_EQ(s.wrapped[0].text, "Program 1.5: Printer Calibration\n");
    EXPECT_EQ(s.wrapped[0].rect, QRect(left, T(15 * sy), T(cx + 80 * sx) - left, upper - T(15 * sy)));
    EXPECT_FALSE(s.wrapped[1].bold);
    EXPECT_EQ(s.wrapped[1].rect.top(), T(15 * sy + 40));
    EXPECT_EQ(s.wrapped[1].text.count('\n'), 3);
    // The diagrams side by side 40 screen pixels apart, every screen pixel
    // (1/96 inch) as large on the 600-dpi device: 206 x 149 pixels print
    // 54.5 x 39.4 mm. The next block starts 15 screen pixels below the
    // taller second one and keeps 4 mm left of the vertical ruler.
    const double px = 25.4 / 96 * sx, py = 25.4 / 96 * sy;
    ASSERT_EQ(s.images.size(), 2u);
    EXPECT_EQ(s.images[0].size, QSize(206, 149));
    EXPECT_EQ(s.images[1].size, QSize(248, 176));
    EXPECT_EQ(s.images[0].target, QRect(left, T(15 * sy + 80), T(206 * px), T(149 * py)));
    EXPECT_EQ(s.images[1].target, QRect(left + T(246 * px), T(15 * sy + 80), T(248 * px), T(176 * py)));
    EXPECT_NEAR(s.images[0].target.width() / sx, 54.5, 0.1);
    EXPECT_NEAR(s.images[0].target.height() / sy, 39.4, 0.1);
    EXPECT_EQ(s.wrapped[2].rect.top(), T(15 * sy + 80 + 191 * py));
    EXPECT_EQ(s.wrapped[2].rect.left(), left);
    EXPECT_EQ(s.wrapped[2].rect.right() + 1, T(cx - 4 * sx));
    EXPECT_EQ(s.wrapped[2].rect.bottom() + 1, upper);
    // Lines 6 and 7 from 80 mm below the centre, line 8 in italic after them,
    // both down to 15 mm above the printable area's bottom.
    EXPECT_EQ(s.wrapped[3].rect.top(), upper);
    EXPECT_EQ(s.wrapped[3].rect.bottom() + 1, T(caps.VertRes - 15 * sy));
    EXPECT_FALSE(s.wrapped[3].italic);
    EXPECT_TRUE(s.wrapped[4].italic);
    EXPECT_EQ(s.wrapped[4].rect.top(), T(cy + 80 * sy + 40));
}

TEST(CalibrationSheet, DeviceWithoutSizesDrawsNothing)
{
    for (int which = 0; which < 3; ++which) {
        TPrinterCaps caps = TFakePrinterPort::A4At600();
        (which == 0 ? caps.HorzSizeMm : which == 1 ? caps.VertSizeMm : caps.PhysicalWidth) = 0;
        const TCalibrationSheet sheet(caps, 0, 0);
        EXPECT_FALSE(sheet.IsDrawable());
        TRecordingSurface s;
        sheet.Draw(s, "T", Folds);
        EXPECT_TRUE(s.lines.empty() && s.texts.empty() && s.fills.empty());
    }
}

// The second fold diagram keeps a few millimetres from the top of the
// vertical ruler, whatever the paper and however long the texts above it
// run: drawn with the dictionary's texts at 150 dpi, with blue stand-ins
// of the diagrams' sizes, the frame around the ruler's top end holds no
// pixel of a diagram. (The instructions below the diagrams keep their own
// 4 mm from the ruler.)
TEST(CalibrationSheet, TheSecondDiagramKeepsClearOfTheVerticalRulersTop)
{
    const int dpi = 150;
    const double mm = dpi / 25.4;
    // Letter with 5 mm margins, and A4 with 4 mm ones; sizes in whole mm as
    // a printer reports them.
    auto page = [&](double widthMm, double heightMm) {
        TPrinterCaps c;
        c.PhysicalWidth = T(widthMm * mm);
        c.PhysicalHeight = T(heightMm * mm);
        c.PhysicalOffsetX = c.PhysicalOffsetY = T((widthMm < 210 ? 5 : 4) * mm);
        c.HorzRes = c.PhysicalWidth - 2 * c.PhysicalOffsetX;
        c.VertRes = c.PhysicalHeight - 2 * c.PhysicalOffsetY;
        c.HorzSizeMm = T(c.HorzRes / mm);
        c.VertSizeMm = T(c.VertRes / mm);
        c.LogPixelsX = c.LogPixelsY = dpi;
        return c;
    };
    struct TCase {
        const char* Name;
        TPrinterCaps Caps;
        TCalibrationLayout Layout;
    };
    const TCase cases[] = {
        {"A4", page(210, 297), {}},
        {"Letter", page(215.9, 279.4), {}},
        {"Letter, centred on the paper", page(215.9, 279.4), {.HorizontalSign = -1, .CentreOnPaper = true}},
    };
    QImage solid(206, 149, QImage::Format_RGB32), solid2(248, 176, QImage::Format_RGB32);
    solid.fill(Qt::blue);
    solid2.fill(Qt::blue);
    for (int language : {LANG_ENGLISH, LANG_GERMAN, LANG_FRENCH, LANG_POLISH, LANG_ITALIAN})
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + ", language " + std::to_string(language));
            TDMod dmod(nullptr, std::make_shared<TMemorySettingsStore>(), language);
            const TCalibrationSheet sheet(c.Caps, 0, 0, c.Layout);
            QImage image(c.Caps.HorzRes, c.Caps.VertRes, QImage::Format_RGB32);
            image.setDotsPerMeterX(T(dpi / 0.0254 + 0.5));
            image.setDotsPerMeterY(T(dpi / 0.0254 + 0.5));
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                TPainterSurface surface(painter);
                sheet.Draw(surface, dmod.FTitleKey, {solid, solid2});
            }
            // The frame 3 mm wide around the ruler's top end: its line and
            // ticks (3 mm to each side) from its top down to 45 mm above the
            // centre.
            const double cx = sheet.CentreX(), cy = sheet.CentreY(), sx = sheet.ScaleX(), sy = sheet.ScaleY();
            const QRect outer(QPoint(T(cx - 6 * sx), T(cy - 58 * sy)), QPoint(T(cx + 6 * sx), T(cy - 45 * sy)));
            const QRect inner(QPoint(T(cx - 3 * sx) - 1, T(cy - 55 * sy) - 1),
                              QPoint(T(cx + 3 * sx) + 1, T(cy - 45 * sy)));
            int diagram = 0;
            for (int y = outer.top(); y <= outer.bottom(); ++y)
                for (int x = outer.left(); x <= outer.right(); ++x)
                    diagram += !inner.contains(x, y) && qBlue(image.pixel(x, y)) > 128 && qRed(image.pixel(x, y)) < 128;
            EXPECT_EQ(diagram, 0);
            if (language == LANG_ENGLISH && c.Layout.CentreOnPaper)
                SaveArtefact(image, "calibration-sheet-letter-diagrams.png");
        }
}
