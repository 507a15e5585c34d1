#pragma once
// The memory that picture reads running at once on several threads may
// take together. A read takes its share once it knows its picture's size,
// before it allocates, and holds it while it holds the picture; a read that
// does not fit beside the others waits until they give theirs back. A read
// larger than the whole budget waits until no other holds any, then runs
// alone. A thread never waits while it holds a share itself, so the reads
// cannot wait on each other in a circle.
//
// A reader that must not wait (a thread others' jobs queue behind) asks
// with TryTake and TryResize instead, and when its bytes cannot be had
// gives back what it holds, throws TBusy with the bytes it needs, and is
// tried again once the budget has room: watchers are called each time
// bytes are given back.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>

class TDecodeBudget {
public:
    explicit TDecodeBudget(int64_t bytes);
    TDecodeBudget(const TDecodeBudget&) = delete;
    TDecodeBudget& operator=(const TDecodeBudget&) = delete;

    // A share of the budget, given back when it goes.
    class TShare {
    public:
        TShare() = default;
        TShare(TShare&& other) noexcept;
        TShare& operator=(TShare&& other) noexcept;
        ~TShare();
        int64_t Bytes() const { return FBytes; }
        // Whether this is a share of a budget.
        bool Holds() const { return FBudget != nullptr; }

    private:
        friend class TDecodeBudget;
        TShare(TDecodeBudget* budget, int64_t bytes) : FBudget(budget), FBytes(bytes) {}
        void Release();
        TDecodeBudget* FBudget = nullptr;
        int64_t FBytes = 0;
    };

    // Thrown by a read that does not wait: the bytes it needs in all.
    class TBusy : public std::exception {
    public:
        explicit TBusy(int64_t bytes) : FBytes(bytes) {}
        int64_t Bytes() const { return FBytes; }
        const char* what() const noexcept override { return "The picture waits for memory"; }

    private:
        int64_t FBytes;
    };

    // Waits until bytes fit beside the shares held, then takes them.
    TShare Take(int64_t bytes);
    // Takes bytes into share when they fit now; false otherwise.
    bool TryTake(int64_t bytes, TShare& share);
    // Makes a share of this budget bytes large: smaller at once, larger
    // when the growth fits now (or no other share is held); false when it
    // does not, the share unchanged.
    bool TryResize(TShare& share, int64_t bytes);
    // Whether a share of bytes would be had now.
    bool Fits(int64_t bytes) const;

    // Calls watcher, on the thread that gives bytes back, each time bytes
    // are given back, until Unwatch; it must not take or give back shares.
    int Watch(std::function<void()> watcher);
    // Ends a watch; when this returns, the watcher is not running and is
    // never called again.
    void Unwatch(int id);

    int64_t Limit() const { return FLimit; }
    // The bytes held now.
    int64_t Held() const;

private:
    void GiveBack(int64_t bytes);
    void CallWatchers();
    // With FMutex held.
    bool FitsLocked(int64_t bytes) const { return FHolders == 0 || FHeld + bytes <= FLimit; }

    const int64_t FLimit;
    mutable std::mutex FMutex;
    std::condition_variable FFreed;
    int64_t FHeld = 0;
    int FHolders = 0;
    std::mutex FWatchMutex;
    std::map<int, std::function<void()>> FWatchers;
    int FNextWatch = 0;
};
