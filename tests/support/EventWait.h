#pragma once
// Bounded waits that keep the event loop running, for tests of components
// that deliver through it.
#include <functional>

// Processes events until done() is true or timeoutMs have passed; returns
// done() at the end.
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs);
// Processes events for ms milliseconds.
void ProcessEventsFor(int ms);
