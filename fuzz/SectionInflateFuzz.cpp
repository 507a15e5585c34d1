// Inflates arbitrary bytes as a design-file section and reads the result as
// a version record, as loading a design does with its first section.
// Decompress reports bad data by its result; the reader throws Exception.
#include "model/Version.h"
#include "model/Zlib.h"
#include "platform/Exception.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream packed(std::vector<uint8_t>(data, data + size));
    TMemoryStream section;
    TZlib zlib;
    // A lower cap than the program's keeps each run fast; the cap's code path is the same.
    zlib.SetOutputLimit(int64_t(16) << 20);
    (void)zlib.Decompress(packed, section);
    section.SetPosition(0);
    TVersion version;
    try {
        ReadComponent(section, &version);
    } catch (const Exception&) {
    }
    return 0;
}
