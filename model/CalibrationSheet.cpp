#include "model/CalibrationSheet.h"
#include "platform/drawing/SheetSurface.h"
#include "platform/text/Translator.h"
#include "platform/drawing/TruncToInt.h"
#include <algorithm>

namespace {

const char* const SheetFont = "Times New Roman";

// The fold diagrams are drawn at the size they have on a screen of 96
// pixels per inch (the first about 55 x 40 mm), so that they can be read on
// paper at any printer resolution; a screen pixel is this many mm.
constexpr double ScreenPixelMm = 25.4 / 96;
// Screen pixels between the two diagrams, and between the taller one's
// bottom and the text below them.
constexpr int DiagramGap = 40;
constexpr int DiagramSpaceBelow = 15;
// Millimetres kept free to the left of the vertical ruler, whose longest
// ticks reach 3 mm to each side of it.
constexpr double RulerClearance = 4.0;
// Millimetres kept free between the second diagram and the top of the
// vertical ruler, and where that diagram's left edge goes when it has to
// stand beside the ruler: right of its labels, which end about 8 mm right
// of it, with that gap again.
constexpr double DiagramRulerGap = 3.0;
constexpr double BesideRuler = 12.0;

QString Text(const char* key)
{
    QString s = Tr(AnsiString(key));
    s.replace("\r\n", "\n");
    return s;
}

int T(double v)
{
    return TruncToInt(v);
}

// Ticks along one axis: a position in millimetres and a half-length.
struct TTickSeries {
    int First, Last, Step;
    double HalfLength;
};
constexpr TTickSeries TickSeries[] = {{-50, 50, 1, 1.0}, {-40, 40, 10, 3.0}, {-45, 45, 10, 2.0}};

}

TCalibrationSheet::TCalibrationSheet(const TPrinterCaps& caps, double offsetH, double offsetV,
                                     TCalibrationLayout layout)
    : FCaps(caps), FOffsetH(offsetH), FOffsetV(offsetV), FLayout(layout)
{
    if (IsDrawable()) {
        FScaleX = double(caps.HorzRes) / double(caps.HorzSizeMm);
        FScaleY = double(caps.VertRes) / double(caps.VertSizeMm);
    }
    FCentreX = double(caps.PhysicalWidth) / 2.0;
    FCentreY = double(caps.PhysicalHeight) / 2.0;
    if (FLayout.CentreOnPaper) {
        FCentreX -= caps.PhysicalOffsetX;
        FCentreY -= caps.PhysicalOffsetY;
    }
}

bool TCalibrationSheet::IsDrawable() const
{
    return FCaps.HorzRes > 0 && FCaps.VertRes > 0 && FCaps.HorzSizeMm > 0 && FCaps.VertSizeMm > 0 &&
           FCaps.PhysicalWidth > 0 && FCaps.PhysicalHeight > 0;
}

void TCalibrationSheet::Draw(TSheetSurface& surface, const AnsiString& titleKey, const TFoldDiagrams& folds) const
{
    if (!IsDrawable())
        return;
    const double cx = FCentreX, cy = FCentreY, sx = FScaleX, sy = FScaleY;
    surface.FillRect(QRect(QPoint(T(cx - 60 * sx), T(cy - 60 * sy)), QPoint(T(cx + 60 * sx) - 1, T(cy + 60 * sy) - 1)),
                     qRgb(255, 255, 255));
    DrawTexts(surface, titleKey, folds);
    DrawRulers(surface);
    DrawLabels(surface);
    DrawOffsetCross(surface);
}

void TCalibrationSheet::DrawTexts(TSheetSurface& surface, const AnsiString& titleKey, const TFoldDiagrams& folds) const
{
    const double cx = FCentreX, cy = FCentreY, sx = FScaleX, sy = FScaleY;
    const int left = T(cx - 80 * sx);
    const int width = T(cx + 80 * sx) - left;
    const int upperBottom = T(cy + 80 * sy);
    const int lowerBottom = T(FCaps.VertRes - 15 * sy);
    auto block = [&](double top, int bottom, const QString& text) {
        const int t = T(top);
        return surface.TextWrapped(QRect(left, t, width, bottom - t), text);
    };

    double y = 15 * sy;
    surface.SetFont(SheetFont, 10, true, false);
    QString title = Tr(titleKey + AnsiString(": Printer Calibration"));
    y += block(y, upperBottom, title + "\n");
    surface.SetFont(SheetFont, 10, false, false);
    y += block(y, upperBottom,
               Text("New Calibration Text Line 1") + "\n" + Text("New Calibration Text Line 2") + "\n" +
                   Text("New Calibration Text Line 3") + "\n");

    // Diagram pixels, and the gaps beside and below them, are screen pixels
    // of ScreenPixelMm on paper, whatever the device's resolution.
    const double px = ScreenPixelMm * sx, py = ScreenPixelMm * sy;
    const QImage& first = folds.TopOverBottom;
    const QImage& second = folds.SideOverSide;
    const int top = T(y);
    surface.Image(QRect(left, top, T(first.width() * px), T(first.height() * py)), first);
    // The second diagram stands over the vertical ruler. When the texts
    // above bring it down to within a few millimetres of the ruler's top (on
    // a Letter page, or in a language with longer lines), it moves right of
    // the ruler and its labels instead, so that it never touches the ruler.
    int secondLeft = left + T((first.width() + DiagramGap) * px);
    const double secondBottom = y + second.height() * py;
    const double rulerTop = cy - 55 * sy;
    const bool overRuler = secondLeft < cx + BesideRuler * sx &&
                           secondLeft + second.width() * px > cx - (RulerClearance + DiagramRulerGap) * sx;
    if (overRuler && secondBottom > rulerTop - DiagramRulerGap * sy)
        secondLeft = T(cx + BesideRuler * sx);
    surface.Image(QRect(secondLeft, top, T(second.width() * px), T(second.height() * py)), second);
    // At that size the diagrams and the text below them reach down to the
    // rulers: the text starts below the taller diagram and keeps left of the
    // vertical ruler and its ticks, so that no line crosses a drawing.
    y += (std::max(first.height(), second.height()) + DiagramSpaceBelow) * py;
    const int belowTop = T(y);
    surface.TextWrapped(QRect(left, belowTop, T(cx - RulerClearance * sx) - left, upperBottom - belowTop),
                        Text("New Calibration Text Line 4") + "\n" + Text("New Calibration Text Line 5"));

    double y2 = cy + 80 * sy;
    y2 +=
        block(y2, lowerBottom, Text("New Calibration Text Line 6") + "\n" + Text("New Calibration Text Line 7") + "\n");
    surface.SetFont(SheetFont, 10, false, true);
    block(y2, lowerBottom, Text("New Calibration Text Line 8"));
    surface.SetFont(SheetFont, 10, false, false);
}

void TCalibrationSheet::DrawRulers(TSheetSurface& surface) const
{
    const double cx = FCentreX, cy = FCentreY, sx = FScaleX, sy = FScaleY;
    // Every position is counted from the centre, so none is lost to the
    // rounding of a running sum.
    surface.Line(T(cx), T(cy - 55 * sy), T(cx), T(cy + 55 * sy), Qt::SolidLine);
    for (const TTickSeries& s : TickSeries)
        for (int mm = s.First; mm <= s.Last; mm += s.Step) {
            const double y = cy + mm * sy;
            surface.Line(T(cx - s.HalfLength * sx), T(y), T(cx + s.HalfLength * sx), T(y), Qt::SolidLine);
        }
    surface.Line(T(cx - 55 * sx), T(cy), T(cx + 55 * sx), T(cy), Qt::SolidLine);
    for (const TTickSeries& s : TickSeries)
        for (int mm = s.First; mm <= s.Last; mm += s.Step) {
            const double x = cx + mm * sx;
            surface.Line(T(x), T(cy - s.HalfLength * sy), T(x), T(cy + s.HalfLength * sy), Qt::SolidLine);
        }
}

void TCalibrationSheet::DrawLabels(TSheetSurface& surface) const
{
    const double cx = FCentreX, cy = FCentreY, sx = FScaleX, sy = FScaleY;
    surface.SetFont(SheetFont, 8, true, false);
    // The vertical ruler reads upwards: 40 at the top.
    for (int mm = -40; mm <= 40; mm += 10) {
        if (mm == 0)
            continue;
        const QString text = QString::number(-mm);
        const double y = cy + mm * sy;
        surface.TextTop(T(cx + 5 * sx), T(y - surface.TextHeight(text) / 2), text);
    }
    for (int mm = -40; mm <= 40; mm += 10) {
        if (mm == 0)
            continue;
        const QString text = QString::number(FLayout.HorizontalSign * mm);
        const double x = cx + mm * sx;
        surface.TextBaseline(T(x - surface.TextWidth(text) / 2), T(cy - 5 * sy), text);
    }
    surface.SetFont(SheetFont, 10, false, false);
}

void TCalibrationSheet::DrawOffsetCross(TSheetSurface& surface) const
{
    const double cx = FCentreX, cy = FCentreY, sx = FScaleX, sy = FScaleY;
    const double h = FLayout.HorizontalSign * FOffsetH, v = FOffsetV;
    const int x = T(cx + h * sx);
    surface.Line(x, T(cy + (-v - 55) * sy), x, T(cy + (55 - v) * sy), Qt::DashDotLine);
    const int y = T(cy - v * sy);
    surface.Line(T(cx + (h - 55) * sx), y, T(cx + (h + 55) * sx), y, Qt::DashDotLine);
}
