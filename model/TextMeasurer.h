#pragma once
// What text layout needs to know about a font: the extent of a string and
// the font's leading, in device units. The text object measures through the
// canvas with the font it selected; tests feed the layout a fixed measurer.
#include "platform/text/AnsiString.h"
#include "platform/drawing/Font.h"

class TCanvas;
class TDeviceContext;

struct TTextExtent {
    int cx = 0;  // advance width of the string
    int cy = 0;  // cell height (ascent + descent)
};

class TTextMeasurer {
public:
    virtual ~TTextMeasurer() = default;
    // Extent of the string with the current font, without kerning.
    virtual TTextExtent TextExtent(const AnsiString& text) = 0;
    // Internal plus external leading of the current font.
    virtual int Leading() = 0;
    // The font the extents depend on alone, when the measurer can name it:
    // what lets a text keep its lines' extents between drawings.
    virtual bool FontKey(TLogFont& /*key*/) { return false; }
};

// Measures with a canvas's own font object (no leading).
class TCanvasFontMeasurer : public TTextMeasurer {
public:
    explicit TCanvasFontMeasurer(TCanvas& canvas) : FCanvas(canvas) {}
    TTextExtent TextExtent(const AnsiString& text) override;
    int Leading() override { return 0; }
    bool FontKey(TLogFont& key) override;

private:
    TCanvas& FCanvas;
};

// Measures with the font selected in a device context, as a text does when
// it draws.
class TDCMeasurer : public TTextMeasurer {
public:
    explicit TDCMeasurer(TDeviceContext& dc) : FDC(dc) {}
    TTextExtent TextExtent(const AnsiString& text) override;
    bool FontKey(TLogFont& key) override;
    int Leading() override;

private:
    TDeviceContext& FDC;
};
