#include "platform/application/AsideWork.h"
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

thread_local TAsideWaiter* tWaiter = nullptr;

// The aside threads: a pool of their own, so that other users of threads
// neither wait for them nor hold them up. Threads are made as work comes,
// up to one per core, and are kept for the next save's pictures. Built on
// the standard library's threads and locks, so that the thread sanitizer
// sees every hand-over of work and results.
class TAsidePool {
public:
    TAsidePool() : FMaxThreads(std::max(2u, std::thread::hardware_concurrency())) {}
    ~TAsidePool()
    {
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FQuit = true;
        }
        FWake.notify_all();
        for (std::thread& thread : FThreads)
            thread.join();
    }
    TAsidePool(const TAsidePool&) = delete;
    TAsidePool& operator=(const TAsidePool&) = delete;

    void Start(std::function<void()> job)
    {
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FJobs.push_back(std::move(job));
            if (FIdle < FJobs.size() && FThreads.size() < FMaxThreads)
                FThreads.emplace_back([this] { Run(); });
        }
        FWake.notify_one();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(FMutex);
        for (;;) {
            ++FIdle;
            FWake.wait(lock, [this] { return FQuit || !FJobs.empty(); });
            --FIdle;
            if (FJobs.empty())
                return;
            std::function<void()> job = std::move(FJobs.front());
            FJobs.pop_front();
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
        }
    }

    const size_t FMaxThreads;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<std::function<void()>> FJobs;
    std::vector<std::thread> FThreads;
    size_t FIdle = 0;
    bool FQuit = false;
};

TAsidePool& Pool()
{
    static TAsidePool pool;
    return pool;
}

}  // namespace

TAsideWaiter::TAsideWaiter() : FOuter(tWaiter)
{
    tWaiter = this;
}

TAsideWaiter::~TAsideWaiter()
{
    tWaiter = FOuter;
}

TAsideWaiter* TAsideWaiter::Current()
{
    return tWaiter;
}

void AsideWork::Start(std::function<void()> job)
{
    Pool().Start(std::move(job));
}

void AsideWork::Wait(const std::function<bool(int milliseconds)>& ready)
{
    TAsideWaiter* waiter = TAsideWaiter::Current();
    if (!waiter) {
        ready(-1);
        return;
    }
    if (ready(0))
        return;
    do {
        waiter->Waiting();
    } while (!ready(20));
}
