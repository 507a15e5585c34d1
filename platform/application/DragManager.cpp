/*
 * Runs drag and drop between the program's own controls. Each TDragControl hands its drag requests
 * to one TDragManager, which filters the whole application's mouse and key events. The manager
 * records each press so BeginDrag can start from it. It holds the drag pending until the pointer
 * passes the threshold, then DragTo finds the control under the pointer and sends it enter, move
 * and leave calls. Done takes copies of the source and target, resets, and only then fires the
 * drop or leave and the source's end. Source and target are kept as mixin pointers plus QPointers
 * to their widgets, so a deleted widget is noticed.
 */
#include "platform/application/DragManager.h"
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdlib>

TDragControl::TDragControl()
{
    TDragManager::Instance();
}

TDragControl::~TDragControl()
{
    // Clears this control from the manager without firing anything, so no drag state points at a
    // destroyed control.
    TDragManager::Instance().Forget(this);
}

void TDragControl::BeginDrag(bool immediate, int threshold)
{
    // A threshold of 0 activates on the first move, because the distance test in eventFilter uses
    // strict "less than".
    TDragManager::Instance().BeginDrag(this, immediate, threshold < 0 ? TDragManager::DefaultThreshold : threshold);
}

void TDragControl::EndDrag(bool drop)
{
    // A control that is not the current source cannot end another control's drag.
    if (Dragging())
        TDragManager::Instance().EndDrag(drop);
}

bool TDragControl::Dragging() const
{
    // Source() turns null once the source widget is deleted, so Dragging then reports false.
    return TDragManager::Instance().Source() == this;
}

void TDragControl::DoStartDrag()
{
    if (OnStartDrag)
        OnStartDrag(DragWidget());
}

void TDragControl::DoEndDrag(QObject* target, int x, int y)
{
    if (OnEndDrag)
        OnEndDrag(DragWidget(), target, x, y);
}

bool TDragControl::DragOver(QObject* source, int x, int y, TDragState state)
{
    if (!OnDragOver)
        return false;
    bool accept = true;
    // Accept comes in true, so a handler that never touches it accepts; a control with no handler
    // refuses.
    OnDragOver(DragWidget(), source, x, y, state, accept);
    return accept;
}

void TDragControl::DragDrop(QObject* source, int x, int y)
{
    if (OnDragDrop)
        OnDragDrop(DragWidget(), source, x, y);
}

QWidget* TDragControl::DragWidget()
{
    // Gives nullptr when the mixin is not part of a QWidget; BeginDrag then refuses to start.
    return dynamic_cast<QWidget*>(this);
}

TDragManager& TDragManager::Instance()
{
    // Created with the first drag control, so that it sees the presses that
    // start drags; lives until the program ends.
    static TDragManager* manager = new TDragManager;
    return *manager;
}

TDragManager::TDragManager()
{
    // If no QApplication exists at first use, no filter is installed, and the static instance
    // never installs one later.
    if (qApp)
        qApp->installEventFilter(this);
}

TDragControl* TDragManager::Source() const
{
    return FSourceWidget ? FSource : nullptr;
}

void TDragManager::BeginDrag(TDragControl* source, bool immediate, int threshold)
{
    // Only one drag at a time: a BeginDrag while another is pending or active is ignored.
    if (Source() || !source || !source->DragWidget())
        return;
    Reset();
    FSource = source;
    FSourceWidget = source->DragWidget();
    FThreshold = threshold;
    // Distances are measured from the press the filter recorded, not from where the cursor is now.
    FStartPos = FLastPressPos;
    FLastPos = FStartPos;
    source->DoStartDrag();
    // OnStartDrag may have ended or replaced the drag; this check keeps immediate activation from
    // reviving it.
    if (immediate && Source() == source) {
        FActive = true;
        DragTo(FStartPos);
    }
}

void TDragManager::Forget(TDragControl* control)
{
    if (control == FTarget) {
        FTarget = nullptr;
        FTargetWidget = nullptr;
        FAccepted = false;
    }
    if (control == FSource)
        Reset();
}

void TDragManager::Reset()
{
    FSource = nullptr;
    FSourceWidget = nullptr;
    FTarget = nullptr;
    FTargetWidget = nullptr;
    FActive = false;
    FAccepted = false;
    // Override cursors stack, so the cursor is restored only when this manager pushed one.
    if (FCursorSet) {
        FCursorSet = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

void TDragManager::EndDrag(bool drop)
{
    Done(drop);
}

TDragControl* TDragManager::FindTarget(const QPoint& globalPos)
{
    // Walks from the deepest widget up through its parents, stopping at the window, so a control
    // in another window is never the target.
    for (QWidget* w = QApplication::widgetAt(globalPos); w; w = w->parentWidget()) {
        if (auto* control = dynamic_cast<TDragControl*>(w))
            return control;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void TDragManager::DragTo(const QPoint& globalPos)
{
    FLastPos = globalPos;
    TDragControl* source = FSource;
    QObject* sourceObject = FSourceWidget;
    TDragControl* target = FindTarget(globalPos);
    QWidget* targetWidget = target ? target->DragWidget() : nullptr;

    // Comparing the widget too treats a target whose widget was deleted as a change of target.
    if (target != FTarget || targetWidget != FTargetWidget.data()) {
        TDragControl* old = FTarget;
        QPointer<QWidget> oldWidget = FTargetWidget;
        FTarget = target;
        FTargetWidget = targetWidget;
        FAccepted = false;
        // A target whose widget is gone gets no leave call.
        if (old && oldWidget) {
            const QPoint p = oldWidget->mapFromGlobal(globalPos);
            old->DragOver(sourceObject, p.x(), p.y(), TDragState::dsDragLeave);
        }
        // The leave handler may have ended the drag; if so, the new target is not told.
        if (Source() != source)
            return;
        if (target) {
            const QPoint p = targetWidget->mapFromGlobal(globalPos);
            FAccepted = target->DragOver(sourceObject, p.x(), p.y(), TDragState::dsDragEnter);
        }
    } else if (target) {
        const QPoint p = targetWidget->mapFromGlobal(globalPos);
        FAccepted = target->DragOver(sourceObject, p.x(), p.y(), TDragState::dsDragMove);
    }
    // A handler may have ended the drag; Reset has then restored the cursor, so it must not be set
    // again.
    if (Source() != source)
        return;

    const QCursor cursor(FAccepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    if (FCursorSet) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        FCursorSet = true;
    }
}

void TDragManager::Done(bool drop)
{
    if (!FSource)
        return;
    TDragControl* source = FSource;
    QPointer<QWidget> sourceWidget = FSourceWidget;
    // A drag that never became active has no target, so a release before the threshold gives only
    // OnEndDrag with nullptr.
    TDragControl* target = FActive ? FTarget : nullptr;
    QPointer<QWidget> targetWidget = FActive ? FTargetWidget : QPointer<QWidget>();
    const bool accepted = drop && target && targetWidget && FAccepted;
    // The local position is worked out before Reset, while the copies are still valid.
    const QPoint local = targetWidget ? targetWidget->mapFromGlobal(FLastPos) : QPoint();

    // Reset runs before any handler fires, so a handler may start a new drag; the copies above
    // keep what the calls need.
    Reset();

    if (target && targetWidget) {
        if (accepted)
            target->DragDrop(sourceWidget, local.x(), local.y());
        else
            target->DragOver(sourceWidget, local.x(), local.y(), TDragState::dsDragLeave);
    }
    if (sourceWidget) {
        if (accepted)
            source->DoEndDrag(targetWidget, local.x(), local.y());
        else
            source->DoEndDrag(nullptr, 0, 0);
    }
}

bool TDragManager::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        FLastPressPos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        return false;
    case QEvent::MouseMove: {
        if (!FSource)
            return false;
        if (!FSourceWidget) {
            Done(false);
            return false;
        }
        const QPoint pos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!FActive) {
            // With threshold 6 and a start at (100,100), a move to (105,103) stays pending and is
            // swallowed; a move to (106,100) activates.
            if (std::abs(pos.x() - FStartPos.x()) < FThreshold && std::abs(pos.y() - FStartPos.y()) < FThreshold)
                return true;
            FActive = true;
        }
        DragTo(pos);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!FSource)
            return false;
        if (FActive)
            FLastPos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // A release always ends the drag with a drop requested and is swallowed; Done decides
        // whether it actually drops.
        Done(true);
        return true;
    case QEvent::KeyPress:
        if (!FSource || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        Done(false);
        return true;
    default:
        return false;
    }
}
