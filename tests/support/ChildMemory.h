#pragma once
// Runs a check in a forked child and measures the memory it takes: the
// highest resident size the child reaches above what it had when the check
// began. The child's address space is limited too, to what it has and
// headroom more, so that a read taking more than it should fails in the
// child instead of taking the machine's memory. A sanitizer's shadow memory
// cannot live under such a limit: builds with one run the child without it
// and rely on the measured peak, which shows the same fault.
#include <cstdint>
#include <functional>

struct TChildRun {
    bool Ended = false;   // the child ran the check to its end
    bool Passed = false;  // and the check returned true
    int64_t PeakBytes = 0;
    bool Limited = false;  // the address-space limit was set
};

TChildRun RunMeasured(const std::function<bool()>& check, int64_t addressSpaceHeadroom);

// What a test allows a read of a picture of pictureBytes (its 32-bit
// pixels) to take at its peak: the picture, the sanitizer's shadow of it
// where there is one, and a little.
int64_t PeakAllowance(int64_t pictureBytes, int64_t little = int64_t(48) << 20);
