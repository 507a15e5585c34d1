#pragma once
// A save that the user waits for can be stopped until its file is written
// in full; from there (the flush to disk and the rename over the target) it
// can only be finished. TSaveCommit makes that decision once, for the
// waiting thread that asks the save to stop and the writing thread that
// comes to the end of the write at the same time: exactly one of the two
// wins, and both know which.
#include <atomic>
#include <functional>

class TSaveCommit {
public:
    // The waiting side: stops the save unless it is finishing already. True
    // when the save stops (or had been stopped), false when it finishes.
    bool Stop()
    {
        TState expected = TState::Running;
        return FState.compare_exchange_strong(expected, TState::Stopped) || expected == TState::Stopped;
    }
    // The writer, once the last byte is written: true when it goes on to
    // finish, which nothing stops from then on; false when it was stopped.
    bool Finish()
    {
        TState expected = TState::Running;
        return FState.compare_exchange_strong(expected, TState::Finishing) || expected == TState::Finishing;
    }
    bool Finishing() const { return FState.load() == TState::Finishing; }
    bool Stopped() const { return FState.load() == TState::Stopped; }

private:
    enum class TState { Running, Stopped, Finishing };
    std::atomic<TState> FState{TState::Running};
};

// The steps of a design's save, in their order: the pictures' encoding and
// the compression (both on the thread that saves, while it waits for them),
// each block of the write, the flush and the rename (on the writing thread).
enum class TSaveStep { Encodes, Compression, Write, Flush, Rename };

// Called at the start of each step, on the thread that takes it; tests set
// it to act in a given step. Empty in the program.
extern std::function<void(TSaveStep)> SaveStepHook;

inline void ReachSaveStep(TSaveStep step)
{
    if (SaveStepHook)
        SaveStepHook(step);
}
