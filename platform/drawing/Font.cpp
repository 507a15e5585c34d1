/*
 * Turns logical font requests into shared, immutable handles and into Qt fonts, and converts a
 * canvas font between points and a pixel height. CreateFont fills a TLogFont and passes it to
 * CreateFontIndirect. LogFontToQFont builds the base Qt font and sizes it by LogFontEmHeight,
 * which measures a probe font when the request gives a cell height. MulDiv does the rounded
 * scaling that TFont's Size and SetSize rely on.
 */
#include "platform/drawing/Font.h"
#include <QFontMetricsF>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
// Largest em height, in logical units, that a font may resolve to.
constexpr int kMaxEmHeight = 65536;
// Em height used for a request of height 0.
constexpr int kDefaultEmHeight = 12;
}

HFONT CreateFontIndirect(const TLogFont& font)
{
    return std::make_shared<const TLogFont>(font);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, bool italic, bool underline,
                 bool strikeOut, uint8_t charSet, uint8_t outPrecision, uint8_t clipPrecision, uint8_t quality,
                 uint8_t pitchAndFamily, const AnsiString& faceName)
{
    TLogFont f;
    f.Height = height;
    f.Width = width;
    f.Escapement = escapement;
    f.Orientation = orientation;
    f.Weight = weight;
    f.Italic = italic;
    f.Underline = underline;
    f.StrikeOut = strikeOut;
    f.CharSet = charSet;
    f.OutPrecision = outPrecision;
    f.ClipPrecision = clipPrecision;
    f.Quality = quality;
    f.PitchAndFamily = pitchAndFamily;
    f.FaceName = faceName;
    return CreateFontIndirect(f);
}

static QFont BaseQFont(const TLogFont& font)
{
    QFont f(AnsiToQString(font.FaceName));
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    // A weight of 0 or below means normal, and anything above 1000 is clamped; for example, weight
    // 0 gives 400.
    int weight = font.Weight <= 0 ? FW_NORMAL : std::min(font.Weight, 1000);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    // Only the low two bits hold the pitch, so family bits are ignored; for example, 0x31 & 3 is
    // 1, which means fixed.
    if ((font.PitchAndFamily & 3) == FIXED_PITCH) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    return f;
}

int LogFontEmHeight(const TLogFont& font)
{
    if (font.Height == 0)
        return kDefaultEmHeight;
    if (font.Height < 0)
        return font.Height == INT_MIN ? kMaxEmHeight : std::clamp(-font.Height, 1, kMaxEmHeight);
    // A cell height: find the em whose ascent plus descent gives it.
    QFont probe = BaseQFont(font);
    // At 1000 pixels, ascent plus descent is the cell per 1000 em. For example, a cell of 1150 and
    // a Height of 23 give an em of 20. A zero cell falls back to Height as the em.
    probe.setPixelSize(1000);
    QFontMetricsF fm(probe);
    double cell = fm.ascent() + fm.descent();
    double em = cell > 0 ? font.Height * 1000.0 / cell : font.Height;
    return std::clamp(int(std::lround(em)), 1, kMaxEmHeight);
}

QFont LogFontToQFont(const TLogFont& font)
{
    QFont f = BaseQFont(font);
    f.setPixelSize(LogFontEmHeight(font));
    return f;
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is taken in 64 bits, so no int product overflows.
    long long p = (long long)a * b;
    // Adding half of |c| before dividing rounds half away from zero; for example, MulDiv(3, 1, 2)
    // is (3 + 1) / 2, which is 2.
    long long q = std::llabs(p) + std::llabs((long long)c) / 2;
    q /= std::llabs((long long)c);
    bool negative = (p < 0) != (c < 0);
    long long r = negative ? -q : q;
    if (r > INT_MAX || r < INT_MIN)
        return -1;
    return int(r);
}

int TFont::Size() const
{
    // For example, Height -11 at 96 ppi gives MulDiv(-11, 72, 96) = -8, so Size is 8.
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(int points)
{
    // For example, 8 points at 96 ppi gives (768 + 36) / 72 = 11, so Height is -11 and Size reads
    // back 8.
    FHeight = -MulDiv(points, FPixelsPerInch, 72);
}

TLogFont TFont::LogFont() const
{
    TLogFont f;
    f.Height = FHeight;
    f.Weight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    f.Italic = FStyle.Contains(fsItalic);
    f.Underline = FStyle.Contains(fsUnderline);
    f.StrikeOut = FStyle.Contains(fsStrikeOut);
    f.CharSet = FCharset;
    f.PitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    f.FaceName = FName;
    return f;
}
