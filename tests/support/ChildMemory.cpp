/*
 * Forks a child that runs a check, measures its resident-size peak from /proc/self/status, and
 * sends a fixed-size report back to the parent through a pipe. Whether a sanitizer is built in
 * decides two things: the child gets no address-space limit under one, and PeakAllowance adds an
 * eighth of the picture for the sanitizer's shadow memory.
 */
#include "support/ChildMemory.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAVRUNE_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TAVRUNE_SHADOW_MEMORY 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TAVRUNE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRUNE_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef TAVRUNE_ADDRESS_SANITIZER
// Memory a program frees waits in the sanitizer's quarantine (256 MB)
// before it goes back; the peak a read takes is measured as it would be
// without, so freed memory goes back almost at once in the tests that
// measure it.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=4";
}
#endif

namespace {

#ifdef TAVRUNE_SHADOW_MEMORY
constexpr bool ShadowMemory = true;
#else
constexpr bool ShadowMemory = false;
#endif

// A figure of /proc/self/status in bytes ("VmRSS:", "VmHWM:", "VmSize:").
int64_t StatusBytes(const char* key)
{
    // Returns 0 when the file cannot be opened or the key is not found, so callers see 0 instead
    // of an error.
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long long kib = 0;
    const size_t length = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, length) == 0) {
            // The figures are in kB, so "VmHWM:   2048 kB" gives 2048 × 1024 = 2097152 bytes.
            std::sscanf(line + length, "%lld", &kib);
            break;
        }
    std::fclose(f);
    return int64_t(kib) * 1024;
}

// Sent through the pipe as raw bytes; parent and child are the same program, so they read the same
// layout.
struct TReport {
    int Passed = 0;
    int Limited = 0;
    int64_t PeakBytes = 0;
};

}  // namespace

TChildRun RunMeasured(const std::function<bool()>& check, int64_t addressSpaceHeadroom)
{
    TChildRun run;
    int fds[2];
    if (pipe(fds) != 0)
        return run;
    // Flushing before fork keeps buffered stdio output from being written twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        TReport report;
        if (!ShadowMemory) {
            // The limit is the child's current virtual size plus headroom, so only what the check
            // maps afterwards counts against it.
            const rlim_t limit = rlim_t(StatusBytes("VmSize:") + addressSpaceHeadroom);
            const rlimit rl{limit, limit};
            report.Limited = setrlimit(RLIMIT_AS, &rl) == 0;
        }
        // The peak starts again from what the child holds now.
        const int refs = open("/proc/self/clear_refs", O_WRONLY);
        if (refs >= 0) {
            [[maybe_unused]] const ssize_t written = write(refs, "5", 1);
            close(refs);
        }
        const int64_t start = StatusBytes("VmRSS:");
        try {
            report.Passed = check() ? 1 : 0;
        } catch (...) {
            report.Passed = 0;
        }
        // An exception counts as a failed check, but the peak is still measured and reported.
        report.PeakBytes = StatusBytes("VmHWM:") - start;
        [[maybe_unused]] const ssize_t written = write(fds[1], &report, sizeof report);
        // _exit leaves out the exit handlers and stdio buffers inherited from the parent, such as
        // the test framework's.
        _exit(0);
    }
    close(fds[1]);
    TReport report;
    // A short read, as when the child dies before writing, leaves Ended false.
    const bool read = pid > 0 && ::read(fds[0], &report, sizeof report) == ssize_t(sizeof report);
    close(fds[0]);
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
    // A crash or a non-zero exit also leaves Ended false, and then Passed is false whatever the
    // report says.
    run.Ended = read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.Passed = run.Ended && report.Passed;
    run.PeakBytes = report.PeakBytes;
    run.Limited = report.Limited;
    return run;
}

int64_t PeakAllowance(int64_t pictureBytes, int64_t little)
{
    // For example, a 100 MB picture is allowed 100 + 12.5 + 48 = 160.5 MB under a sanitizer and
    // 148 MB without one.
    return pictureBytes + (ShadowMemory ? pictureBytes / 8 : 0) + little;
}
