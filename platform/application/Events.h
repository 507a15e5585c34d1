#pragma once
// Event fields of the program's components, in the class library's shapes:
// a handler is a callable stored in a field such as OnClick; an empty field
// means no handler.
#include <QObject>
#include <QRect>
#include <functional>

class QKeyEvent;
class QMouseEvent;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = unsigned;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;
constexpr TShiftState ssDouble = 64;

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent = std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;
// Key is a Windows virtual-key code (see VirtualKeyFromQt); a handler sets it to 0 to consume it.
using TKeyEvent = std::function<void(QObject* Sender, unsigned short& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(QObject* Sender, char& Key)>;
// Vetoable change: the handler clears AllowChange to refuse.
using TChangingEvent = std::function<void(QObject* Sender, bool& AllowChange)>;

// Drag and drop between controls (see DragManager.h).
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// A target's handler decides whether Source may be dropped at (X, Y) of the
// target; Accept comes in true.
using TDragOverEvent =
    std::function<void(QObject* Sender, QObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(QObject* Sender, QObject* Source, int X, int Y)>;
using TStartDragEvent = std::function<void(QObject* Sender)>;
// Target is nullptr when the drag ended without a drop.
using TEndDragEvent = std::function<void(QObject* Sender, QObject* Target, int X, int Y)>;

// Scroll bar notifications, with the Windows codes' order.
enum class TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
using TScrollEvent = std::function<void(QObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// Virtual-key codes the program's handlers test.
constexpr unsigned short VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                         VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
                         VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
                         VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60, VK_F1 = 0x70;

// Qt key (Qt::Key) to virtual-key code; letters and digits keep their ASCII
// upper-case code; keys without a code give 0.
unsigned short VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
TMouseButton ButtonFromQt(Qt::MouseButton button);

// The mouse and key events of a control, fired from its Qt input handlers
// with the class library's rules:
// - a left press and a release inside the control give OnClick (before
//   OnMouseUp);
// - a double click gives OnDblClick followed by OnMouseDown with ssDouble,
//   and its release gives no OnClick;
// - a key press gives OnKeyDown, then, unless the handler consumed the key
//   (set it to 0) and when the key types a character, OnKeyPress.
class TControlEvents {
public:
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // To be called from mousePressEvent and so on, with the control as sender.
    void DispatchMousePress(QObject* sender, QMouseEvent* event);
    void DispatchMouseDoubleClick(QObject* sender, QMouseEvent* event);
    void DispatchMouseMove(QObject* sender, QMouseEvent* event);
    // clientRect: the control's client area, for the click test.
    void DispatchMouseRelease(QObject* sender, QMouseEvent* event, const QRect& clientRect);
    void DispatchKeyPress(QObject* sender, QKeyEvent* event);
    void DispatchKeyRelease(QObject* sender, QKeyEvent* event);

private:
    bool FClicked = false;
};
