#include "model/TextMeasurer.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/DeviceContext.h"

TTextExtent TCanvasFontMeasurer::TextExtent(const AnsiString& text)
{
    const TSize size = FCanvas.TextExtent(text);
    return TTextExtent{size.cx, size.cy};
}

bool TCanvasFontMeasurer::FontKey(TLogFont& key)
{
    // Measuring selects the canvas's font when it is not in force yet; the
    // key is the font the device context then measures with.
    FCanvas.TextExtent(AnsiString());
    const HFONT font = FCanvas.Handle()->GetFont();
    key = font ? *font : TLogFont{};
    return true;
}

TTextExtent TDCMeasurer::TextExtent(const AnsiString& text)
{
    TSize size;
    FDC.GetTextExtentPoint32(text, &size);
    return TTextExtent{size.cx, size.cy};
}

bool TDCMeasurer::FontKey(TLogFont& key)
{
    const HFONT font = FDC.GetFont();
    key = font ? *font : TLogFont{};
    return true;
}

int TDCMeasurer::Leading()
{
    TTextMetric tm;
    FDC.GetTextMetrics(&tm);
    return tm.tmInternalLeading + tm.tmExternalLeading;
}
