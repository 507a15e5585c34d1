/*
 * Tests the core of a spin edit: the text it shows for a value, the current digit that the caret
 * stands on and the increment tied to it, typed digits, range clamping and where the caret cell
 * lies on screen. The current digit is held as a power of ten, so exponent 0 is the units digit
 * and -1 the tenths. When the exponent lies left of the number, placeholder characters fill the
 * missing positions. FormatFixed, ParseNumber and BoundMagnitude are static helpers, while
 * everything else acts on one core whose settings affect each other.
 */
#include "components/PlusSpinEditCore.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {
// Fills digit positions left of the number, so that the current digit can lie beyond the value's
// own digits.
constexpr char P = TPlusSpinEditCore::Placeholder;

std::string Ph(int n)
{
    return std::string(size_t(n), P);
}

// Decimals and separator are set before the value. A separator of 0 means no grouping.
TPlusSpinEditCore MakeCore(double value, int decimals, char sep = 0, char decimalSep = '.')
{
    TPlusSpinEditCore core(decimalSep);
    core.SetDecimals(decimals);
    core.SetThousandSeparator(sep);
    core.SetValue(value);
    return core;
}
}

// Each value is first cut to `precision` significant digits and then rounded half away from zero.
// For example, 123.456789012345 at 12 digits is 123.456789012, which is padded to ten decimals as
// 123.4567890120.
TEST(PlusSpinEditCore, FormatFixedRoundsTheDecimalStringHalfAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        int precision;
        const char* text;
    } cases[] = {
        {0.25, 1, 15, "0.3"},  // printf would give 0.2
        {0.15, 1, 15, "0.2"},  // 0.1499999... is 0.150000000000000 at 15 digits
        {-0.25, 1, 15, "-0.3"},
        {123.45, 1, 15, "123.5"},
        {9.96, 1, 15, "10.0"},
        {0.05, 1, 15, "0.1"},
        {-0.04, 1, 15, "0.0"},  // rounds to zero: no sign
        {0.001, 1, 15, "0.0"},
        {2.5, 0, 15, "3"},
        {0, 2, 15, "0.00"},
        {1234.5678, 4, 15, "1234.5678"},
        {1e20, 2, 15, "100000000000000000000.00"},
        {0.1 + 0.1 + 0.1, 18, 15, "0.300000000000000000"},
        {123.456789012345, 10, 12, "123.4567890120"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPlusSpinEditCore::FormatFixed(c.value, c.decimals, c.precision), c.text)
            << c.value << " / " << c.decimals;
    // Non-finite values come out as upper-case text.
    EXPECT_EQ(TPlusSpinEditCore::FormatFixed(std::numeric_limits<double>::quiet_NaN(), 1, 15), "NAN");
    EXPECT_EQ(TPlusSpinEditCore::FormatFixed(-std::numeric_limits<double>::infinity(), 1, 15), "-INF");
}

// The result is optional and stays empty on failure. A sign is accepted only in front, and leading
// zeros are accepted.
TEST(PlusSpinEditCore, ParseNumberUsesTheGivenSeparatorOnly)
{
    EXPECT_EQ(TPlusSpinEditCore::ParseNumber("-123.5", '.'), -123.5);
    EXPECT_EQ(TPlusSpinEditCore::ParseNumber("1,5", ','), 1.5);
    EXPECT_EQ(TPlusSpinEditCore::ParseNumber("0005", '.'), 5.0);
    EXPECT_FALSE(TPlusSpinEditCore::ParseNumber("1.5", ','));
    EXPECT_FALSE(TPlusSpinEditCore::ParseNumber("5-123.5", '.'));
    EXPECT_FALSE(TPlusSpinEditCore::ParseNumber("", '.'));
    EXPECT_FALSE(TPlusSpinEditCore::ParseNumber("INF", '.'));
}

// Gives the highest digit exponent, with a minus sign counting as one more position. So -100 gives
// 3 where 100 gives 2, and -5 gives 2. Every case here gives at least 1, including 0 and 0.5.
TEST(PlusSpinEditCore, BoundMagnitude)
{
    struct Case {
        double x;
        int k;
    } cases[] = {{100, 2}, {-100, 3}, {0, 1}, {0.5, 1}, {999, 2}, {1000, 3}, {1e6, 6}, {-5, 2}, {10, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(TPlusSpinEditCore::BoundMagnitude(c.x), c.k) << c.x;
}

// Grouping also runs through the decimals in threes from the point, so 1234.5678 shows as
// 1,234.567,8.
TEST(PlusSpinEditCore, DisplayTextGroupsAndUsesTheLocaleSeparator)
{
    struct Case {
        double value;
        int decimals;
        char sep;
        char decimalSep;
        const char* text;
    } cases[] = {
        {1234.5678, 4, ',', '.', "1,234.567,8"},
        {-123.5, 4, ',', '.', "-123.500,0"},
        {1234567, 0, ',', '.', "1,234,567"},
        {-999, 2, ',', '.', "-999.00"},
        {-1000, 0, ',', '.', "-1,000"},
        {1234.5, 1, 0, ',', "1234,5"},
        {1234.5, 1, '-', '.', "1 234.5"},  // '-' groups with blanks
        {1234.5, 1, ',', ',', "1 234,5"},  // so does the decimal separator
        {0.25, 1, 0, '.', "0.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeCore(c.value, c.decimals, c.sep, c.decimalSep).Text(), c.text) << c.value;
}

TEST(PlusSpinEditCore, DecimalsAreLimitedToZeroToEighteen)
{
    TPlusSpinEditCore core('.');
    core.SetDecimals(-1);
    EXPECT_EQ(core.Decimals(), 0);
    core.SetDecimals(25);
    EXPECT_EQ(core.Decimals(), 18);
}

// CaretPos is one past the current digit's character. In "1,234.5" exponent 2 is the '2' at index
// 2, so the caret is 3. At exponent 6 the text gains three placeholders, with a separator where
// the grouping puts one.
TEST(PlusSpinEditCore, CurrentDigitPositionAndPlaceholders)
{
    struct Case {
        double value;
        int decimals;
        char sep;
        int exponent;
        std::string text;
        int caret;
    } cases[] = {
        {1234.5, 1, ',', 6, Ph(1) + "," + Ph(2) + "1,234.5", 1},
        {1234.5, 1, ',', 3, "1,234.5", 1},
        {1234.5, 1, ',', 2, "1,234.5", 3},
        {1234.5, 1, ',', 0, "1,234.5", 5},
        {1234.5, 1, ',', -1, "1,234.5", 7},
        {1234.5678, 4, ',', -4, "1,234.567,8", 11},
        {1234.5678, 4, ',', -3, "1,234.567,8", 9},
        {-123.5, 1, 0, 3, "-123.5", 1},  // the sign is a position
        {-123.5, 1, 0, 4, Ph(1) + "-123.5", 1},
        {5, 1, 0, 2, Ph(2) + "5.0", 1},
        {5, 0, 0, 1, Ph(1) + "5", 1},
    };
    for (const auto& c : cases) {
        auto core = MakeCore(c.value, c.decimals, c.sep);
        core.SetIncExponent(c.exponent);
        EXPECT_EQ(core.IncExponent(), c.exponent);
        EXPECT_EQ(core.Text(), c.text) << c.value << " e " << c.exponent;
        EXPECT_EQ(core.CaretPos(), c.caret) << c.value << " e " << c.exponent;
    }
}

// Each move rebuilds the placeholders for the new exponent only.
TEST(PlusSpinEditCore, MovingRightDropsPlaceholdersAgain)
{
    auto core = MakeCore(5, 1);
    core.SetIncExponent(3);
    EXPECT_EQ(core.Text(), Ph(3) + "5.0");
    core.SetIncExponent(1);
    EXPECT_EQ(core.Text(), Ph(1) + "5.0");
    EXPECT_EQ(core.CaretPos(), 1);
    core.SetIncExponent(0);
    EXPECT_EQ(core.Text(), "5.0");
    EXPECT_EQ(core.CaretPos(), 1);
}

// Increment keeps the magnitude, so -10 is stored as 10. With one decimal, 9.9999 gives exponent
// 1, while 0.01, 1e-30 and 0 all give -2.
TEST(PlusSpinEditCore, IncrementSetsTheDigitExponent)
{
    struct Case {
        double increment;
        int exponent;
    } cases[] = {{9.9999, 1}, {0.5, -1}, {2.5, 0}, {-10, 1}, {0.01, -2}, {1e-30, -2}, {0, -2}};
    for (const auto& c : cases) {
        auto core = MakeCore(12.3, 1);
        EXPECT_TRUE(core.SetIncrement(c.increment)) << c.increment;
        EXPECT_EQ(core.IncExponent(), c.exponent) << c.increment;
        EXPECT_EQ(core.Increment(), std::fabs(c.increment));
    }
    // Relative differences below 1e-7 are no change.
    auto core = MakeCore(12.3, 1);
    // The default increment is 1.0, and 1.00000001 differs from it by only 1e-8 relatively. NaN is
    // refused as well, and neither call changes the increment.
    EXPECT_FALSE(core.SetIncrement(1.00000001));
    EXPECT_FALSE(core.SetIncrement(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(core.Increment(), 1.0);
}

// With no current digit the caret lies past the text and typing yields nothing.
TEST(PlusSpinEditCore, ZeroIncrementLeavesNoCurrentDigit)
{
    auto core = MakeCore(12.3, 1);
    core.SetIncrement(0);
    EXPECT_TRUE(core.CaretBeyondText());
    EXPECT_FALSE(core.TypedDigitValue('5'));
    // Any digit move makes the increment a power of ten again.
    EXPECT_TRUE(core.SetIncExponent(-1));
    EXPECT_DOUBLE_EQ(core.Increment(), 0.1);
    EXPECT_FALSE(core.CaretBeyondText());
}

// Exponents are clamped between -decimals and the top the range allows, so 10 becomes 3 and -5
// becomes -1. SetIncExponent returns false when nothing changes.
TEST(PlusSpinEditCore, DigitLimitsFromDecimalsAndRange)
{
    TPlusSpinEditCore core('.');
    core.SetDecimals(1);
    core.SetMinValue(-100);
    core.SetMaxValue(100);
    core.SetIncExponent(10);
    EXPECT_EQ(core.IncExponent(), 3);  // bound magnitude 2, so thousands at most
    EXPECT_DOUBLE_EQ(core.Increment(), 1000);
    core.SetIncExponent(-5);
    EXPECT_EQ(core.IncExponent(), -1);
    EXPECT_FALSE(core.SetIncExponent(-1));  // 10^-1 is the increment already

    // A non-decimal increment is replaced by the first digit move.
    core.SetIncrement(2.5);
    EXPECT_EQ(core.IncExponent(), 0);
    EXPECT_TRUE(core.SetIncExponent(1));
    EXPECT_DOUBLE_EQ(core.Increment(), 10);
}

// With no range set, any value is taken as it is. SetValue reports whether the stored value
// changed, so 500 returns false because it clamps to the 100 already held.
TEST(PlusSpinEditCore, ValueIsClampedOnlyInAnActiveRange)
{
    TPlusSpinEditCore core('.');
    EXPECT_TRUE(core.SetValue(1e6));
    EXPECT_EQ(core.Value(), 1e6);
    core.SetMinValue(-100);
    core.SetMaxValue(100);
    EXPECT_TRUE(core.SetValue(150));
    EXPECT_EQ(core.Value(), 100);
    EXPECT_FALSE(core.SetValue(500));  // clamps to the same value
    EXPECT_TRUE(core.SetValue(-1000));
    EXPECT_EQ(core.Value(), -100);
}

// The result replaces one digit and is not clamped. In Ph(2)+"5.0" at exponent 2, typing '3' turns
// the placeholder between into 0 and gives 305. Typing over the sign drops it, so -123.5 becomes
// 5123.5.
TEST(PlusSpinEditCore, TypedDigits)
{
    struct Case {
        double value;
        int decimals;
        char sep;
        int exponent;
        char digit;
        std::optional<double> result;
    } cases[] = {
        {100, 1, 0, 2, '5', 500},  // the range clamps it later
        {5, 1, 0, 2, '3', 305},    // placeholders right of the digit become 0
        {12.3, 1, 0, -1, '7', 12.7},
        {12.3, 1, 0, 0, '9', 19.3},
        {1234.5, 1, ',', 3, '9', 9234.5},  // separators are dropped
        {1234.5, 1, ',', 5, '4', 401234.5},
        {-123.5, 1, 0, 4, '5', std::nullopt},  // left of the sign: no number
        {-123.5, 1, 0, 3, '5', 5123.5},        // over the sign
    };
    for (const auto& c : cases) {
        auto core = MakeCore(c.value, c.decimals, c.sep);
        core.SetIncExponent(c.exponent);
        EXPECT_EQ(core.TypedDigitValue(c.digit), c.result) << c.value << " e " << c.exponent;
    }
}

// The comma is both shown and read back as the decimal point.
TEST(PlusSpinEditCore, TypedDigitUsesTheLocaleSeparator)
{
    auto core = MakeCore(12.3, 1, 0, ',');
    core.SetIncExponent(-1);
    EXPECT_EQ(core.Text(), "12,3");
    EXPECT_EQ(core.TypedDigitValue('7'), 12.7);
}

// Digits right of the current one are zeroed, counting from the shown text. 123.45 shows as 123.5,
// so exponent -1 keeps 123.5. With four decimals, 1234.5678 at exponent -2 gives 1234.56 rather
// than 1234.57. Left of the sign, -123 becomes 0.
TEST(PlusSpinEditCore, RightZero)
{
    struct Case {
        double value;
        int decimals;
        int exponent;
        double result;
    } cases[] = {
        {123.45, 1, 1, 120},   {123.45, 1, 0, 123},         {123.45, 1, -1, 123.5},  // the value only looked rounded
        {123.4, 1, 0, 123},    {1234.5678, 4, -2, 1234.56},                          // zeroed, not rounded
        {-123.45, 2, 1, -120}, {-123.0, 0, 4, 0},
    };
    for (const auto& c : cases) {
        auto core = MakeCore(c.value, c.decimals);
        core.SetIncExponent(c.exponent);
        auto v = core.RightZeroValue();
        ASSERT_TRUE(v);
        EXPECT_DOUBLE_EQ(*v, c.result) << c.value << " e " << c.exponent;
    }
}

// SetMetrics takes a measuring function, the right edge, the top and the height. "1,234.5"
// measures 5·6+2·3 = 36, so the text starts at 100-36 = 64. The cell for '4' spans x 85 to 90 and
// y 2 to 2+13-1.
TEST(PlusSpinEditCore, CaretCellAndClickPicks)
{
    // Digits 6 pixels wide, separators 3.
    auto measure = [](const std::string& s) {
        int w = 0;
        for (char c : s)
            w += (c == '.' || c == ',') ? 3 : 6;
        return w;
    };
    auto core = MakeCore(1234.5, 1, ',');
    core.SetMetrics(measure, 100, 2, 13);
    EXPECT_EQ(core.TextLeft(), 64);
    EXPECT_EQ(core.CaretRect(), QRect(QPoint(85, 2), QPoint(90, 14)));  // the units digit '4'
    core.SetIncExponent(-1);
    EXPECT_EQ(core.CaretRect(), QRect(QPoint(94, 2), QPoint(99, 14)));

    // Character lefts: '1' 64, ',' 70, '2' 73, '3' 79, '4' 85, '.' 91, '5' 94.
    struct Case {
        int x;
        int exponent;
    } cases[] = {{63, 4}, {64, 3}, {69, 3}, {70, 2}, {72, 2}, {79, 1}, {90, 0}, {92, 0}, {94, -1}, {300, -1}};
    // Left of the text the pick is one position above the top digit, and right of it the pick is
    // the lowest digit. A comma picks the digit to its right, while the point at 91 to 93 picks
    // the units digit to its left.
    for (const auto& c : cases)
        EXPECT_EQ(core.PickExponent(c.x), c.exponent) << c.x;

    // With no current digit the cell lies right of the text.
    core.SetIncrement(0);
    // With no current digit the cell begins at the right edge, 100.
    EXPECT_EQ(core.CaretRect().left(), 100);
}

// Each case is run both without and with a range. Refused values leave both the value and the text
// as they were.
TEST(PlusSpinEditCore, NonFiniteValuesAreRefused)
{
    for (bool range : {false, true}) {
        TPlusSpinEditCore core = MakeCore(12.5, 1);
        if (range) {
            core.SetMinValue(-100);
            core.SetMaxValue(100);
        }
        for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()}) {
            EXPECT_FALSE(core.SetValue(v)) << v;
            EXPECT_EQ(core.Value(), 12.5) << v;
            EXPECT_EQ(core.Text(), "12.5") << v;
        }
        // A NaN bound would make every comparison false and the range void.
        EXPECT_FALSE(core.SetMinValue(std::numeric_limits<double>::quiet_NaN()));
        EXPECT_FALSE(core.SetMaxValue(std::numeric_limits<double>::quiet_NaN()));
        // After the refused NaN bounds, an ordinary value is still accepted and shown.
        EXPECT_TRUE(core.SetValue(7));
        EXPECT_EQ(core.Text(), "7.0");
    }
}
