#include "model/TextMeasurer.h"
#include "platform/Canvas.h"
#include "platform/DeviceContext.h"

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
