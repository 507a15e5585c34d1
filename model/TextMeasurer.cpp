#include "model/TextMeasurer.h"
#include "platform/Canvas.h"

TTextExtent TCanvasFontMeasurer::TextExtent(const AnsiString& text)
{
    const TSize size = FCanvas.TextExtent(text);
    return TTextExtent{size.cx, size.cy};
}
