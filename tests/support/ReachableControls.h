#pragma once
// Whether the user can reach every control a window shows: each visible
// button, tab row, edit, spin edit, slider or scroll bar, step control and
// label view must have every part of it (its middle and its four corners)
// brought into view by the scroll areas around it, as their scroll bars
// let the user, and there be what a click at that point hits.
#include <QStringList>

class QWidget;

// The controls of the window's shown pages that cannot be reached, by
// object name (or class and caption); empty when every one can. Scrolls
// the window's scroll areas as it goes.
QStringList UnreachableControls(QWidget& window);

// Whether the user can reach that one control of the window (scrolling the
// scroll areas around it, the last of its points left in view).
bool ControlReachable(QWidget& window, QWidget* control);

// Lets the window take a new size and lay itself out.
void SettleLayout();
