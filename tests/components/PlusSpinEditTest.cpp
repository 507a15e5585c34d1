/*
 * Drives a TPlusSpinEdit with simulated keys, mouse clicks and a fake repeat timer. Each test
 * checks the value, the digit position that steps change (IncExponent), how many times OnChange
 * fired, or painted pixels. Every test builds an Edit fixture: an 88 x 17 edit, a second focusable
 * widget that can take the focus away, and a FakeTimer whose ticks fire only when the test
 * advances its simulated clock. Inputs are written as Input values and replayed through Send, so
 * table-driven cases can mix plain keys, Ctrl chords and typed digits.
 */
#include "components/PlusSpinEdit.h"
#include "platform/application/KeyboardRepeat.h"
#include "support/WidgetInput.h"

#include <limits>

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {
// An auto-repeat timer on a simulated clock.
class FakeTimer : public TRepeatTimer {
public:
    // Arms the timer so its first tick falls ms after the simulated now. For example, Start(500)
    // at now 0 makes the first tick due at 500.
    void Start(int ms) override
    {
        interval = ms;
        due = now + ms;
        active = true;
    }
    // Restarts the count from now, not from the last tick. A handler that calls SetInterval(31)
    // during the tick at 500 therefore gets its next tick at 531.
    void SetInterval(int ms) override
    {
        interval = ms;
        due = now + ms;
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    // Runs every tick due up to time t.
    void AdvanceTo(int t)
    {
        // Ticks fire one at a time in time order. Each tick moves now to its due time before
        // OnTimer runs, so a handler that calls SetInterval or Stop changes the ticks that follow
        // within the same advance.
        while (active && due <= t) {
            now = due;
            due = now + interval;
            OnTimer();
        }
        // The clock ends at t even when no tick fired, so a later Start counts from t.
        now = t;
    }

    // All three are simulated milliseconds: the current time, the time of the next tick, and the
    // gap between ticks.
    int now = 0, due = 0, interval = 0;
    bool active = false;
};

// The print page's offset edit: -100..100, one decimal, 88 x 17.
struct Edit {
    QWidget window;
    // The window owns both child widgets. The timer stays a raw pointer so the test can advance it
    // after the constructor hands ownership to the edit through a unique_ptr.
    TPlusSpinEdit* edit = new TPlusSpinEdit(&window);
    // The focus target that tests use to take the focus off the edit.
    QWidget* other = new QWidget(&window);
    FakeTimer* timer = new FakeTimer;
    // Counts OnChange calls; the cases compare it with the number of changes they expect.
    int changes = 0;

    // Defaults give the -100..100 range. The cases named unbounded pass both min and max as 0.
    explicit Edit(double min = -100, double max = 100, double value = 0)
    {
        // A fixed font at a fixed pixel size keeps the digit cells and CaretRect on the same
        // pixels in the paint tests.
        QFont f("Liberation Sans");
        f.setPixelSize(11);
        edit->setFont(f);
        // With auto-size off, the 88 x 17 geometry stays as set; ButtonsStayInsideTheBorder
        // asserts that size.
        edit->setAutoSize(false);
        edit->setGeometry(0, 0, 88, 17);
        other->setGeometry(0, 30, 20, 20);
        other->setFocusPolicy(Qt::StrongFocus);
        edit->SetColor(clBtnFace);
        edit->SetFontColor(clRed);
        edit->setMinValue(min);
        edit->setMaxValue(max);
        edit->setfDecimals(1);
        // SetValue does not raise OnChange (see ChangeFiresForRealChangesFromCode), and the
        // handler is assigned only below. Setup therefore leaves changes at 0.
        edit->SetValue(value);
        edit->SetRepeatTimer(std::unique_ptr<TRepeatTimer>(timer));
        edit->OnChange = [this](QObject*) { ++changes; };
        window.resize(120, 60);
        // The window is shown, activated and its events processed so that setFocus and hasFocus
        // work in the tests.
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }
};

// Key sends a plain key, Ctrl sends the key with the control modifier, and Char also sends the
// typed text.
enum class Act { Key, Ctrl, Char };
struct Input {
    Act act;
    int key;
    // Only Char inputs use ch; the others leave it 0.
    char ch = 0;
};
Input K(int key)
{
    return {Act::Key, key};
}
Input Ctrl(int key)
{
    return {Act::Ctrl, key};
}
// Digit keys are consecutive in Qt, so '7' maps to Key_0 + 7. Only digits map correctly; the minus
// case builds its Input by hand.
Input C(char c)
{
    return {Act::Char, Qt::Key_0 + (c - '0'), c};
}

void Send(TPlusSpinEdit* e, const Input& in)
{
    switch (in.act) {
    case Act::Key:
        KeyClick(e, in.key);
        break;
    case Act::Ctrl:
        KeyClick(e, in.key, Qt::ControlModifier);
        break;
    case Act::Char:
        // The text argument carries the character, which is what the edit treats as typed input.
        KeyClick(e, in.key, Qt::NoModifier, QString(QChar(in.ch)));
        break;
    }
}
}

TEST(PlusSpinEdit, KeySequences)
{
    // The keys are sent in order. The test then expects the value, the exponent of the digit that
    // steps change (-1 is tenths, 0 units, 1 tens), and the OnChange count. For "tenths up", Right
    // moves the exponent from 0 to -1, then Up adds 0.1 and fires once.
    struct Case {
        const char* name;
        double min, max, start;
        std::vector<Input> keys;
        double value;
        int exponent;
        int changes;
    } cases[] = {
        {"tenths up", -100, 100, 0, {K(Qt::Key_Right), K(Qt::Key_Up)}, 0.1, -1, 1},
        {"right stops at the last decimal",
         -100,
         100,
         0,
         {K(Qt::Key_Right), K(Qt::Key_Right), K(Qt::Key_Up)},
         0.1,
         -1,
         1},
        {"steps accumulate", -100, 100, 0, {K(Qt::Key_Up), K(Qt::Key_Up), K(Qt::Key_Down)}, 1, 0, 3},
        {"left to the range limit",
         -100,
         100,
         0,
         {K(Qt::Key_Left), K(Qt::Key_Left), K(Qt::Key_Left), K(Qt::Key_Left), K(Qt::Key_Left)},
         0,
         3,
         0},
        {"typing clamps to the same value", -100, 100, 100, {K(Qt::Key_Left), K(Qt::Key_Left), C('5')}, 100, 1, 0},
        {"typing moves the digit right", -100, 100, 0, {C('7'), C('5')}, 7.5, -1, 2},
        {"down stops at the bound", -100, 100, -99.5, {K(Qt::Key_Down), K(Qt::Key_Down)}, -100, 0, 1},
        {"ctrl+0 zeroes the decimals", 0, 0, 123.4, {Ctrl(Qt::Key_0)}, 123, 0, 1},
        {"ctrl+0 is not typed", 0, 0, 123.4, {K(Qt::Key_Left), Ctrl(Qt::Key_0)}, 120, 1, 1},
        {"unbounded goes far left", 0, 0, 5, {K(Qt::Key_Left), K(Qt::Key_Left), C('3')}, 305, 1, 1},
        {"other characters do nothing", -100, 100, 1, {{Act::Char, Qt::Key_Minus, '-'}}, 1, 0, 0},
    };
    // Each case gets a fresh Edit, so the exponent and the change count start from the
    // constructor's state.
    for (const auto& c : cases) {
        Edit e(c.min, c.max, c.start);
        e.edit->setFocus();
        for (const auto& in : c.keys)
            Send(e.edit, in);
        // The case name is streamed with each failure to show which row broke.
        EXPECT_DOUBLE_EQ(e.edit->Value(), c.value) << c.name;
        EXPECT_EQ(e.edit->IncExponent(), c.exponent) << c.name;
        EXPECT_EQ(e.changes, c.changes) << c.name;
    }
}

// OnKeyDown runs before the edit's own key handling. Setting key to 0 swallows the Up, so only the
// Down acts: 0 - 1 = -1.
TEST(PlusSpinEdit, KeyDownHandlerRunsFirstAndMayConsume)
{
    Edit e;
    e.edit->OnKeyDown = [](QObject*, unsigned short& key, TShiftState) {
        if (key == VK_UP)
            key = 0;
    };
    KeyClick(e.edit, Qt::Key_Up);
    KeyClick(e.edit, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(e.edit->Value(), -1);
}

TEST(PlusSpinEdit, HeldKeyStepsOncePerRepeatedPress)
{
    for (bool track : {true, false}) {
        Edit e;
        e.edit->TrackSpin = track;
        KeyPress(e.edit, Qt::Key_Up);
        KeyRelease(e.edit, Qt::Key_Up, Qt::NoModifier, {}, true);  // repeat pair: ignored release
        KeyPress(e.edit, Qt::Key_Up, Qt::NoModifier, {}, true);
        KeyRelease(e.edit, Qt::Key_Up, Qt::NoModifier, {}, true);
        KeyPress(e.edit, Qt::Key_Up, Qt::NoModifier, {}, true);
        // With TrackSpin on, each of the three presses fires OnChange. With it off, nothing fires
        // while the key is held, because the autorepeat release does not end the spin.
        EXPECT_EQ(e.changes, track ? 3 : 0);
        KeyRelease(e.edit, Qt::Key_Up);
        EXPECT_DOUBLE_EQ(e.edit->Value(), 3);
        // The real release ends the spin. Without tracking, it reports the whole move from 0 to 3
        // as a single change.
        EXPECT_EQ(e.changes, track ? 3 : 1);
    }
}

TEST(PlusSpinEdit, ChangeFiresForRealChangesFromCode)
{
    Edit e;
    // Setting the current value 0 again is not a change, so no event fires.
    e.edit->setfValue(0);
    EXPECT_EQ(e.changes, 0);
    e.edit->setfValue(12.5);
    EXPECT_EQ(e.changes, 1);
    e.edit->setfValue(100);
    e.edit->setfValue(150);  // clamps to the same value
    EXPECT_EQ(e.changes, 2);
    e.edit->setMaxValue(50);  // re-clamps
    EXPECT_EQ(e.edit->Value(), 50);
    EXPECT_EQ(e.changes, 3);
    e.edit->SetValue(7);  // the internal setter is silent
    EXPECT_EQ(e.changes, 3);
    // One decimal (setfDecimals(1)) makes 7 show as "7.0".
    EXPECT_EQ(e.edit->getText(), "7.0");
    // Unlike SetValue, setIntValue announces the change.
    e.edit->setIntValue(8);
    EXPECT_EQ(e.changes, 4);
    e.edit->SetValue(2.5);
    EXPECT_EQ(e.edit->getIntValue(), 2);  // halves to even
}

TEST(PlusSpinEdit, ButtonAutoRepeatOnASimulatedClock)
{
    // The timing checks below show that these settings give a first repeat after 500 ms and then
    // one every 31 ms (ticks at 531, 562, 593, 624).
    SetKeyboardRepeatOverride(TKeyboardRepeat{RepeatDelayFromSetting(1), RepeatIntervalFromSetting(31)});
    Edit e;
    // Without tracking, OnChange stays at 0 until the release, as checked at the end of the press.
    e.edit->TrackSpin = false;
    TSpinButton* up = e.edit->UpButton();
    // Pressing the button steps once at once and moves the focus to the edit.
    MousePress(up, Qt::LeftButton, QPoint(2, 2));
    EXPECT_TRUE(e.edit->hasFocus());
    EXPECT_DOUBLE_EQ(e.edit->Value(), 1);  // at once
    e.timer->AdvanceTo(499);
    EXPECT_DOUBLE_EQ(e.edit->Value(), 1);
    e.timer->AdvanceTo(500);
    EXPECT_DOUBLE_EQ(e.edit->Value(), 2);  // after the delay
    e.timer->AdvanceTo(530);
    EXPECT_DOUBLE_EQ(e.edit->Value(), 2);
    e.timer->AdvanceTo(531);
    EXPECT_DOUBLE_EQ(e.edit->Value(), 3);  // then every interval
    e.timer->AdvanceTo(562);
    EXPECT_DOUBLE_EQ(e.edit->Value(), 4);
    // Only while the button is shown pressed.
    up->setDown(false);
    // The tick at 593 comes while the button is not shown down, so it does not step. The timer
    // keeps running, because the tick at 624 steps again.
    e.timer->AdvanceTo(593);
    EXPECT_DOUBLE_EQ(e.edit->Value(), 4);
    up->setDown(true);
    e.timer->AdvanceTo(624);
    EXPECT_DOUBLE_EQ(e.edit->Value(), 5);
    EXPECT_EQ(e.changes, 0);
    // Releasing the button stops the timer and reports the spin as one change.
    MouseRelease(up, Qt::LeftButton, QPoint(2, 2));
    EXPECT_EQ(e.changes, 1);  // one change when spinning ends
    EXPECT_FALSE(e.timer->IsActive());
    // Advancing far past the last tick confirms that no stray tick still steps the value.
    e.timer->AdvanceTo(5000);
    EXPECT_DOUBLE_EQ(e.edit->Value(), 5);

    // The down button; the right button does not spin.
    MousePress(e.edit->DownButton(), Qt::RightButton, QPoint(2, 2));
    // A right-button press leaves the value at 5.
    EXPECT_DOUBLE_EQ(e.edit->Value(), 5);
    MouseRelease(e.edit->DownButton(), Qt::RightButton, QPoint(2, 2));
    // A left click on the down button steps once: 5 to 4.
    MouseClick(e.edit->DownButton(), Qt::LeftButton, QPoint(2, 2));
    EXPECT_DOUBLE_EQ(e.edit->Value(), 4);
    // Clears the override so later tests use the system repeat rate.
    SetKeyboardRepeatOverride(std::nullopt);
}

TEST(PlusSpinEdit, MousePicksDigitsAndFocuses)
{
    Edit e(-100, 100, 12.3);
    e.other->setFocus();
    ASSERT_FALSE(e.edit->hasFocus());
    // With exponent 0 and value 12.3, CaretRect is the cell of the units digit '2'. The clicks
    // below are placed relative to it.
    const QRect units = e.edit->CaretRect();

    // A right click focuses but picks nothing.
    MouseClick(e.edit, Qt::RightButton, QPoint(units.left() - 5, units.center().y()));
    // The right click gives the edit the focus, but the exponent stays 0.
    EXPECT_TRUE(e.edit->hasFocus());
    EXPECT_EQ(e.edit->IncExponent(), 0);

    // A left click one cell left picks the tens; left of the text one more.
    MouseClick(e.edit, Qt::LeftButton, QPoint(units.left() - 2, units.center().y()));
    // Two pixels left of the units cell falls in the '1' cell, which is the tens digit.
    EXPECT_EQ(e.edit->IncExponent(), 1);
    MouseClick(e.edit, Qt::LeftButton, QPoint(2, units.center().y()));
    // A point left of the text picks one position past the leading digit, the hundreds.
    EXPECT_EQ(e.edit->IncExponent(), 2);
    MouseClick(e.edit, Qt::LeftButton, QPoint(units.right() + 4, units.center().y()));
    // Right of the units, past the point, picks the tenths.
    EXPECT_EQ(e.edit->IncExponent(), -1);

    // A double click on the units zeroes the tenths.
    MouseDoubleClick(e.edit, Qt::LeftButton, units.center());
    // A double click on the units cell zeroes the digits right of it (12.3 becomes 12) and picks
    // the units.
    EXPECT_DOUBLE_EQ(e.edit->Value(), 12);
    EXPECT_EQ(e.edit->IncExponent(), 0);
}

TEST(PlusSpinEdit, ZeroIncrementLeavesNothingToEdit)
{
    Edit e(-100, 100, 12.3);
    e.edit->setFocus();
    // With a zero increment, neither typing '5' nor Up changes 12.3.
    e.edit->setfIncrement(0);
    Send(e.edit, C('5'));
    KeyClick(e.edit, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(e.edit->Value(), 12.3);
    const QImage image = e.edit->grab().toImage();
    // Not one pixel is pure blue, which means no current-digit cell is drawn when there is nothing
    // to edit.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(image.pixelColor(x, y), QColor(0, 0, 255));
}

TEST(PlusSpinEdit, PaintsTheCurrentDigit)
{
    Edit e(-100, 100, -12.3);
    // Exponent -1 picks the tenths digit '3' of -12.3.
    e.edit->setfIncExponent(-1);
    e.other->setFocus();
    const QRect cell = e.edit->CaretRect();
    QImage unfocused = e.edit->grab().toImage();
    unfocused.save("/tmp/plusspinedit-unfocused.png");
    EXPECT_EQ(unfocused.pixelColor(0, 0), QColor(0, 0, 0));  // the border
    // The grey inside the border is the clBtnFace set up by the fixture.
    EXPECT_EQ(unfocused.pixelColor(2, 2), QColor(192, 192, 192));
    // Without the focus, the digit is only underlined in black, and the underline stops short of
    // the cell's right column.
    EXPECT_EQ(unfocused.pixelColor(cell.left(), cell.bottom()), QColor(0, 0, 0));   // underline
    EXPECT_NE(unfocused.pixelColor(cell.right(), cell.bottom()), QColor(0, 0, 0));  // its end left out

    e.edit->setFocus();
    QImage focused = e.edit->grab().toImage();
    focused.save("/tmp/plusspinedit-focused.png");
    // With the focus, the cell is filled blue across its full width.
    EXPECT_EQ(focused.pixelColor(cell.left(), cell.top()), QColor(0, 0, 255));
    EXPECT_EQ(focused.pixelColor(cell.right(), cell.top()), QColor(0, 0, 255));
    // The bottom row carries the caret, which inverts the blue to yellow.
    EXPECT_EQ(focused.pixelColor(cell.left(), cell.bottom()), QColor(255, 255, 0));

    // Placeholders left of the number.
    e.edit->setfIncExponent(3);
    // Moving to exponent 3 adds one leading control character to the text, ahead of the sign.
    EXPECT_EQ(e.edit->getText(), std::string(1, '\x01') + "-12.3");
    QImage placeholders = e.edit->grab().toImage();
    placeholders.save("/tmp/plusspinedit-placeholders.png");
    const QRect ph = e.edit->CaretRect();
    int white = 0;
    // At least one white pixel in the placeholder's cell shows that the placeholder is drawn.
    for (int y = ph.top(); y <= ph.bottom(); ++y)
        for (int x = ph.left(); x <= ph.right(); ++x)
            white += placeholders.pixelColor(x, y) == QColor(255, 255, 255);
    EXPECT_GT(white, 0);
}

TEST(PlusSpinEdit, ButtonsFollowTheSize)
{
    Edit e;
    // 17 pixels high with a border: client 86 x 15, buttons 10 wide.
    EXPECT_EQ(e.edit->UpButton()->geometry(), QRect(78, 1, 10, 8));
    EXPECT_EQ(e.edit->DownButton()->geometry(), QRect(78, 9, 10, 8));
    // The buttons are 8 pixels high, which gives a glyph size of 4.
    EXPECT_EQ(e.edit->UpButton()->GlyphSize, 4);
}

TEST(PlusSpinEdit, NonFiniteValuesAreRefusedWithoutAnEvent)
{
    Edit e(-100, 100, 12.5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Repeating NaN three times shows that each refused set stays silent.
    for (int i = 0; i < 3; ++i)
        e.edit->setfValue(nan);
    e.edit->setfValue(inf);
    e.edit->setfValue(-inf);
    // SetValue refuses non-finite values as well, and the text keeps "12.5".
    e.edit->SetValue(nan);
    EXPECT_EQ(e.changes, 0);
    EXPECT_EQ(e.edit->Value(), 12.5);
    EXPECT_EQ(e.edit->getText(), "12.5");
    // Unbounded as well; and the control still takes a real value.
    e.edit->setMinValue(0);
    e.edit->setMaxValue(0);
    e.changes = 0;
    e.edit->setfValue(nan);
    EXPECT_EQ(e.changes, 0);
    EXPECT_EQ(e.edit->Value(), 12.5);
    // A finite value is still accepted after the refusals: one change, shown as "3.0".
    e.edit->setfValue(3);
    EXPECT_EQ(e.changes, 1);
    EXPECT_EQ(e.edit->getText(), "3.0");
}

namespace {
bool IsBlack(const QImage& image, int x, int y)
{
    // Compares with exact black, so anti-aliased grey pixels do not count.
    return image.pixelColor(x, y) == QColor(0, 0, 0);
}
}

TEST(PlusSpinEdit, ButtonsStayInsideTheBorder)
{
    Edit e;
    e.other->setFocus();
    // Converting to RGB32 makes the pixel comparisons independent of the format grab returns.
    const QImage image = e.edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save("/tmp/plusspinedit-border.png");
    const int w = image.width(), h = image.height();
    // ASSERT stops the test before the edge loops read pixels from an image of the wrong size.
    ASSERT_EQ(QSize(w, h), QSize(88, 17));
    // The one-pixel frame is whole on all four sides.
    for (int x = 0; x < w; ++x) {
        EXPECT_TRUE(IsBlack(image, x, 0)) << x;
        EXPECT_TRUE(IsBlack(image, x, h - 1)) << x;
    }
    for (int y = 0; y < h; ++y) {
        EXPECT_TRUE(IsBlack(image, 0, y)) << y;
        EXPECT_TRUE(IsBlack(image, w - 1, y)) << y;
    }
}

TEST(PlusSpinEdit, GlyphTrianglesAreFivePixelsWide)
{
    Edit e;
    e.other->setFocus();
    ASSERT_EQ(e.edit->UpButton()->GlyphSize, 4);
    for (TSpinButton* button : {e.edit->UpButton(), e.edit->DownButton()}) {
        const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Rows of pure black inside the button's edges: the triangle g + 1
        // = 5 pixels at its base, 3 rows high (g / 2 + 1), 1 at its tip.
        std::vector<int> rows;
        // The scan skips the first row and column and the last two of each, which leaves out the
        // button's edges so only the glyph's black pixels are counted.
        for (int y = 1; y < image.height() - 2; ++y) {
            int n = 0;
            for (int x = 1; x < image.width() - 2; ++x)
                n += IsBlack(image, x, y);
            if (n > 0)
                rows.push_back(n);
        }
        // The up glyph has its tip on top, so its row widths grow downward; the down glyph is the
        // mirror image.
        const std::vector<int> up{1, 3, 5}, down{5, 3, 1};
        EXPECT_EQ(rows, button == e.edit->UpButton() ? up : down);
    }
}

TEST(PlusSpinEdit, TheCaretBlinksUnderTheCurrentDigit)
{
    Edit e(-100, 100, 12.3);
    e.edit->setfIncExponent(-1);
    e.edit->setFocus();
    // Processes the focus-in so the caret is running before the grab.
    QApplication::processEvents();
    const QRect cell = e.edit->CaretRect();
    const QImage shown = e.edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.save("/tmp/plusspinedit-caret.png");
    // The caret is cell-wide (right - left) and 2 rows high from the cell's
    // bottom row; it inverts what is under it: the blue cell turns yellow,
    // the button-face background below it dark grey.
    for (int x = cell.left(); x < cell.right(); ++x) {
        // The caret covers every column but the cell's right one. Under it, blue inverts to yellow
        // and the button-face grey 192 inverts to 63.
        EXPECT_EQ(shown.pixelColor(x, cell.bottom()), QColor(255, 255, 0)) << x;
        EXPECT_EQ(shown.pixelColor(x, cell.bottom() + 1), QColor(63, 63, 63)) << x;
    }
    EXPECT_EQ(shown.pixelColor(cell.right(), cell.bottom()), QColor(0, 0, 255));
    EXPECT_EQ(shown.pixelColor(cell.left(), cell.top()), QColor(0, 0, 255));

    // It blinks: the next phase shows the cell without it.
    EXPECT_TRUE(e.edit->CaretShown());
    // BlinkCaret switches to the other phase, and the next grab shows the cell without the caret.
    e.edit->BlinkCaret();
    const QImage hidden = e.edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(hidden.pixelColor(cell.left(), cell.bottom()), QColor(0, 0, 255));
    EXPECT_EQ(hidden.pixelColor(cell.left(), cell.bottom() + 1), QColor(192, 192, 192));

    // Spinning hides it; the end of spinning shows it again at once.
    e.edit->BlinkCaret();
    ASSERT_TRUE(e.edit->CaretShown());
    // Both ways of spinning, by key and by button, hide the caret while they last.
    KeyPress(e.edit, Qt::Key_Up);
    EXPECT_FALSE(e.edit->CaretShown());
    KeyRelease(e.edit, Qt::Key_Up);
    EXPECT_TRUE(e.edit->CaretShown());
    MousePress(e.edit->DownButton(), Qt::LeftButton, QPoint(2, 2));
    EXPECT_FALSE(e.edit->CaretShown());
    MouseRelease(e.edit->DownButton(), Qt::LeftButton, QPoint(2, 2));
    EXPECT_TRUE(e.edit->CaretShown());

    // Without the focus there is no caret, only the underline.
    e.edit->BlinkCaret();
    e.other->setFocus();
    EXPECT_FALSE(e.edit->CaretShown());
    const QImage unfocused = e.edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(unfocused.pixelColor(cell.left(), cell.bottom()), QColor(0, 0, 0));
    EXPECT_EQ(unfocused.pixelColor(cell.left(), cell.bottom() + 1), QColor(192, 192, 192));
}
