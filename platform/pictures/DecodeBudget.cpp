/*
 * Tracks the bytes held (FHeld) and the number of shares (FHolders) under FMutex. Take waits on
 * FFreed, while TryTake and TryResize answer at once. A share's Release, run by its destructor or
 * when it is moved over, reaches GiveBack, which lowers both counts, wakes the waiters and calls
 * the watchers under FWatchMutex.
 */
#include "platform/pictures/DecodeBudget.h"

#include <utility>

TDecodeBudget::TDecodeBudget(int64_t bytes) : FLimit(bytes) {}

TDecodeBudget::TShare TDecodeBudget::Take(int64_t bytes)
{
    // A negative request counts as 0, so taking a share never lowers FHeld.
    if (bytes < 0)
        bytes = 0;
    std::unique_lock<std::mutex> lock(FMutex);
    // With no holder, any size fits: with a limit of 100 and nothing held, a take of 150 is
    // granted and then runs alone.
    FFreed.wait(lock, [&] { return FitsLocked(bytes); });
    FHeld += bytes;
    ++FHolders;
    return TShare(this, bytes);
}

bool TDecodeBudget::TryTake(int64_t bytes, TShare& share)
{
    if (bytes < 0)
        bytes = 0;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (!FitsLocked(bytes))
            return false;
        FHeld += bytes;
        ++FHolders;
    }
    // Assigned outside the lock, because the assignment releases the share's old holding through
    // GiveBack, which locks FMutex again.
    share = TShare(this, bytes);
    return true;
}

bool TDecodeBudget::TryResize(TShare& share, int64_t bytes)
{
    // A share of another budget, or an empty share, is refused.
    if (share.FBudget != this)
        return false;
    if (bytes < 0)
        bytes = 0;
    const int64_t growth = bytes - share.FBytes;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        // The share itself counts as room when it is the only one.
        if (growth > 0 && FHolders > 1 && FHeld + growth > FLimit)
            return false;
        FHeld += growth;
        share.FBytes = bytes;
    }
    // Only shrinking frees room, so only then are waiters woken.
    if (growth < 0) {
        FFreed.notify_all();
        CallWatchers();
    }
    return true;
}

bool TDecodeBudget::Fits(int64_t bytes) const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FitsLocked(bytes);
}

int TDecodeBudget::Watch(std::function<void()> watcher)
{
    std::lock_guard<std::mutex> lock(FWatchMutex);
    FWatchers.emplace(FNextWatch, std::move(watcher));
    return FNextWatch++;
}

void TDecodeBudget::Unwatch(int id)
{
    std::lock_guard<std::mutex> lock(FWatchMutex);
    FWatchers.erase(id);
}

void TDecodeBudget::CallWatchers()
{
    // Watchers run with FWatchMutex held, so Unwatch blocks until a running call ends, and a
    // watcher calling Watch or Unwatch would deadlock.
    std::lock_guard<std::mutex> lock(FWatchMutex);
    for (const auto& watcher : FWatchers)
        watcher.second();
}

int64_t TDecodeBudget::Held() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FHeld;
}

void TDecodeBudget::GiveBack(int64_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FHeld -= bytes;
        --FHolders;
    }
    FFreed.notify_all();
    CallWatchers();
}

TDecodeBudget::TShare::TShare(TShare&& other) noexcept
    : FBudget(std::exchange(other.FBudget, nullptr)), FBytes(std::exchange(other.FBytes, 0))
{}

TDecodeBudget::TShare& TDecodeBudget::TShare::operator=(TShare&& other) noexcept
{
    if (this != &other) {
        Release();
        FBudget = std::exchange(other.FBudget, nullptr);
        FBytes = std::exchange(other.FBytes, 0);
    }
    return *this;
}

TDecodeBudget::TShare::~TShare()
{
    Release();
}

void TDecodeBudget::TShare::Release()
{
    if (FBudget)
        FBudget->GiveBack(FBytes);
    // Clearing the fields keeps a later destructor call from giving the bytes back twice.
    FBudget = nullptr;
    FBytes = 0;
}
