/*
 * Installs a paint filter on the view and a zero-interval timer that asks for a repaint on every
 * pass of the event loop; each paint counts itself, checks the override cursor and copies the
 * progress box's title and text. The view must outlive the watcher, whose destructor removes the
 * filter.
 */
#include "support/ProgressWatcher.h"
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

TProgressWatcher::TProgressWatcher(QWidget* view, bool pressCancel) : View(view), PressCancel(pressCancel)
{
    View->installEventFilter(this);
    Repaint.setInterval(0);
    QObject::connect(&Repaint, &QTimer::timeout, [this] {
        View->update();
        if (QProgressDialog* box = Box(); box && PressCancel && !Cancelled) {
            // Set before the click, so the watcher presses Cancel at most once.
            Cancelled = true;
            box->findChild<QPushButton*>()->click();
        }
    });
    Repaint.start();
}

TProgressWatcher::~TProgressWatcher()
{
    View->removeEventFilter(this);
}

QProgressDialog* TProgressWatcher::Box()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("SaveProgress") && w->isVisible())
            return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

bool TProgressWatcher::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return false;
    ++Paints;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (!cursor || cursor->shape() != Qt::WaitCursor)
        ++PaintsWithoutWaitCursor;
    if (QProgressDialog* box = Box()) {
        BoxTitle = box->windowTitle();
        BoxText = box->labelText();
    }
    return false;
}
