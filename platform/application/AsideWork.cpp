/*
 * Runs the aside work: a thread pool that makes threads on demand up to a cap, a per-thread chain
 * of waiters, and Wait, which polls the caller's readiness test through the current waiter. Start
 * queues a job and adds a thread only when queued jobs outnumber idle threads. Run loops on each
 * thread, taking jobs in order and releasing the lock while a job runs. Destruction marks the pool
 * as quitting, drops queued jobs and joins the threads through their stop tokens.
 */
#include "platform/application/AsideWork.h"
#include <algorithm>
#include <sched.h>
#include <system_error>

namespace {

thread_local TAsideWaiter* tWaiter = nullptr;
thread_local bool tOnPoolThread = false;

// The aside threads: a pool of their own, so that other users of threads
// neither wait for them nor hold them up; kept for the next save's pictures.
TWorkPool& AsidePool()
{
    // Made on first use and kept for the rest of the process, with at least two threads even on
    // one processor.
    static TWorkPool pool(std::max(2u, UsableProcessors()));
    return pool;
}

}  // namespace

unsigned UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return unsigned(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

TWorkPool::TWorkPool(size_t maxThreads) : FMaxThreads(std::max<size_t>(1, maxThreads)) {}

TWorkPool::~TWorkPool()
{
    std::vector<std::jthread> threads;
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FQuit = true;
        FJobs.clear();
        threads.swap(FThreads);
    }
    // Each thread is asked to stop, which wakes it, and joined.
    threads.clear();
}

bool TWorkPool::OnPoolThread()
{
    return tOnPoolThread;
}

void TWorkPool::AddThread()
{
    FThreads.emplace_back([this](const std::stop_token& stop) { Run(stop); });
}

void TWorkPool::Start(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        if (FQuit)
            return;
        FJobs.push_back(std::move(job));
        // With two idle threads and three queued jobs, one more thread is made if the cap allows.
        if (FIdle < FJobs.size() && FThreads.size() < FMaxThreads) {
            try {
                AddThread();
            } catch (const std::system_error&) {
                // The threads there are take the job in turn.
                if (FThreads.empty()) {
                    // With no thread at all the job could never run, so it is taken back and the
                    // error rethrown.
                    FJobs.pop_back();
                    throw;
                }
            }
        }
    }
    // Notified after the lock is released, so the woken thread can take the lock at once.
    FWake.notify_one();
}

size_t TWorkPool::StartThreads(size_t count)
{
    const std::lock_guard<std::mutex> lock(FMutex);
    try {
        while (!FQuit && FThreads.size() < std::min(count, FMaxThreads))
            AddThread();
    } catch (const std::system_error&) {
    }
    return FThreads.size();
}

void TWorkPool::Run(const std::stop_token& stop)
{
    tOnPoolThread = true;
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        ++FIdle;
        // Returns false when a stop comes with no job queued; FIdle counts the threads parked
        // here, and Start reads it.
        const bool hasJob = FWake.wait(lock, stop, [this] { return !FJobs.empty(); });
        --FIdle;
        if (!hasJob || stop.stop_requested())
            return;
        std::function<void()> job = std::move(FJobs.front());
        FJobs.pop_front();
        // Other threads can take and queue jobs while this one runs; the job is destroyed before
        // relocking, so what it holds is freed outside the lock.
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
}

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
    AsidePool().Start(std::move(job));
}

void AsideWork::Wait(const std::function<bool(int milliseconds)>& ready)
{
    TAsideWaiter* waiter = TAsideWaiter::Current();
    if (!waiter) {
        // With no waiter, ready(-1) blocks until the work is done.
        ready(-1);
        return;
    }
    // Work already done needs no Waiting call.
    if (ready(0))
        return;
    do {
        // Waiting runs first, then readiness is tested for up to 20 ms, and this repeats until the
        // work is done.
        waiter->Waiting();
    } while (!ready(20));
}
