#pragma once
// The box that holds a window's whole content. At or above the content's
// minimum size it is invisible: the content fills it, and no scroll bar
// shows. A window made smaller all the same (by a window manager that
// ignores the window's minimum size, or by none at all) leaves the content
// at its minimum, and scroll bars reach every part of it. Keys are left to
// the content and the window as they were without the box; moving the
// focus with Tab scrolls the focused control into view.
#include <QScrollArea>

class TWindowScrollBox : public QScrollArea {
    Q_OBJECT
public:
    // Holds content (the box takes it over).
    explicit TWindowScrollBox(QWidget* content, QWidget* parent = nullptr);

    // The content's minimum size: the window asks for room for all of it.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QSize MinimumContentSize() const;
    // The content takes the room the box has, and never less than its
    // minimum size.
    void FitContent();
};
