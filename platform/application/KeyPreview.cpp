/*
 * Filters key events application-wide before their receivers see them. It keeps only events aimed
 * at the form or its descendants and skips the same event handed on to parents. It passes the
 * virtual key to OnKeyDown or OnKeyUp with the form as sender, and swallows the event when the
 * handler zeroes the key.
 */
#include "platform/application/KeyPreview.h"
#include <QApplication>
#include <QKeyEvent>

TKeyPreview::TKeyPreview(QWidget* form) : FForm(form)
{
    qApp->installEventFilter(this);
}

TKeyPreview::~TKeyPreview()
{
    qApp->removeEventFilter(this);
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // FForm turns null when the form is destroyed, which leaves the filter inert.
    if (!FForm || !watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver != FForm && !FForm->isAncestorOf(receiver))
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // The same event passed on from a control to its parent was seen already.
    if (event == FLastEvent && int(event->type()) == FLastType && keyEvent->key() == FLastKey &&
        keyEvent->timestamp() == FLastTimestamp && FLastReceiver && receiver != FLastReceiver &&
        receiver->isAncestorOf(FLastReceiver))
        return false;
    FLastEvent = event;
    FLastType = int(event->type());
    FLastKey = keyEvent->key();
    FLastTimestamp = keyEvent->timestamp();
    FLastReceiver = receiver;

    const TKeyEvent& handler = event->type() == QEvent::KeyPress ? OnKeyDown : OnKeyUp;
    unsigned short key = VirtualKeyFromQt(keyEvent->key(), keyEvent->modifiers());
    // Keys with no virtual code pass through unpreviewed.
    if (!handler || key == 0)
        return false;
    handler(FForm, key, ShiftFromQt(keyEvent->modifiers()));
    if (key != 0)
        return false;
    keyEvent->accept();
    return true;
}
