// Feeds arbitrary bytes to the PCX reader: it must refuse or decode, never
// crash, read out of bounds or allocate beyond what the data can describe.
#include "platform/Exception.h"
#include "platform/pictures/PcxReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        if (TPcxReader::CanRead(data, size)) {
            const QImage image = TPcxReader::Read(data, size);
            if (image.isNull())
                __builtin_trap();
        }
    } catch (const Exception&) {
    }
    return 0;
}
