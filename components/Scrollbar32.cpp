/*
 * Implements a scroll bar that keeps its own 32-bit position, range and page size in the F fields
 * and mirrors them into the QScrollBar under a signal blocker. Mouse actions reach DoScroll
 * through ActionTriggered, keys through keyPressEvent and triggerAction, the wheel through
 * WheelBy, and a thumb release as scPosition then scEndScroll. DoScroll computes the target in 64
 * bits, clamps it, lets OnScroll adjust it, then stores it through SetPosition. Every setter
 * funnels into SetParams32, which fires OnChange only when the position moves.
 */
#include "components/Scrollbar32.h"
#include "platform/Exception.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <climits>

TScrollbar32::TScrollbar32(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The thickness is the style's scroll bar extent; the bar starts horizontal.
    resize(121, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    {
        // The widget is set to the field defaults without emitting valueChanged.
        const QSignalBlocker block(this);
        setRange(FMin, FMax);
        setPageStep(0);
        setValue(FPosition);
    }
    connect(this, &QAbstractSlider::actionTriggered, this, &TScrollbar32::ActionTriggered);
    // Neither code moves the position: both only pass the current position through Clamp, OnScroll
    // and SetPosition.
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        DoScroll(TScrollCode::scPosition);
        DoScroll(TScrollCode::scEndScroll);
    });
}

void TScrollbar32::SetKind(TScrollBarKind value)
{
    if (value == FKind)
        return;
    FKind = value;
    if (!IsLoading())
        resize(height(), width());
    setOrientation(value == TScrollBarKind::sbVertical ? Qt::Vertical : Qt::Horizontal);
}

int64_t TScrollbar32::Clamp(int64_t position, int min, uint32_t pageSize, int max)
{
    // In 64 bits, so that the unsigned page size and the signed values compare
    // correctly.
    if (position < min)
        position = min;
    // For min 0, max 100, page 10 the highest position is 100 - 10 + 1 = 91; a page of 0 or 1
    // allows max itself.
    if (pageSize > 1) {
        if (position > int64_t(max) - pageSize + 1)
            position = int64_t(max) - pageSize + 1;
    } else if (position > max) {
        position = max;
    }
    return position;
}

void TScrollbar32::SetParams32(int position, int min, uint32_t pageSize, int max)
{
    if (max < min)
        throw Exception("Scrollbar property out of range");
    // Computed in 64 bits because INT_MIN .. INT_MAX gives 2^32 positions. A page larger than the
    // range is cut to it: page 200 on 0 .. 100 becomes 101, leaving min as the only position.
    const int64_t range = int64_t(max) - min + 1;
    if (int64_t(pageSize) > range)
        pageSize = uint32_t(range);
    const int64_t pos = Clamp(position, min, pageSize, max);

    {
        // The widget's range holds the positions the thumb can take.
        const QSignalBlocker block(this);
        // Since the page never exceeds the range, last is at least min and fits in an int.
        const int64_t last = pageSize > 1 ? int64_t(max) - pageSize + 1 : max;
        setRange(min, int(last));
        // The widget's page step is an int, so a page above INT_MAX is shown as INT_MAX.
        setPageStep(int(std::min<uint32_t>(pageSize, INT_MAX)));
        setValue(int(pos));
    }

    FMin = min;
    FMax = max;
    FPageSize = pageSize;
    // A change of range alone fires nothing, unless the clamp moved the position.
    if (pos != FPosition) {
        FPosition = int(pos);
        Change();
    }
}

void TScrollbar32::SetParams(int position, int min, int max)
{
    SetParams32(position, min, FPageSize, max);
}

void TScrollbar32::SetPosition(int value)
{
    SetParams32(value, FMin, FPageSize, FMax);
}

void TScrollbar32::SetMin(int value)
{
    SetParams32(FPosition, value, FPageSize, FMax);
}

void TScrollbar32::SetMax(int value)
{
    SetParams32(FPosition, FMin, FPageSize, value);
}

void TScrollbar32::SetPageSize(uint32_t value)
{
    SetParams32(FPosition, FMin, value, FMax);
}

void TScrollbar32::SetSmallChange(int value)
{
    // Keeping the step at least 1 also keeps the division in WheelBy from being by zero.
    FSmallChange = std::max(1, value);
}

void TScrollbar32::SetLargeChange(int value)
{
    FLargeChange = std::max(1, value);
}

void TScrollbar32::Change()
{
    if (OnChange)
        OnChange(this);
}

void TScrollbar32::Scroll(TScrollCode code, int& position)
{
    if (OnScroll)
        OnScroll(this, code, position);
}

void TScrollbar32::DoScroll(TScrollCode code, int trackPosition)
{
    // Computed in 64 bits, so that a step near the ends of the range cannot
    // overflow.
    int64_t pos = FPosition;
    switch (code) {
    case TScrollCode::scLineUp:
        pos -= FSmallChange;
        break;
    case TScrollCode::scLineDown:
        pos += FSmallChange;
        break;
    case TScrollCode::scPageUp:
        pos -= FLargeChange;
        break;
    case TScrollCode::scPageDown:
        pos += FLargeChange;
        break;
    case TScrollCode::scTrack:
        pos = trackPosition;
        break;
    case TScrollCode::scTop:
        pos = FMin;
        break;
    case TScrollCode::scBottom:
        pos = FMax;
        break;
    case TScrollCode::scPosition:
    case TScrollCode::scEndScroll:
        break;
    }
    // Clamped before OnScroll, so the handler sees an in-range position; whatever it writes back
    // is clamped again by SetPosition.
    int newPos = int(Clamp(pos, FMin, FPageSize, FMax));
    Scroll(code, newPos);
    SetPosition(newPos);
}

void TScrollbar32::ActionTriggered(int action)
{
    switch (action) {
    case SliderSingleStepSub:
        DoScroll(TScrollCode::scLineUp);
        break;
    case SliderSingleStepAdd:
        DoScroll(TScrollCode::scLineDown);
        break;
    case SliderPageStepSub:
        DoScroll(TScrollCode::scPageUp);
        break;
    case SliderPageStepAdd:
        DoScroll(TScrollCode::scPageDown);
        break;
    case SliderToMinimum:
        DoScroll(TScrollCode::scTop);
        break;
    case SliderToMaximum:
        DoScroll(TScrollCode::scBottom);
        break;
    case SliderMove:
        DoScroll(TScrollCode::scTrack, sliderPosition());
        break;
    default:
        // Other actions leave the slider as Qt sets it.
        return;
    }
    // Qt applies the slider position after this signal: make it ours.
    const QSignalBlocker block(this);
    // Without this, Qt's own computed value would overwrite a position that OnScroll or the clamp
    // changed.
    setSliderPosition(FPosition);
}

void TScrollbar32::keyPressEvent(QKeyEvent* event)
{
    SliderAction action = SliderNoAction;
    // The mapping ignores orientation: Left and Up both step down the range.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    // Keys go through actionTriggered, so they take the same path as mouse actions.
    triggerAction(action);
    event->accept();
}

void TScrollbar32::SetWheelLines(int value)
{
    FWheelLines = std::max(0, value);
}

void TScrollbar32::WheelBy(int angleDelta)
{
    FWheelRest += angleDelta;
    // Integer division truncates toward zero: 60 then 60 give one notch with rest 0; -130 gives -1
    // notch with rest -10.
    const int notches = FWheelRest / 120;
    FWheelRest -= notches * 120;
    if (notches == 0)
        return;
    const int wanted = FWheelLines > 0 ? FWheelLines : QApplication::wheelScrollLines();
    // For small 5, large 10 and 3 wanted lines, a notch steps min(3, 10 / 5) = 2 lines; never
    // fewer than 1.
    const int lines = std::max(1, std::min(wanted, FLargeChange / FSmallChange));
    const TScrollCode code = notches > 0 ? TScrollCode::scLineUp : TScrollCode::scLineDown;
    // One DoScroll per line, so OnScroll sees every step.
    for (int i = 0; i < std::abs(notches) * lines; ++i)
        DoScroll(code);
}

void TScrollbar32::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // The horizontal delta is used only when the vertical one is zero.
    WheelBy(delta.y() != 0 ? delta.y() : delta.x());
    event->accept();
}
