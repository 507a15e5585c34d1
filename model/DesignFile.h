#pragma once
// The design-file format, read and written in one place: three sections,
// each a 4-byte little-endian length and that many bytes of zlib data
// holding one component stream (the version record, the thumbnail holder,
// the label set). No header, no trailer.
//
// Design files come from the user's folders: every stored length is checked
// against the bytes that remain before anything is read or allocated, and a
// section inflates to at most SectionOutputLimit(its packed size) bytes.
#include "platform/text/AnsiString.h"
#include <cstdint>
#include <memory>
#include <vector>

class TComponent;
class TModelSetInfo;
class TStream;

class TDesignFile {
public:
    static constexpr int LengthSize = 4;
    // A section may always inflate to this many bytes ...
    static constexpr int64_t MinOutputLimit = int64_t(16) << 20;
    // ... and beyond that to this many times its packed size. Sections hold
    // already-compressed pictures and small records, so real files stay far
    // below it, while a zlib bomb is cut off early.
    static constexpr int64_t MaxInflateRatio = 32;

    static int64_t SectionOutputLimit(int64_t packedSize);

    // Opens a design file for reading: one open and one status query. Only
    // a regular file opens; anything else (a folder, a pipe, a device) is
    // refused without waiting on it. Throws "Cannot open file <name>".
    static std::unique_ptr<TStream> Open(const AnsiString& fileName);

    // Appends root as a section (level 1) at the stream's position; room:
    // the bytes its component stream is expected to take.
    static void WriteSection(TStream& out, TComponent& root, int64_t room = 0);
    // A component stream compressed at level 1 into out from the byte at,
    // as WriteSection compresses a section (out grows as it needs); the
    // packed size. The benchmarks time the save's compression through it.
    static int64_t Deflate(const std::vector<uint8_t>& plain, std::vector<uint8_t>& out, size_t at = 0);

    // The length stored at the stream's position; throws "Stream read error"
    // when it is negative or runs past the end of the stream.
    static int32_t ReadSectionLength(TStream& in);
    // The packed bytes of the section at the stream's position (length
    // first); throws like ReadSectionLength.
    static std::vector<uint8_t> ReadPackedSection(TStream& in);
    // Moves past the section at the stream's position.
    static void SkipSection(TStream& in);
    // Inflates packed bytes (within the limit) and reads the component
    // stream found there into root. Throws the reader's errors.
    static void ReadComponentFrom(const std::vector<uint8_t>& packed, TComponent* root);

    // Reads the version section at the stream's position; true when it is
    // compatible with the program's own version. Throws on damage.
    [[nodiscard]] static bool ReadCompatibleVersion(TStream& in);

    // Whether a design file's version section can be read and is
    // compatible; the file is opened once. Never throws.
    static bool HasCompatibleVersion(const AnsiString& fileName);

    // Reads a design file's thumbnail holder into info: the file is opened
    // once and only its first two sections are read. False, never an
    // exception, when the file cannot be read, its version is not
    // compatible, or either section is damaged.
    [[nodiscard]] static bool ReadThumbnail(const AnsiString& fileName, TModelSetInfo& info);
    // The same for design-file bytes held in a stream, from its position.
    [[nodiscard]] static bool ReadThumbnail(TStream& in, TModelSetInfo& info);
};
