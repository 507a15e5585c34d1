#pragma once
// The widget-free part of the floating-point spin edit: the value with its
// range, the display text with its grouping and empty-digit placeholders,
// the current digit, and the numbers that key presses and "zero right of
// the digit" produce. The widget keeps the events, painting and input.
#include <QRect>
#include <functional>
#include <optional>
#include <string>

class TPlusSpinEditCore {
public:
    // Marks a digit position left of the number that holds no digit yet.
    static constexpr char Placeholder = '\x01';

    // Width in pixels of a run of display characters (placeholders
    // already replaced by '0').
    using TMeasure = std::function<int(const std::string&)>;

    explicit TPlusSpinEditCore(char decimalSeparator = LocaleDecimalSeparator());

    // The user's decimal separator as one Windows-1252 character; '.' when
    // the locale's separator is not a single such character.
    static char LocaleDecimalSeparator();

    // max(1, floor(log10 |x|)), plus 1 for a negative x.
    static int BoundMagnitude(double x);
    // Fixed notation with '.' as decimal point: the value is first rounded
    // to `precision` significant decimal digits, then that decimal string is
    // rounded half away from zero to `decimals` decimals. Non-finite values
    // give "NAN", "INF" or "-INF".
    static std::string FormatFixed(double value, int decimals, int precision);
    // Reads a number written with `decimalSeparator`, independent of the C
    // locale; std::nullopt when the text is not a finite number.
    static std::optional<double> ParseNumber(const std::string& text, char decimalSeparator);

    char DecimalSeparator() const { return FDecimalSeparator; }

    double MinValue() const { return FMinValue; }
    double MaxValue() const { return FMaxValue; }
    double Value() const { return FValue; }
    double Increment() const { return FIncrement; }
    int Decimals() const { return FDecimals; }
    int IncExponent() const { return FIncExponent; }
    char ThousandSeparator() const { return FThousandSeparator; }
    // The separator in effect; 0 when numbers are not grouped.
    char Separator() const { return FSeparator; }
    // The range is active only when the bounds differ.
    bool RangeActive() const { return FMinValue != FMaxValue; }

    // Clamps into an active range and stores; rebuilds the display text.
    // Returns whether the value changed. A value that is not finite (NaN,
    // an infinity) is refused: the value stays.
    bool SetValue(double v);
    // Store a bound; true when it changed (the caller re-clamps the value).
    // A NaN bound is refused.
    bool SetMinValue(double x);
    bool SetMaxValue(double x);
    // Limits to 0..18, rebuilds the text; the current digit stays.
    void SetDecimals(int n);
    // Moves the current digit (limited by the decimals and an active
    // range) and makes 10^e the increment. True when anything changed.
    bool SetIncExponent(int e);
    // Sets the step; the current digit follows its magnitude. True when
    // it changed.
    bool SetIncrement(double x);
    // True when it changed.
    bool SetThousandSeparator(char c);

    // The display text with separators and placeholders.
    const std::string& Text() const { return FText; }
    // 1-based position of the current digit in the text; beyond the text
    // when there is no current digit (a tiny or zero increment).
    int CaretPos() const { return FCaretPos; }
    bool CaretBeyondText() const { return FCaretPos < 1 || FCaretPos > int(FText.size()); }

    // The number the text gives when `digit` is typed on the current
    // digit; std::nullopt when it gives no number or the digit lies
    // beyond the text.
    std::optional<double> TypedDigitValue(char digit) const;
    // The value with every digit right of the current one zeroed;
    // std::nullopt when it cannot be built.
    std::optional<double> RightZeroValue() const;

    // Text geometry: the text is right-aligned to textRight with its top at
    // textTop; digitHeight is the height of "0".
    void SetMetrics(TMeasure measure, int textRight, int textTop, int digitHeight);
    int TextLeft() const { return FTextLeft; }
    // The cell of the current digit, right and bottom inclusive.
    QRect CaretRect() const { return FCaretRect; }
    // The digit exponent a click at x picks.
    int PickExponent(int x) const;

private:
    void SetCaption();
    void UpdateFocusInfo();
    void UpdateCaretRect();
    int Measure(const std::string& s) const;

    char FDecimalSeparator;
    double FMinValue = 0;
    double FMaxValue = 0;
    double FValue = 0;
    double FIncrement = 1.0;
    int FDecimals = 2;
    int FIncExponent = 0;
    char FThousandSeparator = 0;
    char FSeparator = 0;
    std::string FText;
    int FCaretPos = 1;

    TMeasure FMeasure;
    int FTextRight = 0;
    int FTextTop = 0;
    int FDigitHeight = 0;
    int FTextLeft = 0;
    QRect FCaretRect;
};
