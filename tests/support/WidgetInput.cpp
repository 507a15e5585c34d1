/*
 * Delivers synthetic mouse and key events straight to a widget through QApplication::sendEvent, so
 * each one is handled before the call returns and no window system is involved. Press, release,
 * move and key helpers each build a single event. The click helpers chain them, and
 * MouseDoubleClick replays press, release, double click and release in that order.
 */
#include "support/WidgetInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos,
               Qt::KeyboardModifiers mods)
{
    // The global position is mapped from the widget, so handlers reading either position see the
    // same point.
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &event);
}
}

void MousePress(QWidget* w, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods)
{
    // During a press the held buttons include the pressed one.
    SendMouse(w, QEvent::MouseButtonPress, button, button, pos, mods);
}

void MouseRelease(QWidget* w, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods)
{
    // After a release no button is held, so the held set is empty.
    SendMouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, pos, mods);
}

void MouseClick(QWidget* w, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods)
{
    MousePress(w, button, pos, mods);
    MouseRelease(w, button, pos, mods);
}

void MouseDoubleClick(QWidget* w, Qt::MouseButton button, QPoint pos)
{
    MousePress(w, button, pos);
    MouseRelease(w, button, pos);
    // The double-click event follows a full click, so the widget sees the first click as well; it
    // carries no modifiers.
    SendMouse(w, QEvent::MouseButtonDblClick, button, button, pos, Qt::NoModifier);
    MouseRelease(w, button, pos);
}

void MouseMove(QWidget* w, QPoint pos)
{
    SendMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, pos, Qt::NoModifier);
}

void MouseLeave(QWidget* w)
{
    // A plain QEvent, since a leave event carries no position.
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

void KeyPress(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text, bool autoRepeat)
{
    // autoRepeat is passed through so tests can imitate a key held down.
    QKeyEvent event(QEvent::KeyPress, key, mods, text, autoRepeat);
    QApplication::sendEvent(w, &event);
}

void KeyRelease(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text, bool autoRepeat)
{
    QKeyEvent event(QEvent::KeyRelease, key, mods, text, autoRepeat);
    QApplication::sendEvent(w, &event);
}

void KeyClick(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text)
{
    KeyPress(w, key, mods, text);
    KeyRelease(w, key, mods, text);
}
