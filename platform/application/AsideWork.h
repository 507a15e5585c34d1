#pragma once
// Work that needs nothing but what it was given (encoding a picture,
// compressing bytes, writing a file) done on threads of its own while the
// thread that wants the result waits for it. How that thread waits is up to
// the waiter installed on it for the time of a long operation: without one
// it simply blocks; a window's waiter keeps the window painted while it
// waits and may ask the work to stop. Pieces of work run side by side, at
// most as many at once as the machine has cores.
#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

// Thrown by work that gave up because it was asked to stop, and by Take
// for such work.
class TWorkStopped : public std::exception {
public:
    const char* what() const noexcept override { return "The work was stopped"; }
};

// Says whether a piece of work has been asked to stop; the work looks at it
// between its steps (a row of a picture, a block of bytes).
class TStopToken {
public:
    TStopToken() = default;
    TStopToken(const std::atomic<bool>* own, const std::atomic<bool>* waiter) : FOwn(own), FWaiter(waiter) {}
    bool StopRequested() const
    {
        return (FOwn && FOwn->load(std::memory_order_relaxed)) || (FWaiter && FWaiter->load(std::memory_order_relaxed));
    }
    // Throws TWorkStopped when asked to stop.
    void ThrowIfStopped() const
    {
        if (StopRequested())
            throw TWorkStopped();
    }

private:
    const std::atomic<bool>* FOwn = nullptr;
    const std::atomic<bool>* FWaiter = nullptr;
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
    void Stop() { FStop->store(true); }
    bool StopRequested() const { return FStop->load(); }
    // The flag the work looks at; it outlives the waiter.
    std::shared_ptr<const std::atomic<bool>> StopFlag() const { return FStop; }

private:
    TAsideWaiter* FOuter;
    std::shared_ptr<std::atomic<bool>> FStop = std::make_shared<std::atomic<bool>>(false);
};

namespace AsideWork {
// Runs job on one of the aside threads.
void Start(std::function<void()> job);
// Waits until ready(ms) says the work is done, through the thread's waiter.
void Wait(const std::function<bool(int milliseconds)>& ready);
}  // namespace AsideWork

// One piece of work started on an aside thread; its result is taken once.
// Work never taken is asked to stop and waited for when this goes, so it
// may use what its creator holds for as long as this exists.
template <class T>
class TAsideWork {
public:
    // Starts work(stop token) at once; the token also says stop when the
    // waiter that was installed at the start asks it.
    explicit TAsideWork(std::function<T(const TStopToken&)> work)
    {
        if (TAsideWaiter* waiter = TAsideWaiter::Current())
            FWaiterStop = waiter->StopFlag();
        auto promise = std::make_shared<std::promise<T>>();
        FResult = promise->get_future();
        const TStopToken token(FOwnStop.get(), FWaiterStop.get());
        AsideWork::Start([promise, token, work = std::move(work)] {
            try {
                if constexpr (std::is_void_v<T>) {
                    work(token);
                    promise->set_value();
                } else {
                    promise->set_value(work(token));
                }
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        });
    }
    ~TAsideWork()
    {
        if (FResult.valid()) {
            FOwnStop->store(true);
            FResult.wait();
        }
    }
    TAsideWork(const TAsideWork&) = delete;
    TAsideWork& operator=(const TAsideWork&) = delete;

    // Waits for the work through the thread's waiter; its result, or the
    // exception it threw.
    T Take()
    {
        AsideWork::Wait([this](int ms) {
            return ms < 0 ? (FResult.wait(), true)
                          : FResult.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
        });
        return FResult.get();
    }

private:
    // Held apart from the work so that their addresses stay put.
    std::unique_ptr<std::atomic<bool>> FOwnStop = std::make_unique<std::atomic<bool>>(false);
    std::shared_ptr<const std::atomic<bool>> FWaiterStop;
    std::future<T> FResult;
};
