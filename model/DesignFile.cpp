/*
 * Reads and writes the sections of a design file. Open returns a read-only stream that reads a
 * regular file's descriptor with pread. WriteSection serialises a component into memory, writes a
 * placeholder length, deflates aside where the work can be stopped, then fills in the packed
 * length. Readers check each length against the remaining bytes and inflate under
 * SectionOutputLimit before the component reader runs, and the thumbnail and version helpers turn
 * every failure into false.
 */
#include "model/DesignFile.h"
#include "model/FileBlock.h"
#include "model/ModelSetInfo.h"
#include "model/Version.h"
#include "model/Zlib.h"
#include "platform/application/AsideWork.h"
#include "platform/Exception.h"
#include "platform/files/FileError.h"
#include "platform/files/FileNames.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include <algorithm>
#include <zlib.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A regular file read through its descriptor; it cannot be written.
class TDesignFileStream : public TStream {
public:
    // The stream owns the descriptor and closes it when destroyed; copying is deleted so that it
    // is closed only once.
    TDesignFileStream(int fd, int64_t size) : FFd(fd), FSize(size) {}
    ~TDesignFileStream() override { ::close(FFd); }
    TDesignFileStream(const TDesignFileStream&) = delete;
    TDesignFileStream& operator=(const TDesignFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override
    {
        int64_t done = 0;
        auto* out = static_cast<uint8_t*>(buffer);
        // Each pass asks pread for at most the bytes left before the size seen at open, so with
        // size 10, position 8 and count 5 it returns 2. An interrupted call is retried, and an
        // error or end of file returns what was read so far.
        while (done < count && FPosition < FSize) {
            const ssize_t n =
                ::pread(FFd, out + done, size_t(std::min(count - done, FSize - FPosition)), off_t(FPosition));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
            FPosition += n;
        }
        return done;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        const int64_t base = origin == TSeekOrigin::soBeginning ? 0
                             : origin == TSeekOrigin::soCurrent ? FPosition
                                                                : FSize;
        // A position before the start is clamped to 0; a position past the end is kept, and Read
        // then returns 0.
        FPosition = std::max<int64_t>(0, base + offset);
        return FPosition;
    }
    int64_t Size() override { return FSize; }

private:
    int FFd;
    int64_t FSize;
    int64_t FPosition = 0;
};
}

std::unique_ptr<TStream> TDesignFile::Open(const AnsiString& fileName)
{
    // A pipe or device is refused at once instead of waited on.
    const int fd = OpenRegularFile(fileName);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw EFileError(TFileFailure::Open, fileName, error);
    }
    return std::make_unique<TDesignFileStream>(fd, int64_t(status.st_size));
}

int64_t TDesignFile::SectionOutputLimit(int64_t packedSize)
{
    // Comparing against the limit divided by the ratio keeps the product from overflowing. A 100
    // KiB section gives 3200 KiB, raised to MinOutputLimit (16 MiB); a 1 MiB section gives 32 MiB,
    // then capped at DefaultOutputLimit.
    const int64_t byRatio = packedSize > TZlib::DefaultOutputLimit / MaxInflateRatio ? TZlib::DefaultOutputLimit
                                                                                     : packedSize * MaxInflateRatio;
    return std::min(TZlib::DefaultOutputLimit, std::max(MinOutputLimit, byRatio));
}

namespace {
// Steps of input between which the compression may be stopped.
constexpr size_t DeflateStep = size_t(1) << 20;

// The component stream at zlib level 1, as TZlib compresses it (the same
// zlib stream, byte for byte: the output does not depend on the steps it
// is made in), straight from its bytes into the output's memory, without
// TZlib's copies through buffers of 4 KB. Between steps of 1 MB the stop
// token is asked.
int64_t DeflateSection(const std::vector<uint8_t>& plain, std::vector<uint8_t>& out, size_t at,
                       const std::stop_token& stop)
{
    z_stream zs{};
    if (deflateInit(&zs, 1) != Z_OK)
        throw Exception("Stream write error");
    // deflateBound gives the largest output the whole input can take, so one buffer suffices; if
    // growing out throws, the zlib state is freed first.
    const uLong bound = deflateBound(&zs, uLong(plain.size()));
    try {
        out.resize(at + bound);
    } catch (...) {
        deflateEnd(&zs);
        throw;
    }
    zs.next_out = out.data() + at;
    zs.avail_out = uInt(bound);
    size_t done = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        if (stop.stop_requested()) {
            deflateEnd(&zs);
            throw TWorkStopped();
        }
        // Input is fed in 1 MB steps, the last one with Z_FINISH; an empty stream finishes on the
        // first pass with a step of 0.
        const size_t step = std::min(DeflateStep, plain.size() - done);
        zs.next_in = const_cast<Bytef*>(plain.data() + done);
        zs.avail_in = uInt(step);
        done += step;
        result = deflate(&zs, done == plain.size() ? Z_FINISH : Z_NO_FLUSH);
    }
    const int64_t packed = int64_t(zs.total_out);
    deflateEnd(&zs);
    if (result != Z_STREAM_END)
        throw Exception("Stream write error");
    out.resize(at + size_t(packed));
    return packed;
}
}  // namespace

int64_t TDesignFile::Deflate(const std::vector<uint8_t>& plain, std::vector<uint8_t>& out, size_t at)
{
    return DeflateSection(plain, out, at, std::stop_token());
}

void TDesignFile::WriteSection(TStream& out, TComponent& root, int64_t room)
{
    TMemoryStream plain;
    if (room > 0)
        plain.Bytes().reserve(size_t(room));
    WriteComponent(plain, root);
    // The section is compressed aside, after its length, which is written
    // once the compressed size is known.
    uint8_t length[LengthSize] = {};
    const int64_t lengthAt = out.Position();
    out.WriteBuffer(length, LengthSize);
    // When out is a memory stream at its end, the section is compressed straight into its bytes
    // after the placeholder; otherwise it goes into a local buffer that is copied out afterwards.
    auto* memory = dynamic_cast<TMemoryStream*>(&out);
    std::vector<uint8_t> own;
    std::vector<uint8_t>& target = memory && memory->Position() == memory->Size() ? memory->Bytes() : own;
    const size_t at = &target == &own ? 0 : target.size();
    if (plain.Size() > INT32_MAX)
        throw Exception("Stream write error");
    int64_t packed = 0;
    try {
        packed = TAsideWork<int64_t>([&](const std::stop_token& stop) {
                     return DeflateSection(plain.Bytes(), target, at, stop);
                 }).Take();
    } catch (...) {
        // On any failure target is cut back to where the section would start, which drops the
        // partial output.
        target.resize(at);
        throw;
    }
    // A section that its 32-bit length cannot hold must fail the save
    // rather than write a file that cannot be read.
    if (packed > INT32_MAX)
        throw Exception("Stream write error");
    if (&target == &own)
        out.WriteBuffer(own.data(), packed);
    else
        out.SetPosition(out.Size());
    PutLittleEndianInt(length, int32_t(packed));
    const int64_t end = out.Position();
    // The length is written over the placeholder, then the position returns to the end so that the
    // next section follows.
    out.SetPosition(lengthAt);
    out.WriteBuffer(length, LengthSize);
    out.SetPosition(end);
}

int32_t TDesignFile::ReadSectionLength(TStream& in)
{
    uint8_t bytes[LengthSize];
    in.ReadBuffer(bytes, LengthSize);
    const int32_t length = GetLittleEndianInt(bytes);
    // Checking against the remaining bytes before anything is allocated means a forged length
    // cannot force a large buffer.
    if (length < 0 || length > in.Remaining())
        throw Exception("Stream read error");
    return length;
}

std::vector<uint8_t> TDesignFile::ReadPackedSection(TStream& in)
{
    const int32_t length = ReadSectionLength(in);
    std::vector<uint8_t> packed(size_t(length), 0);
    in.ReadBuffer(packed.data(), length);
    return packed;
}

void TDesignFile::SkipSection(TStream& in)
{
    const int32_t length = ReadSectionLength(in);
    in.Seek(length, TSeekOrigin::soCurrent);
}

void TDesignFile::ReadComponentFrom(const std::vector<uint8_t>& packed, TComponent* root)
{
    TMemoryStream plain;
    {
        TMemoryStream source(packed);
        TZlib zlib;
        zlib.SetOutputLimit(SectionOutputLimit(int64_t(packed.size())));
        if (zlib.Decompress(source, plain) == TZlib::MemoryErrorResult)
            throw Exception("Stream read error");
    }
    plain.SetPosition(0);
    ReadComponent(plain, root);
}

bool TDesignFile::ReadCompatibleVersion(TStream& in)
{
    TVersion version;
    ReadComponentFrom(ReadPackedSection(in), &version);
    return GetCurrentVersion()->IsCompatible(&version);
}

bool TDesignFile::ReadThumbnail(TStream& in, TModelSetInfo& info)
{
    try {
        // The version is read first, so the thumbnail of an incompatible file is never parsed; any
        // exception becomes false.
        if (!ReadCompatibleVersion(in))
            return false;
        ReadComponentFrom(ReadPackedSection(in), &info);
        return true;
    } catch (...) {
        return false;
    }
}

bool TDesignFile::ReadThumbnail(const AnsiString& fileName, TModelSetInfo& info)
{
    try {
        // The stream from Open lives to the end of the full expression, so the descriptor is
        // closed even when reading throws.
        return ReadThumbnail(*Open(fileName), info);
    } catch (...) {
        return false;
    }
}

bool TDesignFile::HasCompatibleVersion(const AnsiString& fileName)
{
    try {
        return ReadCompatibleVersion(*Open(fileName));
    } catch (...) {
        return false;
    }
}
