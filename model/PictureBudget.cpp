/*
 * Keeps the thread's innermost budget in a thread-local pointer, and each budget restores the one
 * it replaced, so budgets must end in reverse order of creation.
 */
#include "model/PictureBudget.h"
#include "platform/Exception.h"
#include <QImage>

namespace {
thread_local TPictureBudget* Current = nullptr;
}

TPictureBudget::TPictureBudget(int64_t limit) : FOuter(Current), FLimit(limit)
{
    Current = this;
}

TPictureBudget::~TPictureBudget()
{
    Current = FOuter;
}

void TPictureBudget::Charge(const QImage& image)
{
    Charge(int64_t(image.sizeInBytes()));
}

void TPictureBudget::Charge(int64_t bytes)
{
    for (TPictureBudget* budget = Current; budget; budget = budget->FOuter)
        budget->FUsed += bytes;
    // Every budget is charged before any is checked.
    for (TPictureBudget* budget = Current; budget; budget = budget->FOuter)
        if (budget->FUsed > budget->FLimit)
            throw Exception("Stream read error");
}
