/*
 * Pumps the Qt event loop in short slices, deleting deleteLater objects as well, until a condition
 * holds or the time runs out.
 */
#include "support/EventWait.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // done() is asked once more, so a condition that became true during the last slice still
        // counts.
        if (timer.elapsed() >= timeoutMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

void ProcessEventsFor(int ms)
{
    ProcessEventsUntil([] { return false; }, ms);
}
