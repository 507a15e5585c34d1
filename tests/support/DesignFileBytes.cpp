/*
 * Builds the bytes of a design file for tests: a run of sections, each a 4-byte little-endian
 * length followed by compressed data. The sections are the version, the model-set info, and a
 * fixed filler block, in that order. Components are serialized with WriteComponent before they are
 * compressed.
 */
#include "support/DesignFileBytes.h"

#include "model/FileBlock.h"
#include "model/ModelSetInfo.h"
#include "model/Version.h"
#include "model/Zlib.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"

#include <stdexcept>

namespace {

void AppendSection(std::vector<uint8_t>& out, const std::vector<uint8_t>& section)
{
    uint8_t length[4];
    // A 300-byte section is preceded by the bytes 2C 01 00 00.
    PutLittleEndianInt(length, int32_t(section.size()));
    out.insert(out.end(), length, length + 4);
    out.insert(out.end(), section.begin(), section.end());
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes)
{
    TMemoryStream source(bytes);
    TMemoryStream dest;
    TZlib zlib;
    // A non-zero result throws, so no section is built from failed output.
    if (zlib.Compress(source, dest, 1) != 0)
        throw std::runtime_error("compression failed");
    return dest.Bytes();
}

}  // namespace

std::vector<uint8_t> CompressedComponent(TComponent& root)
{
    TMemoryStream stream;
    WriteComponent(stream, root);
    return Compress(stream.Bytes());
}

std::vector<uint8_t> DesignFileBytes(int major, int minor, const AnsiString& stringId, const TBitmap* thumbnail)
{
    TVersion version;
    version.SetMajorVersion(major);
    version.SetMinorVersion(minor);
    version.SetStringID(stringId);
    TModelSetInfo info;
    if (thumbnail)
        info.SetBitmap(thumbnail);

    std::vector<uint8_t> file;
    AppendSection(file, CompressedComponent(version));
    AppendSection(file, CompressedComponent(info));
    // The third section is 100 bytes of 0x55, compressed, and is not a component.
    AppendSection(file, Compress(std::vector<uint8_t>(100, 0x55)));
    return file;
}

void WriteFileBytes(const AnsiString& fileName, const std::vector<uint8_t>& bytes)
{
    TMemoryStream(bytes).SaveToFile(fileName);
}
