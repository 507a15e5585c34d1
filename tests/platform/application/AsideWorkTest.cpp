// Work done aside: its result or its exception comes back to the thread
// that takes it, that thread's waiter is called while it waits, a stop
// asked by the waiter reaches the work, and work never taken is stopped and
// waited for; the picture encoders give up when asked to stop.
#include "platform/application/AsideWork.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PngCodec.h"
#include "support/PixelImages.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Waits until the flag is set; gives up after a minute.
bool Await(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 60000 && !flag; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

// Counts its calls and, at a chosen one, asks the work to stop or lets
// the work go on.
struct TCountingWaiter : TAsideWaiter {
    int Calls = 0;
    int StopAt = -1;
    std::atomic<bool>* Release = nullptr;
    void Waiting() override
    {
        ++Calls;
        if (Calls == StopAt)
            Stop();
        if (Release)
            *Release = true;
    }
};

}  // namespace

TEST(AsideWork, ResultsAndExceptionsComeBackToTheTakingThread)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id worker;
    TAsideWork<int> sum([&](const TStopToken&) {
        worker = std::this_thread::get_id();
        return 40 + 2;
    });
    EXPECT_EQ(sum.Take(), 42);
    EXPECT_NE(worker, caller);

    TAsideWork<void> failing([](const TStopToken&) { throw std::runtime_error("broken"); });
    EXPECT_THROW(failing.Take(), std::runtime_error);
}

TEST(AsideWork, TheWaiterIsCalledWhileTheWorkRunsAndCanStopIt)
{
    // Without a waiter the thread blocks; with one, it is called at least
    // once for work that is not done, here until the work may end.
    {
        TCountingWaiter waiter;
        std::atomic<bool> release{false};
        waiter.Release = &release;
        TAsideWork<int> work([&](const TStopToken&) { return Await(release) ? 1 : 0; });
        EXPECT_EQ(work.Take(), 1);
        EXPECT_GE(waiter.Calls, 1);
    }
    // A stop the waiter asks for reaches the work through its token.
    {
        TCountingWaiter waiter;
        waiter.StopAt = 1;
        TAsideWork<int> work([](const TStopToken& stop) {
            while (!stop.StopRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stop.ThrowIfStopped();
            return 0;
        });
        EXPECT_THROW(work.Take(), TWorkStopped);
        EXPECT_TRUE(waiter.StopRequested());
    }
    // Waiters nest; the one installed last waits.
    TCountingWaiter outer;
    {
        TCountingWaiter inner;
        EXPECT_EQ(TAsideWaiter::Current(), &inner);
    }
    EXPECT_EQ(TAsideWaiter::Current(), &outer);
}

TEST(AsideWork, WorkNeverTakenIsStoppedAndWaitedFor)
{
    std::atomic<bool> started{false}, ended{false};
    {
        TAsideWork<int> work([&](const TStopToken& stop) {
            started = true;
            while (!stop.StopRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ended = true;
            return 0;
        });
        ASSERT_TRUE(Await(started));
    }
    EXPECT_TRUE(ended);
}

TEST(AsideWork, TheEncodersGiveUpWhenAskedToStop)
{
    const QImage picture = NoiseImage(300, 200);
    std::atomic<bool> stop{true};
    const TStopToken stopped(&stop, nullptr);
    EXPECT_THROW(TJpegCodec::Encode(picture, TJpegCodec::DefaultQuality, &stopped), TWorkStopped);
    EXPECT_THROW(TPngCodec::Encode(picture, &stopped), TWorkStopped);
    // A token that says go on changes nothing.
    stop = false;
    EXPECT_EQ(TJpegCodec::Encode(picture, TJpegCodec::DefaultQuality, &stopped), TJpegCodec::Encode(picture));
    EXPECT_EQ(TPngCodec::Encode(picture, &stopped), TPngCodec::Encode(picture));
}
