#include "platform/drawing/Colors.h"

namespace {
// The classic desktop colours, in system colour order. Grey text (17) is
// darker than the classic mid grey, so that disabled captions read at better
// than 3 : 1 on the button face.
constexpr TColor kSystem[25] = {
    RGB(200, 200, 200), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(128, 128, 128), RGB(90, 90, 90),    RGB(0, 0, 0),       RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225),
};
}

TColor ColorToRGB(TColor color)
{
    if (uint32_t(color) & 0x80000000u) {
        int index = color & 0xFF;
        return index < 25 ? kSystem[index] : clBlack;
    }
    if (color == clNone)
        return clBlack;
    return color & 0xFFFFFF;
}

QColor ColorToQColor(TColor color)
{
    TColor c = ColorToRGB(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor QColorToColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}
