#include "model/DesignFile.h"
#include "model/FileBlock.h"
#include "model/ModelSetInfo.h"
#include "model/Version.h"
#include "model/Zlib.h"
#include "platform/Exception.h"
#include "platform/Reader.h"
#include "platform/Stream.h"
#include "platform/Writer.h"
#include <algorithm>

int64_t TDesignFile::SectionOutputLimit(int64_t packedSize)
{
    const int64_t byRatio = packedSize > TZlib::DefaultOutputLimit / MaxInflateRatio
                                ? TZlib::DefaultOutputLimit
                                : packedSize * MaxInflateRatio;
    return std::min(TZlib::DefaultOutputLimit, std::max(MinOutputLimit, byRatio));
}

void TDesignFile::WriteSection(TStream& out, TComponent& root)
{
    TMemoryStream plain;
    WriteComponent(plain, root);
    plain.SetPosition(0);
    TMemoryStream packed;
    TZlib().Compress(plain, packed, 1);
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
        if (zlib.Decompress(source, plain) == -4)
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
        TFileStream file(fileName, TFileMode::fmOpenRead);
        return ReadThumbnail(file, info);
    } catch (...) {
        return false;
    }
}

bool TDesignFile::HasCompatibleVersion(const AnsiString& fileName)
{
    try {
        TFileStream file(fileName, TFileMode::fmOpenRead);
        return ReadCompatibleVersion(file);
    } catch (...) {
        return false;
    }
}
