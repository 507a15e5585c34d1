#include "platform/application/CloseWhenDestroyed.h"
#include "platform/application/AsideWork.h"
#include <QApplication>
#include <cstdint>

namespace {
// The X protocol's DestroyNotify event as the xcb platform hands it on.
struct TXcbDestroyNotify {
    uint8_t ResponseType;
    uint8_t Pad;
    uint16_t Sequence;
    uint32_t Event;
    uint32_t Window;
};
constexpr uint8_t XcbDestroyNotify = 17;
// The response type's top bit marks an event another client sent.
constexpr uint8_t XcbSentEvent = 0x80;
}  // namespace

TCloseWhenDestroyed::TCloseWhenDestroyed(QWidget& window) : FWindow(&window)
{
    FRetry.setInterval(50);
    connect(&FRetry, &QTimer::timeout, this, [this] { TryClose(); });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TCloseWhenDestroyed::~TCloseWhenDestroyed()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TCloseWhenDestroyed::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message || !FWindow)
        return false;
    const auto* event = static_cast<const TXcbDestroyNotify*>(message);
    // A window Qt destroys itself has no id of its widget's any more by the
    // time its notice comes.
    const WId id = FWindow->internalWinId();
    if ((event->ResponseType & ~XcbSentEvent) == XcbDestroyNotify && id != 0 && event->Window == id)
        WindowDestroyed();
    return false;
}

void TCloseWhenDestroyed::WindowDestroyed()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    // From the event loop, not from inside the window system's event.
    FRetry.start();
}

void TCloseWhenDestroyed::TryClose()
{
    if (!FWindow) {
        FRetry.stop();
        return;
    }
    // Waiting for work, or in a modal box's loop: later.
    if (TAsideWaiter::Current() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    FRetry.stop();
    FWindow->close();
}
