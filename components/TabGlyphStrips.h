#pragma once
// The glyph strips of the main window's two page controls: equal 16 x 16
// images side by side on a key colour that is shown transparent.
#include "platform/drawing/Colors.h"

#include <QImage>

// Seven glyphs (112 x 16) on clAqua, one per page of the main page
// control: designer, spacer (blank), audio, backup, game, freestyle and
// other designs.
QImage MainPageTabGlyphs();
constexpr TColor MainPageTabGlyphsKey = clAqua;

// Three glyphs (48 x 16) on RGB(160, 255, 255): background, clipart, text.
QImage PropertiesPageTabGlyphs();
constexpr TColor PropertiesPageTabGlyphsKey = RGB(160, 255, 255);
