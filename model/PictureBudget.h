#pragma once
// The decoded picture memory that one design load may take in all. Each
// picture is capped on its own; the budget caps their sum, so that a small
// hostile file naming many large pictures is refused as damaged instead of
// exhausting memory.
//
// A budget counts while it exists, on its thread. Budgets nest: a picture
// counts against every budget around it, so a caller can impose a tighter
// limit on a load than the load's own.
#include <cstdint>

class QImage;

class TPictureBudget {
public:
    // Decoded bytes one design may hold: room for the largest picture the
    // decoders accept and several full-page pictures at print resolution.
    static constexpr int64_t DefaultLimit = int64_t(1536) << 20;

    explicit TPictureBudget(int64_t limit = DefaultLimit);
    ~TPictureBudget();
    TPictureBudget(const TPictureBudget&) = delete;
    TPictureBudget& operator=(const TPictureBudget&) = delete;

    // Counts a decoded picture against every budget of this thread; throws
    // "Stream read error" (the load then fails as damaged) when one of them
    // is exceeded. Without a budget nothing is counted.
    static void Charge(const QImage& image);
    static void Charge(int64_t bytes);

    int64_t Used() const { return FUsed; }
    int64_t Limit() const { return FLimit; }

private:
    TPictureBudget* FOuter;
    int64_t FLimit;
    int64_t FUsed = 0;
};
