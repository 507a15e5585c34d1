// Work done aside: its result or its exception comes back to the thread
// that takes it, that thread's waiter is called while it waits, a stop
// asked by the waiter reaches the work, work never taken is stopped and
// waited for, and abandoned work is stopped and waited for by no one; the
// picture encoders give up when asked to stop.
#include "platform/application/AsideWork.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PngCodec.h"
#include "support/PixelImages.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sched.h>
#include <vector>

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
    TAsideWork<int> sum([&](const std::stop_token&) {
        worker = std::this_thread::get_id();
        return 40 + 2;
    });
    EXPECT_EQ(sum.Take(), 42);
    EXPECT_NE(worker, caller);

    TAsideWork<void> failing([](const std::stop_token&) { throw std::runtime_error("broken"); });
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
        TAsideWork<int> work([&](const std::stop_token&) { return Await(release) ? 1 : 0; });
        EXPECT_EQ(work.Take(), 1);
        EXPECT_GE(waiter.Calls, 1);
    }
    // A stop the waiter asks for reaches the work through its token.
    {
        TCountingWaiter waiter;
        waiter.StopAt = 1;
        TAsideWork<int> work([](const std::stop_token& stop) {
            while (!stop.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            AsideWork::ThrowIfStopped(stop);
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
        TAsideWork<int> work([&](const std::stop_token& stop) {
            started = true;
            while (!stop.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ended = true;
            return 0;
        });
        ASSERT_TRUE(Await(started));
    }
    EXPECT_TRUE(ended);
}

TEST(AsideWork, AbandonedWorkIsAskedToStopAndEndsOnItsOwn)
{
    // The work sees the stop, then goes on until it is let go: the one who
    // abandoned it waits for none of that, and what the work holds goes
    // when it ends.
    std::atomic<bool> started{false}, sawStop{false}, release{false};
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> holding = held;
    {
        TAsideWork<int> work([&, held = std::move(held)](const std::stop_token& stop) {
            started = true;
            while (!stop.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawStop = true;
            return Await(release) ? 1 : 0;
        });
        ASSERT_TRUE(Await(started));
        EXPECT_FALSE(work.Ready(0));
        work.Abandon();
        EXPECT_FALSE(work.Ready(0));
        EXPECT_THROW(work.Take(), TWorkStopped);
        work.Abandon();  // once is enough
    }
    EXPECT_TRUE(Await(sawStop));
    EXPECT_FALSE(holding.expired());
    release = true;
    for (int i = 0; i < 60000 && !holding.expired(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(holding.expired());
}

TEST(AsideWork, TheEncodersGiveUpWhenAskedToStop)
{
    const QImage picture = NoiseImage(300, 200);
    std::stop_source source;
    source.request_stop();
    const std::stop_token stopped = source.get_token();
    EXPECT_THROW(TJpegCodec::Encode(picture, TJpegCodec::DefaultQuality, &stopped), TWorkStopped);
    EXPECT_THROW(TPngCodec::Encode(picture, &stopped), TWorkStopped);
    // A token that says go on changes nothing.
    const std::stop_token going = std::stop_source().get_token();
    EXPECT_EQ(TJpegCodec::Encode(picture, TJpegCodec::DefaultQuality, &going), TJpegCodec::Encode(picture));
    EXPECT_EQ(TPngCodec::Encode(picture, &going), TPngCodec::Encode(picture));
}

TEST(AsideWork, AsideWorkThatTakesAsideWorkNeverWaitsOnThePool)
{
    // More pieces than the pool has threads, each starting and taking
    // pieces of its own: every thread may be busy with a piece that waits
    // for pieces no thread has started yet.
    const int outer = int(std::max(2u, UsableProcessors())) * 3;
    std::vector<std::unique_ptr<TAsideWork<int>>> pieces;
    for (int i = 0; i < outer; ++i)
        pieces.push_back(std::make_unique<TAsideWork<int>>([i](const std::stop_token&) {
            std::vector<std::unique_ptr<TAsideWork<int>>> inner;
            for (int j = 0; j < 4; ++j)
                inner.push_back(std::make_unique<TAsideWork<int>>([i, j](const std::stop_token&) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    return i * 10 + j;
                }));
            int sum = 0;
            for (auto& piece : inner)
                sum += piece->Take();
            return sum;
        }));
    for (int i = 0; i < outer; ++i)
        EXPECT_EQ(pieces[size_t(i)]->Take(), i * 40 + 6);
}

TEST(AsideWork, ThePoolRunsAtMostItsThreadsAndAsManyAsTheProcessMayUse)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
    EXPECT_EQ(UsableProcessors(), unsigned(CPU_COUNT(&set)));
    // Pinned to one processor, the process may use one.
    std::thread pinned([] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        EXPECT_EQ(UsableProcessors(), 1u);
    });
    pinned.join();

    TWorkPool pool(2);
    std::mutex mutex;
    int running = 0, most = 0, done = 0;
    std::condition_variable finished;
    for (int i = 0; i < 12; ++i)
        pool.Start([&] {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                most = std::max(most, ++running);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const std::lock_guard<std::mutex> lock(mutex);
            --running;
            ++done;
            finished.notify_all();
        });
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(finished.wait_for(lock, std::chrono::seconds(30), [&] { return done == 12; }));
    EXPECT_LE(most, 2);
}
