/* Preloaded into a program by an end-to-end script: a disk that is slow to
 * flush. While the file named by TAVRUNE_SLOW_SYNC_FLAG exists, the next
 * fsync removes it, creates the file named by TAVRUNE_SLOW_SYNC_BEGUN (so
 * that the script knows the flush began) and takes
 * TAVRUNE_SLOW_SYNC_SECONDS seconds (3 when not set) before it flushes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int fsync(int fd)
{
    static int (*real)(int) = NULL;
    if (!real) {
        void* found = dlsym(RTLD_NEXT, "fsync");
        memcpy(&real, &found, sizeof found);
    }
    const char* flag = getenv("TAVRUNE_SLOW_SYNC_FLAG");
    if (flag && unlink(flag) == 0) {
        const char* begun = getenv("TAVRUNE_SLOW_SYNC_BEGUN");
        if (begun) {
            int mark = open(begun, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (mark >= 0)
                close(mark);
        }
        const char* seconds = getenv("TAVRUNE_SLOW_SYNC_SECONDS");
        sleep(seconds ? (unsigned)atoi(seconds) : 3u);
    }
    return real(fd);
}
