#pragma once
// The test suite runs every benchmark once to its end with the smallest
// amount of work (TAVRUNE_BENCH_SMOKE=1), so that none stops working
// unnoticed; its figures then mean nothing.
#include <cstdlib>
#include <cstring>

inline bool BenchSmoke()
{
    const char* value = std::getenv("TAVRUNE_BENCH_SMOKE");
    return value && std::strcmp(value, "0") != 0 && *value;
}

// n normally, 1 in a smoke run.
inline int BenchCount(int n)
{
    return BenchSmoke() ? 1 : n;
}
