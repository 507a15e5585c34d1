#pragma once
// Work that needs nothing but what it was given (encoding a picture,
// compressing bytes, writing a file) done on threads of its own while the
// thread that wants the result waits for it. How that thread waits is up to
// the waiter installed on it for the time of a long operation: without one
// it simply blocks; a window's waiter keeps the window painted while it
// waits and may ask the work to stop. Pieces of work run side by side, at
// most as many at once as the process has processors to run on.
//
// Aside work may start and take aside work of its own: a piece taken on an
// aside thread before any thread has started it runs on the taking thread,
// so the pool never waits on itself.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <vector>

// Thrown by work that gave up because it was asked to stop, and by Take
// for such work.
class TWorkStopped : public std::exception {
public:
    const char* what() const noexcept override { return "The work was stopped"; }
};

// The processors this process may run on (its CPU affinity), at least one.
unsigned UsableProcessors();

// A small pool of threads running jobs in the order they were started.
// Threads are made as jobs come, up to maxThreads, and are kept for later
// jobs. Built on the standard library's threads and locks, so that the
// thread sanitizer sees every hand-over of work and results.
class TWorkPool {
public:
    explicit TWorkPool(size_t maxThreads);
    // Drops the jobs no thread has started and waits for the running ones.
    ~TWorkPool();
    TWorkPool(const TWorkPool&) = delete;
    TWorkPool& operator=(const TWorkPool&) = delete;

    // Runs job on one of the threads. Throws std::system_error when no
    // thread runs and none can be started.
    void Start(std::function<void()> job);
    // Starts up to count threads now; the number running.
    size_t StartThreads(size_t count);
    size_t MaxThreads() const { return FMaxThreads; }
    // True on a thread of any pool.
    static bool OnPoolThread();

private:
    void Run(const std::stop_token& stop);
    // With FMutex held: one more thread, if the cap allows.
    void AddThread();

    const size_t FMaxThreads;
    std::mutex FMutex;
    std::condition_variable_any FWake;
    std::deque<std::function<void()>> FJobs;
    size_t FIdle = 0;
    bool FQuit = false;
    // Last, so that the threads are stopped and joined before the rest goes.
    std::vector<std::jthread> FThreads;
};

// How the thread that creates it waits for aside work until the waiter goes
// (waiters nest: the latest one counts).
class TAsideWaiter {
public:
    TAsideWaiter();
    virtual ~TAsideWaiter();
    TAsideWaiter(const TAsideWaiter&) = delete;
    TAsideWaiter& operator=(const TAsideWaiter&) = delete;

    // The calling thread's waiter, or null.
    static TAsideWaiter* Current();

    // Called on the waiting thread when it starts to wait for work that is
    // not done, and then about every 20 ms until it is.
    virtual void Waiting() = 0;

    // Asks the work started while this waiter is installed to stop.
    void Stop() { FStop.request_stop(); }
    bool StopRequested() const { return FStop.stop_requested(); }
    // What the work looks at; it outlives the waiter.
    std::stop_token StopToken() const { return FStop.get_token(); }

private:
    TAsideWaiter* FOuter;
    std::stop_source FStop;
};

namespace AsideWork {
// Runs job on one of the aside threads.
void Start(std::function<void()> job);
// Waits until ready(ms) says the work is done, through the thread's waiter.
void Wait(const std::function<bool(int milliseconds)>& ready);
// Throws TWorkStopped when the token says stop.
inline void ThrowIfStopped(const std::stop_token& stop)
{
    if (stop.stop_requested())
        throw TWorkStopped();
}
}  // namespace AsideWork

// One piece of work started on an aside thread; its result is taken once.
// Work never taken is asked to stop and waited for when this goes, so it
// may use what its creator holds for as long as this exists.
//
// Work that holds nothing of its creator's (its function owns all it uses)
// may instead be abandoned: it is asked to stop, its result is dropped, and
// it ends on its own state, its thread and memory given back as soon as it
// notices the stop. Aside work is told to stop one way only: through the
// token it is given (TPictureRequest carries it to the picture readers).
template <class T>
class TAsideWork {
public:
    // Starts work(stop token) at once; the token also says stop when the
    // waiter that was installed at the start asks it.
    explicit TAsideWork(std::function<T(const std::stop_token&)> work)
        : FState(std::make_shared<TState>(std::move(work), FStop.get_token()))
    {
        if (TAsideWaiter* waiter = TAsideWaiter::Current())
            FWaiterStop.emplace(waiter->StopToken(), [stop = FStop]() mutable { stop.request_stop(); });
        FResult = FState->Promise.get_future();
        AsideWork::Start([state = FState] { state->Run(); });
    }
    ~TAsideWork()
    {
        if (FResult.valid()) {
            Drop();
            FResult.wait();
        }
    }
    TAsideWork(const TAsideWork&) = delete;
    TAsideWork& operator=(const TAsideWork&) = delete;

    // Waits for the work through the thread's waiter; its result, or the
    // exception it threw (TWorkStopped once abandoned).
    T Take()
    {
        if (!FResult.valid())
            throw TWorkStopped();
        if (TWorkPool::OnPoolThread())
            FState->Run();
        AsideWork::Wait([this](int ms) {
            return ms < 0 ? (FResult.wait(), true)
                          : FResult.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
        });
        return FResult.get();
    }

    // Whether the work is done, waiting up to milliseconds for it (or,
    // below zero, until it is); false once abandoned or taken. For a waiter
    // that ends its wait on something else as well. On an aside thread,
    // work no thread has started runs here first, as Take runs it.
    bool Ready(int milliseconds)
    {
        if (!FResult.valid())
            return false;
        if (TWorkPool::OnPoolThread())
            FState->Run();
        if (milliseconds < 0) {
            FResult.wait();
            return true;
        }
        return FResult.wait_for(std::chrono::milliseconds(milliseconds)) == std::future_status::ready;
    }

    // Gives the work up without waiting for it: it is asked to stop, and
    // its result, when it comes, goes with it. Only for work that holds
    // nothing of its creator's.
    void Abandon()
    {
        if (!FResult.valid())
            return;
        Drop();
        FResult = std::future<T>();
    }

private:
    // Asks the work to stop; work no thread has started never starts.
    void Drop()
    {
        FStop.request_stop();
        if (FState->Claim())
            FState->Promise.set_exception(std::make_exception_ptr(TWorkStopped()));
    }

    // What the thread that runs the work and this share; the first to claim
    // it runs the work (or, when this goes first, drops it).
    struct TState {
        TState(std::function<T(const std::stop_token&)> work, std::stop_token token)
            : Work(std::move(work)), Token(std::move(token))
        {}
        bool Claim() { return !Claimed.exchange(true); }
        void Run()
        {
            if (!Claim())
                return;
            // The work and what it holds go before the result is handed
            // over, so nothing of it outlives the taking.
            std::function<T(const std::stop_token&)> work = std::move(Work);
            try {
                if constexpr (std::is_void_v<T>) {
                    work(Token);
                    work = nullptr;
                    Promise.set_value();
                } else {
                    T value = work(Token);
                    work = nullptr;
                    Promise.set_value(std::move(value));
                }
            } catch (...) {
                work = nullptr;
                Promise.set_exception(std::current_exception());
            }
        }
        std::function<T(const std::stop_token&)> Work;
        const std::stop_token Token;
        std::atomic<bool> Claimed{false};
        std::promise<T> Promise;
    };

    std::stop_source FStop;
    std::shared_ptr<TState> FState;
    // Passes the waiter's stop on to the work.
    std::optional<std::stop_callback<std::function<void()>>> FWaiterStop;
    std::future<T> FResult;
};
