/*
 * Sets the override cursor only on the GUI thread, or when no application exists, and restores it
 * only if it set it.
 */
#include "platform/application/CursorGuard.h"
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

TCursorGuard::TCursorGuard(Qt::CursorShape shape)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        return;
    QGuiApplication::setOverrideCursor(QCursor(shape));
    FShown = true;
}

TCursorGuard::~TCursorGuard()
{
    if (FShown)
        QGuiApplication::restoreOverrideCursor();
}
