/*
 * Maps Qt input to the class library's shapes: the free functions convert keys, modifiers and
 * buttons, and TControlEvents uses them to fire a control's handler fields. A left press sets
 * FClicked and a double click clears it. A left release fires OnClick only if FClicked is still
 * set and the pointer is inside the client rect. A key goes to OnKeyDown first and reaches
 * OnKeyPress only if it was not zeroed and typed exactly one character.
 */
#include "platform/application/Events.h"
#include "platform/text/AnsiString.h"
#include <QKeyEvent>
#include <QMouseEvent>

unsigned short VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Keypad digits get numpad codes; keypad 7 gives 0x60 + 7 = 0x67, while the main-row 7 gives
    // 0x37.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return VK_NUMPAD0 + (qtKey - Qt::Key_0);
    }
    // Qt's codes for digits and letters equal their ASCII upper-case values, which are also the
    // virtual-key codes.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<unsigned short>(qtKey);
    // F-keys are consecutive in both sets, so F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab; it maps to Tab and the shift travels in the shift state.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

TMouseButton ButtonFromQt(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        // Any other button is reported as the left button.
        return TMouseButton::mbLeft;
    }
}

void TControlEvents::DispatchMousePress(QObject* sender, QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FClicked = true;
    if (OnMouseDown) {
        const QPoint p = event->position().toPoint();
        OnMouseDown(sender, ButtonFromQt(event->button()), ShiftFromQt(event->modifiers(), event->buttons()), p.x(),
                    p.y());
    }
}

void TControlEvents::DispatchMouseDoubleClick(QObject* sender, QMouseEvent* event)
{
    // The double click's press counts as no click: its release fires no OnClick.
    if (event->button() == Qt::LeftButton) {
        FClicked = false;
        if (OnDblClick)
            OnDblClick(sender);
    }
    if (OnMouseDown) {
        const QPoint p = event->position().toPoint();
        // The shift state comes from the event with ssDouble added.
        OnMouseDown(sender, ButtonFromQt(event->button()), ShiftFromQt(event->modifiers(), event->buttons()) | ssDouble,
                    p.x(), p.y());
    }
}

void TControlEvents::DispatchMouseMove(QObject* sender, QMouseEvent* event)
{
    if (OnMouseMove) {
        const QPoint p = event->position().toPoint();
        OnMouseMove(sender, ShiftFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
    }
}

void TControlEvents::DispatchMouseRelease(QObject* sender, QMouseEvent* event, const QRect& clientRect)
{
    const QPoint p = event->position().toPoint();
    // Any left release clears the flag, so one press gives at most one OnClick.
    if (event->button() == Qt::LeftButton && FClicked) {
        FClicked = false;
        if (clientRect.contains(p) && OnClick)
            OnClick(sender);
    }
    // OnMouseUp fires for every button, after any OnClick.
    if (OnMouseUp)
        OnMouseUp(sender, ButtonFromQt(event->button()), ShiftFromQt(event->modifiers(), event->buttons()), p.x(),
                  p.y());
}

void TControlEvents::DispatchKeyPress(QObject* sender, QKeyEvent* event)
{
    unsigned short key = VirtualKeyFromQt(event->key(), event->modifiers());
    if (key != 0 && OnKeyDown) {
        OnKeyDown(sender, key, ShiftFromQt(event->modifiers()));
        // The handler zeroing the key consumes it and skips OnKeyPress; a key with no code skips
        // OnKeyDown but can still reach OnKeyPress.
        if (key == 0)
            return;
    }
    const QString text = event->text();
    // Only text of one UTF-16 unit reaches OnKeyPress, as the first char of its QStringToAnsi
    // result.
    if (text.size() == 1 && OnKeyPress) {
        char c = QStringToAnsi(text)[0];
        OnKeyPress(sender, c);
    }
}

void TControlEvents::DispatchKeyRelease(QObject* sender, QKeyEvent* event)
{
    unsigned short key = VirtualKeyFromQt(event->key(), event->modifiers());
    if (key != 0 && OnKeyUp)
        OnKeyUp(sender, key, ShiftFromQt(event->modifiers()));
}
