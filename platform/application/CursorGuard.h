#pragma once
// Shows a cursor over the whole application for the life of the guard (the
// hourglass while the program is busy) and restores the previous one when
// the guard goes, also when an exception leaves the scope. Guards nest.
// Work done on another thread than the GUI's keeps the cursor as it is
// (the cursor belongs to the GUI thread, which is not busy then).
#include <Qt>

class TCursorGuard {
public:
    explicit TCursorGuard(Qt::CursorShape shape = Qt::WaitCursor);
    ~TCursorGuard();
    TCursorGuard(const TCursorGuard&) = delete;
    TCursorGuard& operator=(const TCursorGuard&) = delete;

private:
    bool FShown = false;
};
