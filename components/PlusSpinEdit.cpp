/*
 * Implements the digit-by-digit spin edit. The widget owns two spin buttons, a replaceable repeat
 * timer and a caret timer, and keeps the number, range, text and digit geometry in an embedded
 * core object. A button press or an Up/Down key sets the spinning flag and steps once; a button
 * press also starts the repeat timer, whose ticks step again until the button is released.
 * EndSpinning clears the flag, restarts the caret and, with TrackSpin off, fires the single
 * deferred OnChange. PlaceButtons must run after font, border or size changes so the core has
 * fresh metrics before painting.
 */
#include "components/PlusSpinEdit.h"

#include "platform/application/KeyboardRepeat.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

// ---------------------------------------------------------------- timers

TQtRepeatTimer::TQtRepeatTimer() : FTimer(std::make_unique<QTimer>())
{
    // The lambda captures this; the QTimer is owned through the unique_ptr, so it is destroyed
    // with this object and no tick reaches it afterwards.
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] {
        if (OnTimer)
            OnTimer();
    });
}

TQtRepeatTimer::~TQtRepeatTimer() = default;

void TQtRepeatTimer::Start(int intervalMs)
{
    FTimer->start(intervalMs);
}

void TQtRepeatTimer::SetInterval(int intervalMs)
{
    // QTimer::setInterval restarts an active timer, so the check avoids a restart on every tick
    // once the interval is already right.
    if (FTimer->interval() != intervalMs)
        FTimer->setInterval(intervalMs);
}

void TQtRepeatTimer::Stop()
{
    FTimer->stop();
}

bool TQtRepeatTimer::IsActive() const
{
    return FTimer->isActive();
}

// ---------------------------------------------------------------- buttons

TSpinButton::TSpinButton(QWidget* parent, bool up) : QAbstractButton(parent), FUp(up)
{
    // The buttons never take the focus, so a click leaves the focus and the highlighted digit with
    // the spin edit.
    setFocusPolicy(Qt::NoFocus);
}

void TSpinButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height();
    const bool down = isDown();
    p.fillRect(rect(), ColorToQColor(clBtnFace));
    // Classic raised (or, while held, sunken) button edges.
    p.setPen(ColorToQColor(down ? cl3DDkShadow : clBtnHighlight));
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(ColorToQColor(down ? clBtnHighlight : cl3DDkShadow));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    if (!down) {
        p.setPen(ColorToQColor(clBtnShadow));
        p.drawLine(1, h - 2, w - 2, h - 2);
        p.drawLine(w - 2, 1, w - 2, h - 2);
    }
    // The glyph, a bitmap g + 1 wide and g / 2 + 2 high centred on the
    // button, holds a filled black triangle with its outline: up (0, g/2),
    // (g/2, 0), (g, g/2); down (0, 1), (g/2, g/2 + 1), (g, 1). Its rows
    // are drawn pixel for pixel: the base row is g + 1 pixels wide.
    const int g = GlyphSize;
    const int gw = g + 1, gh = g / 2 + 2;
    // A held button shifts its glyph one pixel right and down, along with its sunken edges.
    // Example: w 15, h 10, g 6 gives gw 7, gh 5, x 4, y 2.
    const int x = (w - gw) / 2 + (down ? 1 : 0);
    const int y = (h - gh) / 2 + (down ? 1 : 0);
    for (int k = 0; k <= g / 2; ++k) {
        // Row k from the tip: the pixels g/2 - k .. g/2 + k.
        const int row = FUp ? y + k : y + g / 2 + 1 - k;
        p.fillRect(x + g / 2 - k, row, 2 * k + 1, 1, Qt::black);
    }
}

void TSpinButton::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first, so the button is already down when OnPress starts a spin; timer
    // ticks check isDown() to decide whether to keep stepping.
    QAbstractButton::mousePressEvent(event);
    if (OnPress)
        OnPress(event->button());
    event->accept();
}

void TSpinButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class clears the down state first; OnRelease is then reported for any button, so a
    // release dragged off the button also ends the spin.
    QAbstractButton::mouseReleaseEvent(event);
    if (OnRelease)
        OnRelease(event->button());
    event->accept();
}

// ---------------------------------------------------------------- spin edit

TPlusSpinEdit::TPlusSpinEdit(QWidget* parent) : QWidget(parent)
{
    // Qt does not erase the background before paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    FUpButton = new TSpinButton(this, true);
    FDownButton = new TSpinButton(this, false);
    // A press spins in that button's direction; a release of either button stops the spin.
    FUpButton->OnPress = [this](Qt::MouseButton b) { SpinStart(TStep::Up, b); };
    FDownButton->OnPress = [this](Qt::MouseButton b) { SpinStart(TStep::Down, b); };
    FUpButton->OnRelease = FDownButton->OnRelease = [this](Qt::MouseButton) { SpinStop(); };
    // The default timer goes through SetRepeatTimer so its OnTimer is wired exactly like a test
    // timer's.
    SetRepeatTimer(std::make_unique<TQtRepeatTimer>());
    FCaretTimer = new QTimer(this);
    connect(FCaretTimer, &QTimer::timeout, this, [this] { BlinkCaret(); });

    // The initial width is eight font pixel heights. FontChanged then measures the digit size and,
    // with AutoSize on by default, sets the real size.
    int fontHeight = QFontInfo(font()).pixelSize();
    resize(8 * std::abs(fontHeight), height());
    FontChanged();
}

TPlusSpinEdit::~TPlusSpinEdit() = default;

void TPlusSpinEdit::SetRepeatTimer(std::unique_ptr<TRepeatTimer> timer)
{
    // The old timer is stopped before the assignment destroys it.
    if (FRepeatTimer)
        FRepeatTimer->Stop();
    FRepeatTimer = std::move(timer);
    // Ticks step in FTimerStep's direction, which SpinStart sets before it starts the timer.
    FRepeatTimer->OnTimer = [this] { Step(FTimerStep, true); };
}

QRect TPlusSpinEdit::ClientRect() const
{
    // A single border takes one pixel on each side; e.g. a 60×21 widget has a 58×19 client area at
    // (1, 1).
    return FBorderStyle == TBorderStyle::bsSingle ? rect().adjusted(1, 1, -1, -1) : rect();
}

QRect TPlusSpinEdit::CaretRect() const
{
    // The core works in client coordinates; this shifts its cell into widget coordinates.
    return FCore.CaretRect().translated(ClientRect().topLeft());
}

// ---- value and properties

void TPlusSpinEdit::SetValue(double v)
{
    // The core reports whether the stored value changed after clamping; only then is the control
    // repainted, and no OnChange fires.
    if (FCore.SetValue(v))
        update();
}

void TPlusSpinEdit::setfValue(double v)
{
    if (!FCore.SetValue(v))
        return;
    update();
    // While spinning with TrackSpin off, OnChange is only remembered in FChangePending;
    // EndSpinning fires it once.
    if (!FSpinning || TrackSpin) {
        FChangePending = false;
        Change();
    } else
        FChangePending = true;
}

int TPlusSpinEdit::getIntValue() const
{
    // nearbyint uses the current rounding mode (to nearest even by default, so 2.5 gives 2).
    // Out-of-range values saturate: 3e9 gives 2147483647. A NaN fails both comparisons and, not
    // being > 0, gives -2147483648.
    const double r = std::nearbyint(Value());
    if (!(r > -2147483649.0 && r < 2147483648.0))
        return r > 0 ? 2147483647 : -2147483647 - 1;
    return int(r);
}

void TPlusSpinEdit::setIntValue(int v)
{
    setfValue(v);
}

void TPlusSpinEdit::setMinValue(double x)
{
    if (FCore.SetMinValue(x))
        BoundChanged();
}

void TPlusSpinEdit::setMaxValue(double x)
{
    if (FCore.SetMaxValue(x))
        BoundChanged();
}

void TPlusSpinEdit::BoundChanged()
{
    // Re-clamps the value (which may fire OnChange); the digit stays.
    setfValue(Value());
    // The autosized width depends on the bounds, because the bound of larger magnitude decides it.
    setAutoSize(FAutoSize);
}

void TPlusSpinEdit::setfDecimals(int n)
{
    // The core is told without a change check; the size and display are refreshed because the
    // decimal count changes the text width.
    FCore.SetDecimals(n);
    setAutoSize(FAutoSize);
    update();
}

void TPlusSpinEdit::setfIncExponent(int e)
{
    if (!FCore.SetIncExponent(e))
        return;
    if (OnSetIncrement)
        OnSetIncrement(this);
    update();
}

void TPlusSpinEdit::setfIncrement(double x)
{
    if (!FCore.SetIncrement(x))
        return;
    update();
    if (OnSetIncrement)
        OnSetIncrement(this);
}

void TPlusSpinEdit::setThousandSep(char c)
{
    if (FCore.SetThousandSeparator(c))
        update();
}

void TPlusSpinEdit::setAutoSize(bool b)
{
    // The flag is stored even when it is off; turning it off keeps the current size.
    FAutoSize = b;
    if (!b)
        return;
    // The height is the digit height plus a third, made odd; e.g. a digit height of 15 gives 15 +
    // 5 = 20, then 21.
    int h = FDigitHeight + FDigitHeight / 3;
    if (h % 2 == 0)
        ++h;
    int w = width();
    // Without an active range the current width is kept.
    if (FCore.RangeActive()) {
        // The widest text the range allows decides the width.
        TPlusSpinEditCore probe = FCore;
        const double widest =
            TPlusSpinEditCore::BoundMagnitude(MaxValue()) > TPlusSpinEditCore::BoundMagnitude(MinValue()) ? MaxValue()
                                                                                                          : MinValue();
        probe.SetMinValue(0);
        probe.SetMaxValue(0);
        probe.SetValue(widest);
        w = QFontMetrics(font()).horizontalAdvance(AnsiToQString(probe.Text())) + h;
    }
    resize(w, h);
    // PlaceButtons is called directly because resize sends no resize event when the size is
    // unchanged.
    PlaceButtons();
}

void TPlusSpinEdit::setBorderStyle(TBorderStyle style)
{
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    // The client area changes with the border, so the buttons and text metrics are recomputed.
    PlaceButtons();
    update();
}

void TPlusSpinEdit::SetColor(TColor c)
{
    if (c == FColor)
        return;
    FColor = c;
    update();
}

void TPlusSpinEdit::SetFontColor(TColor c)
{
    if (c == FFontColor)
        return;
    FFontColor = c;
    update();
}

void TPlusSpinEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TPlusSpinEdit::RightZero()
{
    // An empty optional from the core leaves the value untouched and fires no event.
    if (auto v = FCore.RightZeroValue())
        setfValue(*v);
}

// ---- layout

void TPlusSpinEdit::UpdateMetrics()
{
    const QFontMetrics fm(font());
    // The width of '0' is used as one digit cell's width, e.g. for placeholders and the button
    // width.
    FDigitHeight = fm.height();
    FDigitWidth = fm.horizontalAdvance(QLatin1Char('0'));
}

void TPlusSpinEdit::FontChanged()
{
    UpdateMetrics();
    // setAutoSize ends in PlaceButtons, so both branches hand the core new metrics.
    if (FAutoSize)
        setAutoSize(true);
    else
        PlaceButtons();
}

void TPlusSpinEdit::PlaceButtons()
{
    // Nothing is placed until the buttons exist.
    if (!FUpButton)
        return;
    const QRect client = ClientRect();
    const int cw = client.width(), ch = client.height();
    // The button width is 1.5 digit widths plus 4, at most half the client height and at least 10.
    // E.g. digit width 8, client height 19: 8 + 4 + 4 = 16, capped to 9, raised to 10.
    int bw = FDigitWidth + FDigitWidth / 2 + 4;
    if (ch / 2 < bw)
        bw = ch / 2;
    bw = std::max(bw, 10);
    const QPoint o = client.topLeft();
    // The up button takes the upper half plus one row, and the down button the rest, one row
    // lower. E.g. ch 19: up at y 0 with height 10, down at y 10 with height 10, which reaches one
    // row past the client area.
    FUpButton->setGeometry(o.x() + cw - bw + 1, o.y(), bw, ch / 2 + 1);
    FDownButton->setGeometry(o.x() + cw - bw + 1, o.y() + ch / 2 + 1, bw, ch - ch / 2);
    // The buttons reach one pixel past the client area on the right (and
    // the down button below it), as the layout has it; like child windows
    // of a client area they are cut off there and leave the border alone.
    for (TSpinButton* button : {FUpButton, FDownButton}) {
        const QRect visible = button->geometry().intersected(client);
        button->setMask(QRegion(visible.translated(-button->geometry().topLeft())));
    }
    // The glyph grows with the button width and is kept even and at least 4. E.g. bw 16: 1.3 ×
    // 16^0.75 = 10.4 rounds to 10, minus 2 gives 8; bw 10: 7.31 rounds to 7, minus 2 gives 5, made
    // even 4.
    int g = int(std::nearbyint(1.3 * std::pow(double(bw), 0.75))) - 2;
    g = std::max(g, 4);
    if (g % 2 != 0)
        --g;
    FUpButton->GlyphSize = FDownButton->GlyphSize = g;

    // The core gets, in client coordinates, the text's right edge half a digit width left of the
    // buttons, the vertically centred top, and a measuring function bound to a copy of this font's
    // metrics.
    const int textRight = cw - bw + 1 - FDigitWidth / 2;
    const int textTop = (ch - FDigitHeight) / 2;
    const QFontMetrics fm(font());
    FCore.SetMetrics([fm](const std::string& s) { return fm.horizontalAdvance(AnsiToQString(s)); }, textRight, textTop,
                     FDigitHeight);
    update();
}

void TPlusSpinEdit::resizeEvent(QResizeEvent*)
{
    PlaceButtons();
}

void TPlusSpinEdit::changeEvent(QEvent* event)
{
    // A font change re-measures the digits and redoes the layout before the base class handles the
    // event.
    if (event->type() == QEvent::FontChange)
        FontChanged();
    QWidget::changeEvent(event);
}

// ---- painting

void TPlusSpinEdit::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect client = ClientRect();
    if (FBorderStyle == TBorderStyle::bsSingle) {
        p.setPen(ColorToQColor(clWindowFrame));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // From here on, drawing is in client coordinates, matching the core's cell and text positions.
    p.translate(client.topLeft());
    // The text area ends where the up button begins; clipping keeps the fill and the text out of
    // the button column.
    const int areaWidth = FUpButton->geometry().left() - client.left();
    p.setClipRect(0, 0, areaWidth, client.height());
    p.fillRect(0, 0, areaWidth, client.height(), ColorToQColor(FColor));
    p.setFont(font());
    const QFontMetrics fm(font());
    const int baseline = fm.ascent();
    // The text row uses the caret cell's top, so the text and the highlight share a row.
    const int top = FCore.CaretRect().top();
    const int dw = FDigitWidth, dh = FDigitHeight;

    // A placeholder is a white box with a black outline in the middle of a digit cell. E.g. a cell
    // 8 wide and 15 high at x covers pixels x+2..x+5 and top+5..top+11, since a one-pixel pen
    // draws a QRect one pixel wider and taller.
    auto placeholder = [&](int x) {
        const int l = x + dw / 3, t = top + dh / 3;
        const int r = x + 2 * (dw / 3) + 2, b = top + 2 * (dh / 3) + 2;
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
        p.setBrush(Qt::NoBrush);
    };

    // The text in runs: characters as text, placeholders as small boxes.
    const std::string& text = FCore.Text();
    // Runs of ordinary characters are drawn as text and advanced by their measured width; each
    // placeholder advances by one digit width.
    int x = FCore.TextLeft();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == TPlusSpinEditCore::Placeholder) {
            placeholder(x);
            x += dw;
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && text[j] != TPlusSpinEditCore::Placeholder)
            ++j;
        const QString run = AnsiToQString(text.substr(i, j - i));
        p.setPen(ColorToQColor(FFontColor));
        p.drawText(x, top + baseline, run);
        x += fm.horizontalAdvance(run);
        i = j;
    }

    // The current digit's cell is marked only while the caret lies within the text; CaretPos is
    // 1-based, hence the -1. With the focus, the cell is filled blue and its character redrawn in
    // white; without it, the cell is underlined.
    if (!FCore.CaretBeyondText()) {
        const QRect cell = FCore.CaretRect();
        const char current = text[size_t(FCore.CaretPos() - 1)];
        if (hasFocus()) {
            p.fillRect(cell, ColorToQColor(clBlue));
            if (current == TPlusSpinEditCore::Placeholder)
                placeholder(cell.left());
            else {
                p.setPen(Qt::white);
                p.drawText(cell.left(), top + baseline, AnsiToQString(std::string(1, current)));
            }
        } else {
            // Along the cell's bottom row; the end pixel is left out.
            p.setPen(Qt::black);
            // A cell one pixel wide or less gets no underline.
            if (cell.right() > cell.left())
                p.drawLine(cell.left(), cell.bottom(), cell.right() - 1, cell.bottom());
        }
    }

    if (CaretShown()) {
        const QRect cell = FCore.CaretRect();
        p.save();
        // The caret inverts the pixels under it, so it shows on the blue highlight and on the
        // background alike. E.g. cell left 20, right 27, bottom 14 gives a 7×2 bar covering rows
        // 14 and 15.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.fillRect(QRect(cell.left(), cell.bottom(), cell.right() - cell.left(), 2), Qt::black);
        p.restore();
    }
}

bool TPlusSpinEdit::CaretShown() const
{
    // FCaretOn is the blink phase; the caret also needs the focus, no spin in progress and a caret
    // within the text.
    return FCaretOn && hasFocus() && !FSpinning && !FCore.CaretBeyondText();
}

void TPlusSpinEdit::BlinkCaret()
{
    // Each tick only flips the phase; CaretShown decides whether anything is drawn.
    FCaretOn = !FCaretOn;
    update();
}

void TPlusSpinEdit::RestartCaret()
{
    if (!hasFocus())
        return;
    FCaretOn = true;
    // The tick is half the platform flash time, one for on and one for off, and at least 50 ms;
    // e.g. 1000 gives 500 ms. A flash time of 0 or less stops the blinking with the caret left on.
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0)
        FCaretTimer->start(std::max(flash / 2, 50));
    else
        FCaretTimer->stop();
    update();
}

// ---- stepping and spinning

void TPlusSpinEdit::Step(TStep step, bool fromTimer)
{
    TSpinButton* button = step == TStep::Up ? FUpButton : FDownButton;
    if (step == TStep::None)
        return;
    // The first tick comes after the keyboard repeat delay; from then on ticks come at the repeat
    // interval. A tick that finds its button no longer down does not step, and the timer runs on
    // until SpinStop.
    if (fromTimer) {
        FRepeatTimer->SetInterval(KeyboardRepeat().IntervalMs);
        if (!button->isDown())
            return;
    }
    // One step adds or subtracts one Increment; setfValue clamps and fires or defers OnChange.
    setfValue(step == TStep::Up ? Value() + Increment() : Value() - Increment());
}

void TPlusSpinEdit::SpinStart(TStep step, Qt::MouseButton button)
{
    // Only the left button spins; other buttons change neither the focus nor the value.
    if (button != Qt::LeftButton)
        return;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    FSpinning = true;  // hides the caret
    update();
    FTimerStep = step;
    // The value steps once now; the repeat starts after the keyboard repeat delay.
    FRepeatTimer->Start(KeyboardRepeat().DelayMs);
    Step(step, false);
}

void TPlusSpinEdit::SpinStop()
{
    // A release with no spin in progress, e.g. after a right-button press, does nothing.
    if (!FSpinning)
        return;
    FRepeatTimer->Stop();
    EndSpinning();
}

void TPlusSpinEdit::EndSpinning()
{
    // Button releases and key releases both end here.
    FSpinning = false;
    RestartCaret();
    if (!TrackSpin && FChangePending) {
        FChangePending = false;
        Change();
    }
}

// ---- keyboard

void TPlusSpinEdit::keyPressEvent(QKeyEvent* event)
{
    unsigned short key = VirtualKeyFromQt(event->key(), event->modifiers());
    const TShiftState shift = ShiftFromQt(event->modifiers());
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    bool handled = true;
    switch (key) {
    case VK_LEFT:
        // Left moves the current digit one place up only while the cell's left edge is more than a
        // digit width minus 2 from the client's left. E.g. digit width 8: the cell must start at x
        // 7 or more.
        if (FCore.CaretRect().left() > FDigitWidth - 2)
            setfIncExponent(IncExponent() + 1);
        break;
    case VK_RIGHT:
        // Right moves down only to the last decimal; e.g. with 2 decimals it stops at exponent -2.
        if (IncExponent() > -Decimals())
            setfIncExponent(IncExponent() - 1);
        break;
    case VK_UP:
    case VK_DOWN:
        FSpinning = true;  // hides the caret until the key is released
        update();
        // Key spinning uses no timer; each auto-repeated press steps once, and the real release
        // ends the spin.
        Step(key == VK_UP ? TStep::Up : TStep::Down, false);
        break;
    case '0':
    case VK_NUMPAD0:
        // Ctrl+0 zeroes the digits right of the current one; a plain 0 goes on to the character
        // path below.
        if (shift & ssCtrl)
            RightZero();
        else
            handled = false;
        break;
    default:
        handled = false;
        break;
    }

    // Characters reach the digit path only without Ctrl or Alt.
    const QString text = event->text();
    // Only printable ASCII qualifies, e.g. '5' but not Tab or 'é'. Every such character counts as
    // handled, even when it is not a digit or the editor is off.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 &&
        text[0].unicode() >= 32 && text[0].unicode() < 127) {
        char c = char(text[0].unicode());
        if (OnKeyPress)
            OnKeyPress(this, c);
        if (c >= '0' && c <= '9' && EditorEnabled)
            TypeDigit(c);
        handled = true;
    }
    if (handled)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TPlusSpinEdit::keyReleaseEvent(QKeyEvent* event)
{
    // The window system repeats a held key as release and press pairs;
    // only the real release ends the spinning.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    unsigned short key = VirtualKeyFromQt(event->key(), event->modifiers());
    if (OnKeyUp)
        OnKeyUp(this, key, ShiftFromQt(event->modifiers()));
    // Ending the spin may fire the deferred OnChange.
    if (FSpinning)
        EndSpinning();
    event->accept();
}

void TPlusSpinEdit::TypeDigit(char digit)
{
    // A text that gives no number (a digit typed left of the sign) is
    // ignored.
    const auto v = FCore.TypedDigitValue(digit);
    if (!v)
        return;
    if (IncExponent() > -Decimals())
        setfIncExponent(IncExponent() - 1);
    setfValue(*v);
}

// ---- mouse and focus

void TPlusSpinEdit::PickDigit(int x)
{
    // The core maps a client x to a digit exponent; setfIncExponent fires OnSetIncrement only when
    // that exponent changes.
    setfIncExponent(FCore.PickExponent(x - ClientRect().left()));
}

void TPlusSpinEdit::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, ButtonFromQt(event->button()), ShiftFromQt(event->modifiers(), event->buttons()), pos.x(),
                    pos.y());
    if (event->button() == Qt::LeftButton)
        PickDigit(pos.x());
    // Taking the focus restarts the caret through focusInEvent; when already focused, a repaint
    // shows the newly picked digit.
    if (hasFocus())
        update();
    else
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void TPlusSpinEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The zeroing happens before the events and before this click's digit is picked, so it uses
    // the digit picked by the first click of the pair.
    RightZero();
    if (OnDblClick)
        OnDblClick(this);
    const QPoint pos = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, ButtonFromQt(event->button()), ShiftFromQt(event->modifiers(), event->buttons()) | ssDouble,
                    pos.x(), pos.y());
    if (event->button() == Qt::LeftButton)
        PickDigit(pos.x());
    update();
    event->accept();
}

void TPlusSpinEdit::focusInEvent(QFocusEvent*)
{
    if (OnEnter)
        OnEnter(this);
    RestartCaret();
}

void TPlusSpinEdit::focusOutEvent(QFocusEvent*)
{
    if (OnExit)
        OnExit(this);
    // Losing the focus stops the blinking and hides the caret; the repaint turns the blue cell
    // into an underline.
    FCaretTimer->stop();
    FCaretOn = false;
    update();
}
