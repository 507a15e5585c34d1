#pragma once
// Synthetic mouse and keyboard input delivered straight to a widget, for
// headless tests of controls.
#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

void MousePress(QWidget* w, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier);
void MouseRelease(QWidget* w, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier);
void MouseClick(QWidget* w, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Press, release, double click, release: the order the window system gives.
void MouseDoubleClick(QWidget* w, Qt::MouseButton button, QPoint pos);
// A move with no button held.
void MouseMove(QWidget* w, QPoint pos);
// Leave event.
void MouseLeave(QWidget* w);

// text: the character the key produces (empty for keys without one).
void KeyPress(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {},
              bool autoRepeat = false);
void KeyRelease(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {},
                bool autoRepeat = false);
// Press and release.
void KeyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {});
