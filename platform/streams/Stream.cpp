/*
 * Implements the byte streams: the base class builds Position, Size, Remaining, whole-buffer reads
 * and writes, and copying out of the virtual Read, Write and Seek, so a subclass supplies only
 * those. TMemoryStream keeps a byte vector and a position that may lie past the end, and
 * zero-fills the gap on the next write. TFileStream wraps a C stdio file; it rejects a directory
 * when creating and goes through OpenRegularFile otherwise. Short reads and writes come back as
 * counts, which ReadBuffer and WriteBuffer turn into exceptions.
 */
#include "platform/streams/Stream.h"
#include "platform/Exception.h"
#include "platform/files/FileError.h"
#include "platform/files/FileNames.h"
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>

int64_t TStream::Position()
{
    return Seek(0, TSeekOrigin::soCurrent);
}
void TStream::SetPosition(int64_t pos)
{
    Seek(pos, TSeekOrigin::soBeginning);
}

int64_t TStream::Size()
{
    // Measures by seeking to the end and back, so a file stream pays three seeks; the position is
    // restored before returning.
    int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    int64_t end = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return end;
}

void TStream::SetSize(int64_t)
{
    throw Exception("Stream size cannot be changed");
}

int64_t TStream::Remaining()
{
    // Clamped at zero because a memory stream may be positioned beyond its end.
    return std::max<int64_t>(0, Size() - Position());
}

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    // A zero count succeeds without calling Read, so it also works at the end of the stream.
    if (count < 0 || (count > 0 && Read(buffer, count) != count))
        throw Exception("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count < 0 || (count > 0 && Write(buffer, count) != count))
        throw Exception("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // Zero means the whole source, rewound to its start first; a nonzero count copies from the
    // source's current position.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    int64_t total = count;
    // The buffer is at most 64 KiB, so 150000 bytes go as 65536, 65536 and 18928; a short source
    // throws from ReadBuffer after the earlier chunks were written.
    std::vector<uint8_t> buf(size_t(std::min<int64_t>(count, 65536)));
    while (count > 0) {
        int64_t n = std::min<int64_t>(count, int64_t(buf.size()));
        source.ReadBuffer(buf.data(), n);
        WriteBuffer(buf.data(), n);
        count -= n;
    }
    return total;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    // A position at or past the end reads nothing and returns 0, which ReadBuffer reports as an
    // error.
    if (count <= 0 || FPosition >= Size())
        return 0;
    int64_t n = std::min(count, Size() - FPosition);
    std::memcpy(buffer, FData.data() + FPosition, size_t(n));
    FPosition += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // The gap a seek past the end left is zero.
    if (FPosition > Size())
        FData.resize(size_t(FPosition));
    // Bytes inside the stream are overwritten, the rest appended: memory
    // grows by doubling and is not cleared before it is written.
    const int64_t inside = std::min(count, Size() - FPosition);
    // With 10 bytes and the position at 8, writing 5 overwrites bytes 8 and 9, appends 3, and
    // leaves size and position at 13.
    if (inside > 0)
        std::memcpy(FData.data() + FPosition, bytes, size_t(inside));
    FData.insert(FData.end(), bytes + inside, bytes + count);
    FPosition += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case TSeekOrigin::soBeginning:
        FPosition = offset;
        break;
    case TSeekOrigin::soCurrent:
        FPosition += offset;
        break;
    case TSeekOrigin::soEnd:
        FPosition = Size() + offset;
        break;
    }
    // Only a negative result is clamped; a position past the end is kept and extends the data on
    // the next Write.
    if (FPosition < 0)
        FPosition = 0;
    return FPosition;
}

void TMemoryStream::SetSize(int64_t size)
{
    if (size < 0)
        throw Exception("Stream write error");
    FData.resize(size_t(size));
    // Shrinking pulls the position back to the new end; growing adds zero bytes.
    if (FPosition > size)
        FPosition = size;
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const AnsiString& fileName)
{
    TFileStream file(fileName, TFileMode::fmOpenRead);
    LoadFromStream(file);
}

void TMemoryStream::LoadFromStream(TStream& source)
{
    source.SetPosition(0);
    int64_t size = source.Size();
    // The bytes go into a separate vector first, so a failed read leaves the current content
    // untouched.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    source.ReadBuffer(bytes.data(), size);
    FData = std::move(bytes);
    FPosition = 0;
}

void TMemoryStream::SaveToFile(const AnsiString& fileName, const std::stop_token& stop, TSaveCommit* commit) const
{
    // Written beside the target and renamed over it, so a failed save never
    // destroys the file that was there; the name is used as the bytes it is.
    SaveFileAtomically(fileName, FData.data(), FData.size(), stop, commit);
}

void TMemoryStream::SaveToStream(TStream& dest) const
{
    // Writes at dest's current position; this stream's own position is neither used nor changed.
    dest.WriteBuffer(FData.data(), int64_t(FData.size()));
}

TFileStream::TFileStream(const AnsiString& fileName, TFileMode mode)
{
    // The system's reason is kept before a clean-up can change errno.
    int error = 0;
    if (mode == TFileMode::fmCreate) {
        // "w+b" creates or truncates the file for reading and writing; errno is taken at once so
        // the fstat and fclose below cannot replace it.
        FFile = std::fopen(fileName.c_str(), "w+b");
        error = errno;
        // A folder opens on this system, and its "size" is no size: it is
        // no file.
        struct stat st {};
        if (FFile && (fstat(fileno(FFile), &st) != 0 || S_ISDIR(st.st_mode))) {
            // When fstat itself fails, its errno is the reason; a directory is reported as EISDIR.
            error = S_ISDIR(st.st_mode) ? EISDIR : errno;
            std::fclose(FFile);
            FFile = nullptr;
        }
    } else {
        // Only a regular file is read, and the open never waits on a FIFO
        // or device.
        const bool writing = mode == TFileMode::fmOpenReadWrite;
        const int fd = OpenRegularFile(fileName, writing);
        error = errno;
        // When fdopen fails the descriptor is still owned here and must be closed; on success it
        // belongs to the FILE.
        if (fd >= 0 && !(FFile = ::fdopen(fd, writing ? "r+b" : "rb"))) {
            error = errno;
            ::close(fd);
        }
    }
    if (!FFile)
        throw EFileError(mode == TFileMode::fmCreate ? TFileFailure::Create : TFileFailure::Open, fileName, error);
}

TFileStream::~TFileStream()
{
    if (FFile)
        std::fclose(FFile);
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    // fread may return fewer bytes at end of file or on error; the count is passed on for
    // ReadBuffer to judge.
    return int64_t(std::fread(buffer, 1, size_t(count), FFile));
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    return int64_t(std::fwrite(buffer, 1, size_t(count), FFile));
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    // A failed seek throws; the returned position comes from ftello after the seek.
    if (fseeko(FFile, off_t(offset), whence) != 0)
        throw Exception("Stream seek error");
    return int64_t(ftello(FFile));
}
