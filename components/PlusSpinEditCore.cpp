/*
 * Keeps a spin edit's value, range, step and decimals, and turns them into a display text and a
 * current-digit position that key presses, clicks and painting work from. Each setter that changes
 * what is shown calls SetCaption, which rebuilds the text from the value, and then
 * UpdateFocusInfo, which finds the current digit, pads the text with placeholders when that digit
 * lies left of the number, and recomputes the caret cell. Pixel geometry waits for SetMetrics to
 * supply a measuring function. TypedDigitValue, RightZeroValue and PickExponent read this shared
 * text back to produce new values and exponents.
 */
#include "components/PlusSpinEditCore.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
// ln 10, so that log(a) / kLn10 is log10(a) and exp(k * kLn10) is 10^k.
constexpr double kLn10 = 2.302585092994;

// The nearest integer, halves to even, saturated to the int range.
int RoundHalfEven(double x)
{
    if (std::isnan(x))
        return 0;
    // nearbyint rounds under the current floating-point mode, which is to-nearest-even by default,
    // so 2.5 gives 2 and 3.5 gives 4.
    x = std::nearbyint(x);
    if (x >= 2147483647.0)
        return 2147483647;
    if (x <= -2147483648.0)
        return -2147483647 - 1;
    return int(x);
}
}

// A separator of 0 means none was given, and '.' is used. The text and caret are built at once, so
// they are valid before any setter runs.
TPlusSpinEditCore::TPlusSpinEditCore(char decimalSeparator) : FDecimalSeparator(decimalSeparator)
{
    if (FDecimalSeparator == 0)
        FDecimalSeparator = '.';
    SetCaption();
    UpdateFocusInfo();
}

char TPlusSpinEditCore::LocaleDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    // Only one printable ASCII character that is not a digit (codes 33 to 127) is accepted,
    // because the text and ParseNumber work on single chars.
    if (point.size() == 1 && point[0].unicode() > 32 && point[0].unicode() < 128 && !point[0].isDigit())
        return char(point[0].unicode());
    return '.';
}

int TPlusSpinEditCore::BoundMagnitude(double x)
{
    const double a = std::fabs(x);
    int k = 0;
    if (std::isinf(a))
        k = 308;
    else if (a > 1) {
        // Rounding followed by a step down gives floor(log10 a) without the error of a direct
        // floor. For a = 999.9, log10 is 2.99996, which rounds to 3, and 10^3 > a, so k becomes 2.
        k = RoundHalfEven(std::log(a) / kLn10);
        if (std::exp(k * kLn10) > a)
            --k;
    } else if (std::exp(0.0) > a)
        k = -1;
    // Magnitudes of 1 or less, including 0, end here as 1.
    k = std::max(k, 1);
    if (x < 0)
        ++k;
    return k;
}

std::string TPlusSpinEditCore::FormatFixed(double value, int decimals, int precision)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    decimals = std::max(decimals, 0);
    precision = std::clamp(precision, 1, 17);

    // digits d1 d2 d3 ... stand for 0.d1d2d3... x 10^intDigits.
    std::string digits = "0";
    int intDigits = 1;
    const double a = std::fabs(value);
    if (a != 0) {
        char buf[64];
        // With precision - 1 digits after the point, this writes exactly `precision` significant
        // digits, such as "9.96000000000000e-01" for 0.996 at 15.
        auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision - 1);
        std::string s(buf, res.ptr);
        const auto epos = s.find('e');
        digits.clear();
        for (size_t i = 0; i < epos; ++i)
            if (s[i] != '.')
                digits += s[i];
        // The exponent becomes the count of digits before the decimal point: -1 for 0.996 gives 0,
        // and 2 for 123 gives 3.
        intDigits = std::atoi(s.c_str() + epos + 1) + 1;
    }

    // Round the decimal string half away from zero to `decimals` decimals.
    const int keep = intDigits + decimals;
    // The first kept digit lies left of the last digit the string holds, so the value is below
    // half a unit of the last decimal and becomes 0. For example, 0.0004 with 2 decimals has
    // intDigits -3 and keep -1.
    if (keep < 0) {
        digits.assign(1, '0');
        intDigits = 1;
    } else if (keep < int(digits.size())) {
        // Only the first dropped digit decides the rounding, so 0.125 at 2 decimals rounds up to
        // 0.13.
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[size_t(i)] == '9')
                digits[size_t(i--)] = '0';
            if (i >= 0)
                ++digits[size_t(i)];
            else {
                // A carry past the first digit adds a digit in front. For -0.996 at 2 decimals,
                // "99" becomes "00", then "100" with intDigits 1, and the result is "-1.00".
                digits.insert(digits.begin(), '1');
                ++intDigits;
            }
        }
    }

    // Positions outside the digit string read as '0'. This supplies the leading zeros of 0.0x and
    // the trailing zeros of the integer part and the decimals.
    auto digitAt = [&](int index) { return index >= 0 && index < int(digits.size()) ? digits[size_t(index)] : '0'; };
    std::string out;
    if (intDigits <= 0)
        out = "0";
    else
        for (int i = 0; i < intDigits; ++i)
            out += digitAt(i);
    if (decimals > 0) {
        out += '.';
        for (int j = 0; j < decimals; ++j)
            out += digitAt(intDigits + j);
    }
    // A value that rounds to zero shows no sign.
    if (value < 0 && out.find_first_of("123456789") != std::string::npos)
        out.insert(out.begin(), '-');
    return out;
}

std::optional<double> TPlusSpinEditCore::ParseNumber(const std::string& text, char decimalSeparator)
{
    std::string s = text;
    // A '.' is refused when another separator is in use, so "1.5" fails under ',' while "1,5"
    // reads as 1.5.
    if (decimalSeparator != '.') {
        if (s.find('.') != std::string::npos)
            return std::nullopt;
        std::replace(s.begin(), s.end(), decimalSeparator, '.');
    }
    if (s.empty())
        return std::nullopt;
    double v = 0;
    // The fixed format accepts no exponent. The whole string must be used, so text with trailing
    // characters, a leading '+' or spaces fails.
    auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool TPlusSpinEditCore::SetValue(double v)
{
    // NaN and the infinities are no number the control can show or step:
    // they are refused and the value stays.
    if (!std::isfinite(v))
        return false;
    // Clamping happens before the comparison, so a value outside the range that clamps to the
    // current value reports no change.
    if (RangeActive()) {
        if (v < FMinValue)
            v = FMinValue;
        else if (v > FMaxValue)
            v = FMaxValue;
    }
    if (v == FValue)
        return false;
    FValue = v;
    SetCaption();
    UpdateFocusInfo();
    return true;
}

bool TPlusSpinEditCore::SetMinValue(double x)
{
    if (std::isnan(x) || x == FMinValue)
        return false;
    FMinValue = x;
    return true;
}

bool TPlusSpinEditCore::SetMaxValue(double x)
{
    if (std::isnan(x) || x == FMaxValue)
        return false;
    FMaxValue = x;
    return true;
}

void TPlusSpinEditCore::SetDecimals(int n)
{
    // The text and the caret position are rebuilt, but FIncExponent is left alone, so the same
    // digit stays current.
    FDecimals = std::clamp(n, 0, 18);
    SetCaption();
    UpdateFocusInfo();
}

bool TPlusSpinEditCore::SetIncExponent(int e)
{
    // The increment is never finer than the last shown decimal.
    e = std::max(e, -FDecimals);
    if (RangeActive()) {
        // With an active range, an exponent above the larger bound magnitude becomes that
        // magnitude plus 1.
        const int c = std::max(BoundMagnitude(std::fabs(FMinValue)), BoundMagnitude(std::fabs(FMaxValue)));
        if (e > c)
            e = c + 1;
    }
    double r = 1.0;
    // 10^e is built by repeated multiplication. The 1e-7 relative test below absorbs the rounding
    // this collects.
    for (int i = 0; i < e; ++i)
        r *= 10;
    for (int i = 0; i < -e; ++i)
        r *= 0.1;
    // A zero increment gives inf or NaN here: every r counts as a change.
    if (std::fabs(r - FIncrement) / FIncrement <= 1e-7)
        return false;
    FIncrement = r;
    FIncExponent = e;
    UpdateFocusInfo();
    return true;
}

bool TPlusSpinEditCore::SetIncrement(double x)
{
    x = std::fabs(x);
    if (!std::isfinite(x))
        return false;
    if (std::fabs(x - FIncrement) / FIncrement < 1e-7)
        return false;
    int e;
    // For a tiny step, the exponent is set one below the last decimal, which puts the caret past
    // the end of the text, so no digit is current.
    if (x <= 1e-20)
        e = -FDecimals - 1;
    else {
        e = RoundHalfEven(std::log(x) / kLn10);
        // The 1.0001 margin keeps a step a hair below a power of ten on that power. For 0.05, the
        // rounding gives -1, and since 0.1 > 0.05, e becomes -2, the hundredths digit.
        if (1.0001 * x < std::exp(e * kLn10))
            --e;
    }
    FIncExponent = e;
    UpdateFocusInfo();
    FIncrement = x;
    return true;
}

bool TPlusSpinEditCore::SetThousandSeparator(char c)
{
    if (c == FThousandSeparator)
        return false;
    FThousandSeparator = c;
    FSeparator = c;
    // A separator that could be read as part of the number is shown as a space, while
    // FThousandSeparator keeps the character that was asked for.
    if (c == '+' || c == '-' || (c >= '0' && c <= '9') || c == FDecimalSeparator)
        FSeparator = ' ';
    SetCaption();
    UpdateFocusInfo();
    return true;
}

void TPlusSpinEditCore::SetCaption()
{
    std::string s = FormatFixed(FValue, FDecimals, 15);
    if (!std::isfinite(FValue)) {
        FText = s;
        return;
    }
    std::string intPart = s, fracPart;
    if (FDecimals > 0) {
        const auto dp = s.find('.');
        intPart = s.substr(0, dp);
        fracPart = s.substr(dp + 1);
    }
    if (FSeparator != 0) {
        std::string grouped;
        // Decimals are grouped from the decimal point onward, so "8910" becomes "891 0". The
        // integer digits below are grouped from the right, so "1234567" becomes "1 234 567", and
        // the sign stays outside the groups.
        for (size_t i = 0; i < fracPart.size(); ++i) {
            if (i > 0 && i % 3 == 0)
                grouped += FSeparator;
            grouped += fracPart[i];
        }
        fracPart = grouped;

        const bool negative = !intPart.empty() && intPart[0] == '-';
        const std::string digits = negative ? intPart.substr(1) : intPart;
        grouped.clear();
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0)
                grouped += FSeparator;
            grouped += digits[i];
        }
        intPart = (negative ? "-" : "") + grouped;
    }
    FText = FDecimals > 0 ? intPart + FDecimalSeparator + fracPart : intPart;
}

void TPlusSpinEditCore::UpdateFocusInfo()
{
    const int e = FIncExponent;
    // The position is counted from the right. For "12.34" with 2 decimals and e = 0, 5 - 0 - 2 =
    // 3, and the decimal point takes it to 2, the units digit. With e = -1, it gives 4, the '3'.
    int p = int(FText.size()) - e - FDecimals;
    if (e >= 0 && FDecimals > 0)
        --p;
    if (FSeparator != 0) {
        // The group separators that lie between the current digit and the text's right end are
        // skipped as well.
        p -= (FDecimals - 1) / 3;
        if (e < 0)
            p += (-1 - e) / 3;
        else
            p -= e / 3;
    }
    // The current digit lies left of the number. For "5.00" with e = 2, p is -1, so two
    // placeholders go in front and the caret lands on the hundreds position.
    if (p < 1) {
        // Each character goes to the front, so the one for k = 0 ends up
        // leftmost; separators keep the new positions grouped.
        for (int k = p; k <= 0; ++k) {
            const bool sep = FSeparator != 0 && ((e / 3) + k + e + 1) % 4 == 0;
            FText.insert(FText.begin(), sep ? FSeparator : Placeholder);
        }
        p = 1;
    }
    // Placeholders and separators left of the caret that an earlier, larger exponent had added are
    // dropped again. The text is only rebuilt by SetCaption, so these can remain after
    // SetIncExponent.
    while (p > 1 && !FText.empty() && (FText[0] == Placeholder || (FSeparator != 0 && FText[0] == FSeparator))) {
        FText.erase(FText.begin());
        --p;
    }
    FCaretPos = p;
    UpdateCaretRect();
}

int TPlusSpinEditCore::Measure(const std::string& s) const
{
    if (!FMeasure)
        return 0;
    std::string t = s;
    // A placeholder stands for a digit not yet typed, so it is measured as wide as a '0'.
    std::replace(t.begin(), t.end(), Placeholder, '0');
    return FMeasure(t);
}

void TPlusSpinEditCore::SetMetrics(TMeasure measure, int textRight, int textTop, int digitHeight)
{
    FMeasure = std::move(measure);
    FTextRight = textRight;
    FTextTop = textTop;
    FDigitHeight = digitHeight;
    UpdateCaretRect();
}

void TPlusSpinEditCore::UpdateCaretRect()
{
    if (!FMeasure)
        return;
    // The text is right-aligned, so its left edge follows from its width.
    FTextLeft = FTextRight - Measure(FText);
    // A current digit beyond the text gets the cell a '0' would have there.
    std::string extended = FText;
    const int p = std::max(FCaretPos, 1);
    if (p > int(extended.size()))
        extended.append(size_t(p) - extended.size(), '0');
    // The caret cell ends at the right edge of the first p characters. It is as wide as the p-th
    // character alone.
    const int right = FTextLeft + Measure(extended.substr(0, size_t(p))) - 1;
    const int left = right - Measure(extended.substr(size_t(p) - 1, 1)) + 1;
    FCaretRect = QRect(QPoint(left, FTextTop), QPoint(right, FTextTop + FDigitHeight - 1));
}

int TPlusSpinEditCore::PickExponent(int x) const
{
    struct TCell {
        int start;
    };
    std::vector<TCell> cells;
    int separatorStart = -1;
    for (size_t i = 0; i < FText.size(); ++i) {
        const char c = FText[i];
        // Each character's left edge is measured from the text start.
        const int left = FTextLeft + Measure(FText.substr(0, i));
        if (FDecimals > 0 && c == FDecimalSeparator) {
            separatorStart = -1;
            continue;
        }
        if (FSeparator != 0 && c == FSeparator) {
            // A separator's width is given to the digit that follows it, so a click on the
            // separator picks that digit.
            separatorStart = left;
            continue;
        }
        cells.push_back({separatorStart >= 0 ? separatorStart : left});
        separatorStart = -1;
    }
    const int count = int(cells.size());
    // Exponents run from -FDecimals for the rightmost digit cell upward, one for each cell to the
    // left.
    const int leftmost = -FDecimals + count - 1;
    if (x < FTextLeft || count == 0)
        return leftmost + 1;
    for (int j = count - 1; j >= 0; --j)
        if (cells[size_t(j)].start <= x)
            return -FDecimals + (count - 1 - j);
    return leftmost;
}

std::optional<double> TPlusSpinEditCore::TypedDigitValue(char digit) const
{
    if (CaretBeyondText())
        return std::nullopt;
    std::string s = FText;
    const size_t at = size_t(FCaretPos - 1);
    s[at] = digit;
    // Placeholders right of the typed digit become zeros. With caret 1 on
    // placeholder-placeholder-"5.00", typing '3' gives "305.00", which is 305.
    for (size_t i = at + 1; i < s.size(); ++i)
        if (s[i] == Placeholder)
            s[i] = '0';
    if (FSeparator != 0)
        s.erase(std::remove(s.begin(), s.end(), FSeparator), s.end());
    return ParseNumber(s, FDecimalSeparator);
}

std::optional<double> TPlusSpinEditCore::RightZeroValue() const
{
    std::string s = FormatFixed(FValue, FDecimals, 12);
    if (!std::isfinite(FValue))
        return std::nullopt;
    const int e = FIncExponent;
    if (e < 0) {
        // A negative exponent zeroes the last FDecimals + e decimals. 1234.56 with e = -1 becomes
        // "1234.50".
        const int n = std::clamp(FDecimals + e, 0, int(s.size()));
        std::fill(s.end() - n, s.end(), '0');
    } else {
        // An exponent of zero or more drops the decimals and zeroes the last e integer digits, so
        // 1234.56 with e = 2 gives "1200".
        if (FDecimals > 0)
            s.erase(s.find('.'));
        const int n = std::min(e, int(s.size()));
        std::fill(s.end() - n, s.end(), '0');
    }
    return ParseNumber(s, '.');
}
