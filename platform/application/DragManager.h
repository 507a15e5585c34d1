#pragma once
// Drag and drop between the program's own controls, with the class
// library's rules:
// - a source starts a drag with BeginDrag, usually from its mouse-down
//   handler; OnStartDrag fires at once;
// - unless immediate, the drag becomes active once the mouse has moved the
//   threshold (6 pixels) from the press with the button held;
// - while active, the control under the pointer gets OnDragOver (enter, move,
//   leave) and says whether it accepts; the source sees no mouse moves;
// - releasing the button over an accepting control gives it OnDragDrop;
//   Escape or EndDrag(false) cancels;
// - the source always gets OnEndDrag, with the target or nullptr.
#include "platform/application/Events.h"
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

// Mixed into a QWidget-derived control that can be dragged or dropped on.
class TDragControl {
public:
    TDragControl();
    virtual ~TDragControl();

    TStartDragEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

    // Starts a drag of this control; threshold < 0 means the default (6).
    void BeginDrag(bool immediate, int threshold = -1);
    // Ends a drag of this control, dropping when drop is true.
    void EndDrag(bool drop);
    bool Dragging() const;

    // The handling of the drag steps; controls extend them.
    virtual void DoStartDrag();
    virtual void DoEndDrag(QObject* target, int x, int y);
    // Accepts when an OnDragOver handler is set and lets it.
    virtual bool DragOver(QObject* source, int x, int y, TDragState state);
    virtual void DragDrop(QObject* source, int x, int y);

    // The control as a widget (the class this is mixed into).
    QWidget* DragWidget();
};

class TDragManager : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultThreshold = 6;

    // The one manager of the application.
    static TDragManager& Instance();

    void BeginDrag(TDragControl* source, bool immediate, int threshold);
    void EndDrag(bool drop);
    // The source of the drag in progress (pending or active), or nullptr.
    TDragControl* Source() const;
    bool Active() const { return FActive; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TDragControl;
    TDragManager();
    // Drops every reference to a control that is going away, firing nothing.
    void Forget(TDragControl* control);
    // Back to no drag, restoring the cursor.
    void Reset();
    void DragTo(const QPoint& globalPos);
    void Done(bool drop);
    static TDragControl* FindTarget(const QPoint& globalPos);

    QPointer<QWidget> FSourceWidget;
    TDragControl* FSource = nullptr;
    QPointer<QWidget> FTargetWidget;
    TDragControl* FTarget = nullptr;
    bool FActive = false;
    bool FAccepted = false;
    bool FCursorSet = false;
    int FThreshold = DefaultThreshold;
    QPoint FStartPos;
    QPoint FLastPos;
    QPoint FLastPressPos;
};
