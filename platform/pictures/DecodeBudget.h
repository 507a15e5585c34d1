#pragma once
// The memory that picture reads running at once on several threads may
// take together. A read takes its share once it knows its picture's size,
// before it allocates, and holds it while it holds the picture; a read that
// does not fit beside the others waits until they give theirs back. A read
// larger than the whole budget waits until no other holds any, then runs
// alone. A thread never waits while it holds a share itself, so the reads
// cannot wait on each other in a circle.
#include <condition_variable>
#include <cstdint>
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

    private:
        friend class TDecodeBudget;
        TShare(TDecodeBudget* budget, int64_t bytes) : FBudget(budget), FBytes(bytes) {}
        void Release();
        TDecodeBudget* FBudget = nullptr;
        int64_t FBytes = 0;
    };

    // Waits until bytes fit beside the shares held, then takes them.
    TShare Take(int64_t bytes);

    int64_t Limit() const { return FLimit; }
    // The bytes held now.
    int64_t Held() const;

private:
    void GiveBack(int64_t bytes);

    const int64_t FLimit;
    mutable std::mutex FMutex;
    std::condition_variable FFreed;
    int64_t FHeld = 0;
    int FHolders = 0;
};
