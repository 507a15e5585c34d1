#pragma once
// Fonts: the logical font a device context draws with (TLogFont, selected
// through an HFONT) and the font object of a canvas (TFont), which keeps a
// size in points and its height in pixels of a resolution.
#include "platform/text/AnsiString.h"
#include "platform/drawing/Colors.h"
#include <QFont>
#include <cstdint>
#include <memory>

// Weights, character sets and pitch values of a logical font.
constexpr int FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700;
constexpr uint8_t ANSI_CHARSET = 0, DEFAULT_CHARSET = 1;
constexpr uint8_t OUT_DEFAULT_PRECIS = 0, OUT_TT_ONLY_PRECIS = 7;
constexpr uint8_t CLIP_DEFAULT_PRECIS = 0;
constexpr uint8_t DEFAULT_QUALITY = 0, PROOF_QUALITY = 2;
constexpr uint8_t DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;

// A font request. Height < 0 asks for a character (em) height of -Height
// logical units, Height > 0 for a cell height (em plus internal leading),
// 0 for a default size. Escapement is the angle of the baseline in tenths
// of a degree, counter-clockwise.
struct TLogFont {
    int Height = 0;
    int Width = 0;
    int Escapement = 0;
    int Orientation = 0;
    int Weight = FW_NORMAL;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    uint8_t CharSet = DEFAULT_CHARSET;
    uint8_t OutPrecision = OUT_DEFAULT_PRECIS;
    uint8_t ClipPrecision = CLIP_DEFAULT_PRECIS;
    uint8_t Quality = DEFAULT_QUALITY;
    uint8_t PitchAndFamily = DEFAULT_PITCH;
    AnsiString FaceName;
    bool operator==(const TLogFont&) const = default;
};

// A font handle: shared, immutable. Selecting it into a device context
// keeps it alive; "deleting" it is letting the handle go.
using HFONT = std::shared_ptr<const TLogFont>;

HFONT CreateFontIndirect(const TLogFont& font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, bool italic, bool underline,
                 bool strikeOut, uint8_t charSet, uint8_t outPrecision, uint8_t clipPrecision, uint8_t quality,
                 uint8_t pitchAndFamily, const AnsiString& faceName);

// The Qt font for a logical font, its em height in logical units (capped so
// a hostile height cannot ask for absurd glyphs) and no kerning or hinting,
// so extents do not depend on the screen.
QFont LogFontToQFont(const TLogFont& font);
// The em height in logical units that a logical font resolves to.
int LogFontEmHeight(const TLogFont& font);

// a * b / c rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

enum TFontStyle : uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };

// The set of font styles, one bit per style (bold bit 0 ... strike-out bit 3).
class TFontStyles {
public:
    TFontStyles() = default;
    static TFontStyles FromBits(uint8_t bits)
    {
        TFontStyles s;
        s.FBits = bits & 0x0F;
        return s;
    }
    bool Contains(TFontStyle s) const { return (FBits >> s) & 1; }
    void Include(TFontStyle s) { FBits |= uint8_t(1u << s); }
    void Exclude(TFontStyle s) { FBits &= uint8_t(~(1u << s)); }
    uint8_t Bits() const { return FBits; }
    bool operator==(const TFontStyles&) const = default;

private:
    uint8_t FBits = 0;
};

enum TFontPitch : uint8_t { fpDefault = 0, fpVariable = 1, fpFixed = 2 };

// The font of a canvas. Size is in points; Height is in pixels at
// PixelsPerInch (negative: character height without internal leading).
// Setting Size sets Height = -MulDiv(size, ppi, 72); Size reads back as
// -MulDiv(Height, 72, ppi).
class TFont {
public:
    TFont() = default;

    const AnsiString& Name() const { return FName; }
    void SetName(const AnsiString& name) { FName = name; }
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }
    int Size() const;
    void SetSize(int points);
    int Height() const { return FHeight; }
    void SetHeight(int height) { FHeight = height; }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style) { FStyle = style; }
    uint8_t Charset() const { return FCharset; }
    void SetCharset(uint8_t charset) { FCharset = charset; }
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch) { FPitch = pitch; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int ppi) { FPixelsPerInch = ppi; }

    void Assign(const TFont& other) { *this = other; }
    // The logical font this font object selects into a device context.
    TLogFont LogFont() const;
    HFONT Handle() const { return CreateFontIndirect(LogFont()); }

    bool operator==(const TFont&) const = default;

private:
    AnsiString FName = "MS Sans Serif";
    TColor FColor = clWindowText;
    int FHeight = -11;
    TFontStyles FStyle;
    uint8_t FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    int FPixelsPerInch = 96;
};
