#include "components/DesignsThumbNailLoader.h"

#include "model/FileBlock.h"
#include "model/ModelSetInfo.h"
#include "model/Version.h"
#include "model/Zlib.h"
#include "platform/Bitmap.h"
#include "platform/Reader.h"
#include "platform/Stream.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

namespace {

// The file's size, or -1 when it is not a readable regular file.
int64_t FileSize(const AnsiString& fileName)
{
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(fileName)));
    return info.isFile() ? int64_t(info.size()) : -1;
}

// Reads exactly count bytes at offset; false when the file gives fewer.
bool ReadWhole(const AnsiString& fileName, void* buffer, int64_t count, int64_t offset)
{
    int64_t read = 0;
    return ReadFileBlock(fileName, buffer, count, offset, &read) && read == count;
}

// Reads the length stored at offset; false unless it is a length whose
// section (from offset + 4 on) lies wholly inside the file.
bool ReadSectionLength(const AnsiString& fileName, int64_t fileSize, int64_t offset, int32_t& length)
{
    uint8_t bytes[4];
    if (offset < 0 || offset + 4 > fileSize || !ReadWhole(fileName, bytes, 4, offset)) return false;
    length = GetLittleEndianInt(bytes);
    return length >= 0 && offset + 4 + int64_t(length) <= fileSize;
}

// Inflates a section into a stream positioned at its start.
bool Inflate(const uint8_t* data, int64_t size, TMemoryStream& out)
{
    TMemoryStream in;
    in.WriteBuffer(data, size);
    in.SetPosition(0);
    TZlib zlib;
    zlib.SetOutputLimit(TDesignsThumbNailLoader::MaxSectionSize);
    zlib.Decompress(in, out);
    out.SetPosition(0);
    return out.Size() > 0;
}

} // namespace

TDesignsThumbNailLoader::TDesignsThumbNailLoader(TComponent* owner) : TThumbNailLoader(owner) {}

bool TDesignsThumbNailLoader::CheckFile(const AnsiString& fileName)
{
    int32_t l1 = 0;
    return CheckVersion(fileName, FileSize(fileName), l1);
}

bool TDesignsThumbNailLoader::CheckVersion(const AnsiString& fileName, int64_t fileSize, int32_t& l1)
{
    try {
        if (!ReadSectionLength(fileName, fileSize, 0, l1)) return false;
        std::vector<uint8_t> buffer(static_cast<size_t>(l1) + 4);
        if (!ReadWhole(fileName, buffer.data(), int64_t(buffer.size()), 0)) return false;
        TMemoryStream section;
        if (!Inflate(buffer.data() + 4, l1, section)) return false;
        TVersion version;
        ReadComponent(section, &version);
        return GetCurrentVersion()->IsCompatible(&version);
    } catch (...) {
        return false;
    }
}

std::unique_ptr<TBitmap> TDesignsThumbNailLoader::Load(const AnsiString& fileName)
{
    try {
        const int64_t fileSize = FileSize(fileName);
        int32_t l1 = 0, l2 = 0;
        if (!CheckVersion(fileName, fileSize, l1)) return nullptr;
        if (!ReadSectionLength(fileName, fileSize, int64_t(l1) + 4, l2)) return nullptr;
        std::vector<uint8_t> buffer(static_cast<size_t>(l2));
        if (l2 > 0 && !ReadWhole(fileName, buffer.data(), l2, int64_t(l1) + 8)) return nullptr;
        TMemoryStream section;
        if (!Inflate(buffer.data(), l2, section)) return nullptr;
        TModelSetInfo info;
        ReadComponent(section, &info);

        const TBitmap* stored = info.GetBitmap();
        if (stored && stored->Width() > 0 && stored->Height() > 0) return Fit(*stored);
        auto empty = std::make_unique<TBitmap>();
        empty->SetPixelFormat(pf24bit);
        return empty;
    } catch (...) {
        return nullptr;
    }
}
