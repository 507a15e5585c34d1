// A window whose native window another X client destroyed closes, but not
// while the program waits for work aside nor while a modal box is open;
// the notice of another window's destruction changes nothing.
#include "platform/application/AsideWork.h"
#include "platform/application/CloseWhenDestroyed.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

struct TCountingCloses : QWidget {
    int Closes = 0;
    void closeEvent(QCloseEvent* event) override
    {
        ++Closes;
        event->accept();
    }
};

struct TIdleWaiter : TAsideWaiter {
    void Waiting() override {}
};

// The DestroyNotify event of the X window id, as the xcb platform hands it
// on.
bool NotifyDestroyed(TCloseWhenDestroyed& watch, WId id)
{
    uint8_t event[32] = {};
    event[0] = 17;
    const auto window = uint32_t(id);
    for (int i = 0; i < 4; ++i) {
        event[4 + i] = uint8_t(window >> (8 * i));
        event[8 + i] = uint8_t(window >> (8 * i));
    }
    return watch.nativeEventFilter(QByteArrayLiteral("xcb_generic_event_t"), event, nullptr);
}

// Runs the event loop for ms milliseconds.
void RunEventsFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

TEST(CloseWhenDestroyed, TheWindowClosesOnceTheProgramIsFree)
{
    TCountingCloses window;
    window.show();
    TCloseWhenDestroyed watch(window);

    // Another window's destruction, and other events, pass by.
    EXPECT_FALSE(NotifyDestroyed(watch, window.winId() + 1));
    RunEventsFor(120);
    EXPECT_FALSE(watch.Destroyed());

    {
        // Long work is waited for, then a modal box is open.
        auto waiter = std::make_unique<TIdleWaiter>();
        EXPECT_FALSE(NotifyDestroyed(watch, window.winId()));
        EXPECT_TRUE(watch.Destroyed());
        RunEventsFor(150);
        EXPECT_EQ(window.Closes, 0);
        waiter.reset();
        QDialog box(&window);
        box.setModal(true);
        box.show();
        RunEventsFor(150);
        EXPECT_EQ(window.Closes, 0);
    }
    RunEventsFor(150);
    EXPECT_EQ(window.Closes, 1);
    EXPECT_FALSE(window.isVisible());
    // Once.
    RunEventsFor(120);
    EXPECT_EQ(window.Closes, 1);
}
