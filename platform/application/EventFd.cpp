/*
 * Wraps a Linux eventfd made non-blocking and close-on-exec: Signal adds 1 and Drain reads the
 * counter back to zero, each retrying only on EINTR.
 */
#include "platform/application/EventFd.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

TEventFd::TEventFd() : FFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TEventFd::~TEventFd()
{
    if (FFd >= 0)
        close(FFd);
}

void TEventFd::Signal()
{
    const uint64_t one = 1;
    while (write(FFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void TEventFd::Drain()
{
    uint64_t value;
    while (read(FFd, &value, sizeof value) < 0 && errno == EINTR) {
    }
}
