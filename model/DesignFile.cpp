#include "model/DesignFile.h"
#include "model/FileBlock.h"
#include "model/ModelSetInfo.h"
#include "model/Version.h"
#include "model/Zlib.h"
#include "platform/Exception.h"
#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/Reader.h"
#include "platform/Stream.h"
#include "platform/Writer.h"
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A regular file read through its descriptor; it cannot be written.
class TDesignFileStream : public TStream {
public:
    TDesignFileStream(int fd, int64_t size) : FFd(fd), FSize(size) {}
    ~TDesignFileStream() override { ::close(FFd); }
    TDesignFileStream(const TDesignFileStream&) = delete;
    TDesignFileStream& operator=(const TDesignFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override
    {
        int64_t done = 0;
        auto* out = static_cast<uint8_t*>(buffer);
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
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw EFileError(TFileFailure::Open, fileName, error);
    }
    return std::make_unique<TDesignFileStream>(fd, int64_t(status.st_size));
}

int64_t TDesignFile::SectionOutputLimit(int64_t packedSize)
{
    const int64_t byRatio = packedSize > TZlib::DefaultOutputLimit / MaxInflateRatio ? TZlib::DefaultOutputLimit
                                                                                     : packedSize * MaxInflateRatio;
    return std::min(TZlib::DefaultOutputLimit, std::max(MinOutputLimit, byRatio));
}

void TDesignFile::WriteSection(TStream& out, TComponent& root)
{
    TMemoryStream plain;
    WriteComponent(plain, root);
    plain.SetPosition(0);
    TMemoryStream packed;
    // A section that did not deflate whole, or that its 32-bit length cannot
    // hold, must fail the save rather than write a file that cannot be read.
    if (TZlib().Compress(plain, packed, 1) != 0 || packed.Size() > INT32_MAX)
        throw Exception("Stream write error");
    uint8_t length[LengthSize];
    PutLittleEndianInt(length, int32_t(packed.Size()));
    out.WriteBuffer(length, LengthSize);
    out.WriteBuffer(packed.Memory(), packed.Size());
}

int32_t TDesignFile::ReadSectionLength(TStream& in)
{
    uint8_t bytes[LengthSize];
    in.ReadBuffer(bytes, LengthSize);
    const int32_t length = GetLittleEndianInt(bytes);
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
