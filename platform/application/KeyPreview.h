#pragma once
// A form's key preview: every key pressed or released in a window reaches
// the form's OnKeyDown / OnKeyUp before the focused control sees it. A
// handler that sets the key to 0 consumes it, and the control never gets it.
#include "platform/application/Events.h"
#include <QObject>
#include <QPointer>
#include <QWidget>

class TKeyPreview : public QObject {
    Q_OBJECT
public:
    // Previews the keys of form and of every control inside it; the handlers
    // get form as their sender. The preview ends with this object or the form.
    explicit TKeyPreview(QWidget* form);
    ~TKeyPreview() override;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> FForm;
    // The event last previewed and where it went: Qt hands a key event that
    // a control ignored on to its parents, and the form must see it once.
    const QEvent* FLastEvent = nullptr;
    int FLastType = 0;
    int FLastKey = 0;
    quint64 FLastTimestamp = 0;
    QPointer<QWidget> FLastReceiver;
};
