#include "platform/files/FileNames.h"

#include "platform/files/FileError.h"
#include "platform/files/FolderNames.h"
#include "platform/files/SaveCommit.h"
#include "platform/application/AsideWork.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString FileNameToDisplay(const AnsiString& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

namespace {
bool Exists(const AnsiString& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder that displays as component, or "" when none does.
AnsiString FindEntry(const AnsiString& folder, const QString& component)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return AnsiString();
    AnsiString found;
    while (const dirent* entry = ::readdir(dir)) {
        if (QFile::decodeName(entry->d_name) == component) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}
}

AnsiString FileNameFromDisplay(const QString& shown)
{
    // A name Qt was given for a folder stands for that folder's bytes.
    AnsiString path;
    QString rest = shown;
    if (!SplitFolderAlias(shown, path, rest)) {
        const AnsiString direct = QFile::encodeName(shown).toStdString();
        if (shown.isEmpty() || Exists(direct))
            return direct;
        path = shown.startsWith(QLatin1Char('/')) ? "/" : "";
    }
    // Each name is found in the folder found so far; from the first that
    // is not there on (a file or folder still to be made), the names are
    // the text's own bytes.
    bool found = true;
    for (const QString& component : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const AnsiString folder = path;
        if (!path.empty() && path.back() != '/')
            path += '/';
        const AnsiString encoded = QFile::encodeName(component).toStdString();
        if (!found || Exists(path + encoded)) {
            path += encoded;
            continue;
        }
        const AnsiString entry = FindEntry(folder, component);
        found = !entry.empty();
        path += found ? entry : encoded;
    }
    if (rest.endsWith(QLatin1Char('/')) && !path.empty() && path.back() != '/')
        path += '/';
    return path;
}

bool FileExists(const AnsiString& name)
{
    struct stat st {};
    return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const AnsiString& name)
{
    struct stat st {};
    return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int OpenRegularFile(const AnsiString& name, bool forWriting)
{
    if (name.empty())
        return -1;
    // Opening a FIFO for reading waits for a writer, and opening a device
    // may wait for it or make it the controlling terminal: the open does
    // not block, and only then is the kind of file known.
    const int fd = ::open(name.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        const int error = !known ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
        ::close(fd);
        errno = error;
        return -1;
    }
    // Reads and writes of a regular file ignore the flag; it is cleared so
    // that the descriptor behaves as any other.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool OpenFileForReading(const AnsiString& name, QFile& file)
{
    const int fd = OpenRegularFile(name);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

namespace {
// The beginning of the name of the file a save writes before it takes the
// target's place.
const char* const SaveFilePrefix = ".tavrune-save-";

// Removes the files that saves in folder ("" the current one) made and
// left behind when they were interrupted: such a file is no longer locked
// by the save that made it.
void RemoveStaleSaveFiles(const AnsiString& folder)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const size_t prefixLength = std::strlen(SaveFilePrefix);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, SaveFilePrefix, prefixLength) != 0)
            continue;
        const AnsiString path = folder + entry->d_name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

// Writes all bytes, going on after short writes and interruptions.
bool WriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

// The bytes a save writes between two looks at whether it was stopped: on a
// slow disk the kernel holds a write back once enough of it waits to go
// out, so a block takes about as long as the disk needs for it.
constexpr size_t SaveBlock = size_t(1) << 20;

bool SaveStopped(const std::stop_token& stop, const TSaveCommit* commit)
{
    return stop.stop_requested() || (commit && commit->Stopped());
}

// Writes the bytes block by block: false with errno when a write fails;
// throws TWorkStopped when the save was stopped before a block.
bool WriteBlocks(int fd, const void* data, size_t size, const std::stop_token& stop, const TSaveCommit* commit)
{
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    do {
        ReachSaveStep(TSaveStep::Write);
        if (SaveStopped(stop, commit))
            throw TWorkStopped();
        const size_t block = std::min(SaveBlock, size - done);
        if (!WriteAll(fd, p + done, block))
            return false;
        done += block;
    } while (done < size);
    return true;
}
}

void SaveFileAtomically(const AnsiString& name, const void* data, size_t size, const std::stop_token& stop,
                        TSaveCommit* commit)
{
    // A symbolic link is written through: the file it names is replaced.
    AnsiString target = name;
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = ::realpath(name.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    // A file that may not be written is not replaced behind its back.
    const bool replacing = ::stat(target.c_str(), &st) == 0;
    if (replacing && !S_ISREG(st.st_mode))
        throw EFileError(TFileFailure::Create, name, S_ISDIR(st.st_mode) ? EISDIR : 0);
    if (replacing && ::access(target.c_str(), W_OK) != 0)
        throw EFileError(TFileFailure::Create, name, errno);

    const size_t slash = target.rfind('/');
    const AnsiString folder = slash == AnsiString::npos ? AnsiString() : target.substr(0, slash + 1);
    RemoveStaleSaveFiles(folder);

    // A new hidden name beside the target, short whatever the target's name
    // (a name of 255 bytes leaves no room to add to it); made with 0666 less
    // the umask, as any new file, and given the replaced file's permissions.
    // It is locked while it exists, which tells it from one an interrupted
    // save left behind.
    thread_local std::mt19937_64 random{std::random_device{}()};
    AnsiString temp;
    int fd = -1;
    int openError = EEXIST;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        temp = folder + SaveFilePrefix + suffix;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            openError = errno;
            if (openError != EEXIST)
                break;
            continue;
        }
        // Another save's clean-up may have taken the file between its
        // making and the lock: then it is gone, and another name is tried.
        // A file system without locks leaves the file unlocked, and the
        // clean-up, which cannot lock it either, leaves it alone.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat own {};
        if (::fstat(fd, &own) == 0 && own.st_nlink == 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        throw EFileError(TFileFailure::Create, name, openError);
    if (replacing)
        (void)::fchmod(fd, st.st_mode & 07777);
    // Flushed to disk before the rename; a file system that cannot sync
    // (EINVAL) is no failure, a failed write-back (EIO) is.
    // The file stays open, and locked, until it has taken the target's
    // place. The reason of a failure is kept before the clean-up can
    // change errno. A save stopped before its last block, or at the end of
    // the write, leaves only the file that was there.
    bool failed = false;
    try {
        failed = !WriteBlocks(fd, data, size, stop, commit);
        if (!failed && commit && !commit->Finish())
            throw TWorkStopped();
    } catch (...) {
        ::unlink(temp.c_str());
        ::close(fd);
        throw;
    }
    if (!failed) {
        ReachSaveStep(TSaveStep::Flush);
        failed = ::fsync(fd) != 0 && errno == EIO;
    }
    if (!failed) {
        ReachSaveStep(TSaveStep::Rename);
        failed = ::rename(temp.c_str(), target.c_str()) != 0;
    }
    const int writeError = failed ? errno : 0;
    if (failed)
        ::unlink(temp.c_str());
    ::close(fd);
    if (failed)
        throw EFileError(TFileFailure::Write, name, writeError);
}
