#pragma once
// A small self-drawn control that shows one floating-point number with a
// fixed number of decimals and edits it digit by digit: one current digit
// is highlighted; the up and down buttons, the Up and Down keys and
// auto-repeat add or subtract one unit of it; Left, Right and clicks pick
// it; digit keys overwrite it; Ctrl+0 or a double click zero every digit
// right of it. OnChange fires for every real change of the value, also for
// changes made from code.
#include "components/PlusSpinEditCore.h"
#include "platform/text/AnsiString.h"
#include "platform/drawing/Colors.h"
#include "platform/application/Events.h"

#include <QAbstractButton>
#include <QWidget>
#include <memory>

class QTimer;

// The auto-repeat timer of the spin buttons. The default one runs on a
// QTimer; tests install one that runs on a simulated clock.
class TRepeatTimer {
public:
    virtual ~TRepeatTimer() = default;
    // Starts (or restarts) ticking every intervalMs.
    virtual void Start(int intervalMs) = 0;
    // Changes the interval of a running timer from the next tick on.
    virtual void SetInterval(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;

    std::function<void()> OnTimer;
};

class TQtRepeatTimer : public TRepeatTimer {
public:
    TQtRepeatTimer();
    ~TQtRepeatTimer() override;
    void Start(int intervalMs) override;
    void SetInterval(int intervalMs) override;
    void Stop() override;
    bool IsActive() const override;

private:
    std::unique_ptr<QTimer> FTimer;
};

// One of the two spin buttons: it never takes the focus and reports its
// own mouse presses and releases (also a release off the button).
class TSpinButton : public QAbstractButton {
public:
    TSpinButton(QWidget* parent, bool up);

    std::function<void(Qt::MouseButton)> OnPress;
    std::function<void(Qt::MouseButton)> OnRelease;
    // The triangle's size in pixels (odd sizes are not used).
    int GlyphSize = 4;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool FUp;
};

enum class TBorderStyle { bsNone, bsSingle };

class TPlusSpinEdit : public QWidget {
public:
    explicit TPlusSpinEdit(QWidget* parent = nullptr);
    ~TPlusSpinEdit() override;

    // Value. setfValue clamps into an active range and fires OnChange when
    // the value really changes; SetValue does the same without the event.
    double Value() const { return FCore.Value(); }
    void setfValue(double v);
    void SetValue(double v);
    int getIntValue() const;
    void setIntValue(int v);

    // The range is active only when the bounds differ; both 0 by default.
    double MinValue() const { return FCore.MinValue(); }
    void setMinValue(double x);
    double MaxValue() const { return FCore.MaxValue(); }
    void setMaxValue(double x);

    int Decimals() const { return FCore.Decimals(); }
    void setfDecimals(int n);
    double Increment() const { return FCore.Increment(); }
    void setfIncrement(double x);
    // Exponent of the current digit: 0 units, -1 tenths, 1 tens.
    int IncExponent() const { return FCore.IncExponent(); }
    void setfIncExponent(int e);
    char ThousandSeparator() const { return FCore.ThousandSeparator(); }
    void setThousandSep(char c);
    bool AutoSize() const { return FAutoSize; }
    void setAutoSize(bool b);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void setBorderStyle(TBorderStyle style);
    TColor Color() const { return FColor; }
    void SetColor(TColor c);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor c);

    // The display text, separators and empty-digit placeholders included.
    AnsiString getText() const { return FCore.Text(); }
    // 1-based position of the current digit in the display text.
    int CaretPos() const { return FCore.CaretPos(); }
    // The cell of the current digit in widget coordinates (right and
    // bottom inclusive).
    QRect CaretRect() const;
    // The caret: cell-wide and 2 pixels high
    // from the bottom row of the current digit's cell, drawn inverting,
    // blinking at the platform's cursor flash rate while the control has
    // the focus and is not spinning. CaretShown tells whether it is drawn
    // now; BlinkCaret makes one blink step (the timer's tick).
    bool CaretShown() const;
    void BlinkCaret();
    // Zeroes every digit right of the current one.
    void RightZero();
    // Fires OnChange.
    virtual void Change();

    TSpinButton* UpButton() const { return FUpButton; }
    TSpinButton* DownButton() const { return FDownButton; }
    // Replaces the auto-repeat timer (tests run it on a simulated clock).
    void SetRepeatTimer(std::unique_ptr<TRepeatTimer> timer);

    bool EditorEnabled = true;
    // Off: changes while a button or key is held fire one OnChange at the end.
    bool TrackSpin = true;

    TNotifyEvent OnChange;
    TNotifyEvent OnSetIncrement;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class TStep { None, Up, Down };

    QRect ClientRect() const;
    void BoundChanged();
    void FontChanged();
    void PlaceButtons();
    void UpdateMetrics();
    void PickDigit(int x);
    void Step(TStep step, bool fromTimer);
    void SpinStart(TStep step, Qt::MouseButton button);
    void SpinStop();
    void EndSpinning();
    void TypeDigit(char digit);
    // Shows the caret at once and restarts its blinking.
    void RestartCaret();

    TPlusSpinEditCore FCore;
    bool FAutoSize = true;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    TColor FColor = clWindow;
    TColor FFontColor = clWindowText;
    bool FChangePending = false;
    bool FSpinning = false;
    int FDigitWidth = 0;
    int FDigitHeight = 0;
    TSpinButton* FUpButton = nullptr;
    TSpinButton* FDownButton = nullptr;
    std::unique_ptr<TRepeatTimer> FRepeatTimer;
    TStep FTimerStep = TStep::None;
    QTimer* FCaretTimer = nullptr;
    bool FCaretOn = false;
};
