#pragma once
// A wake-up counter a worker thread signals and the GUI thread waits on,
// through a QSocketNotifier on Fd() or poll(). The kernel orders the
// signal before the wake-up, so whatever the worker stored under a lock
// before signalling is there when the GUI thread takes that lock.
class TEventFd {
public:
    TEventFd();
    ~TEventFd();
    TEventFd(const TEventFd&) = delete;
    TEventFd& operator=(const TEventFd&) = delete;

    // False when the descriptor could not be had (no descriptors left).
    bool Valid() const { return FFd >= 0; }
    int Fd() const { return FFd; }
    // Adds one to the counter; wakes whoever waits.
    void Signal();
    // Resets the counter, so that the descriptor stops being readable.
    void Drain();

private:
    const int FFd;
};
