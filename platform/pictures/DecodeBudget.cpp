#include "platform/pictures/DecodeBudget.h"

#include <utility>

TDecodeBudget::TDecodeBudget(int64_t bytes) : FLimit(bytes) {}

TDecodeBudget::TShare TDecodeBudget::Take(int64_t bytes)
{
    if (bytes < 0)
        bytes = 0;
    std::unique_lock<std::mutex> lock(FMutex);
    FFreed.wait(lock, [&] { return FHolders == 0 || FHeld + bytes <= FLimit; });
    FHeld += bytes;
    ++FHolders;
    return TShare(this, bytes);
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
    FBudget = nullptr;
    FBytes = 0;
}
