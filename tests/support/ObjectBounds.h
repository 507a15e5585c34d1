#pragma once
// Places a graphic object by its four edges (mm).
#include "model/GraphicObject.h"

inline void SetBounds(TGraphicObject& o, double left, double top, double right, double bottom)
{
    o.SetLeft(left);
    o.SetTop(top);
    o.SetRight(right);
    o.SetBottom(bottom);
}

inline void SetBounds(TGraphicObject& o, const TMmRect& r)
{
    SetBounds(o, r.Left, r.Top, r.Right, r.Bottom);
}
