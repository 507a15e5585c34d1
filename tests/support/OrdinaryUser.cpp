/*
 * Runs a step with ordinary rights. When not root, the step runs in place. Otherwise the process
 * forks, and the child drops its supplementary groups, group and user to 65534, runs the step,
 * sends its UTF-8 result through a pipe and exits 0, or 2 if giving up root failed. The parent
 * collects the bytes and reaps the child. TOwnerOnlyFile writes bytes into a fresh folder that
 * others may pass through, then clears the file's permissions.
 */
#include "support/OrdinaryUser.h"
#include "support/TestFiles.h"
#include <QFile>
#include <QByteArray>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The ids of "nobody" on Debian-like systems.
constexpr uid_t NobodyUser = 65534;
constexpr gid_t NobodyGroup = 65534;
// A step that has not ended by then is taken as hung.
constexpr int StepTimeoutMs = 30000;

// Retries on EINTR. Any other failure, or a zero-byte write, stops silently, so the parent gets a
// shortened result.
void WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}
}  // namespace

TOrdinaryRun RunAsOrdinaryUser(const std::function<QString()>& step)
{
    TOrdinaryRun run;
    if (::geteuid() != 0) {
        run.Result = step();
        run.Ran = true;
        return run;
    }
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    // Flushes stdio before forking so that unwritten buffered output is not left in both
    // processes.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // Groups first: once the user id is given up they cannot be.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(NobodyGroup, NobodyGroup, NobodyGroup) != 0 ||
            ::setresuid(NobodyUser, NobodyUser, NobodyUser) != 0 || ::geteuid() == 0)
            ::_exit(2);
        // _exit skips the atexit handlers and static destructors of the forked test program.
        WriteAll(fds[1], step().toUtf8());
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray bytes;
    pollfd wait{fds[0], POLLIN, 0};
    for (;;) {
        // The timeout applies to each wait, not to the whole step. A timeout or poll error kills
        // the child, and a read of 0 bytes marks the end of the child's output.
        const int ready = ::poll(&wait, 1, StepTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    // Reaps the child even after SIGKILL, retrying on EINTR.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A killed child, or one that exited with status 2, gives Ran false, while Result still holds
    // whatever bytes arrived.
    run.Ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.Result = QString::fromUtf8(bytes);
    return run;
}

TOwnerOnlyFile::TOwnerOnlyFile(const QString& name, const std::vector<uint8_t>& bytes)
{
    // The owner gets full rights, while group and others may only traverse the folder, not list
    // it.
    QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ExeGroup | QFileDevice::ExeOther);
    Path = Dir.filePath(name);
    WriteBytes(Path, bytes);
    QFile::setPermissions(Path, QFileDevice::Permissions());
}
