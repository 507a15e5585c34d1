#pragma once
// Another X client may destroy a window of the program (a session tool,
// `xdotool windowclose`): Qt does not notice, and the program would live on
// with nothing on screen to close it by. This watches a top-level window for
// that and then closes it as the window manager's close button does, once
// the program is free to: not while long work is waited for (a save, an
// import; the window refuses to close then) nor while a modal box or a
// popup is open. The window's own close handling decides what the close
// does (asking about a changed design); the last window closed ends the
// program.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class TCloseWhenDestroyed : public QObject, public QAbstractNativeEventFilter {
public:
    explicit TCloseWhenDestroyed(QWidget& window);
    ~TCloseWhenDestroyed() override;

    // Sees the window system's events before Qt does; passes them all on.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // What the destruction of the window's native window sets off.
    void WindowDestroyed();
    bool Destroyed() const { return FDestroyed; }

private:
    void TryClose();

    QPointer<QWidget> FWindow;
    QTimer FRetry;
    bool FDestroyed = false;
};
