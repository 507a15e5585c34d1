// Reads arbitrary bytes as a design file's thumbnail, the way the design
// browsers do: the version section, then the thumbnail holder. The reader
// reports every failure by its result and must never throw or crash.
#include "model/DesignFile.h"
#include "model/DocumentClasses.h"
#include "model/ModelSetInfo.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/Stream.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterDocumentClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream file(std::vector<uint8_t>(data, data + size));
    TModelSetInfo info;
    if (TDesignFile::ReadThumbnail(file, info)) {
        // What was read is a usable picture.
        const TBitmap* bitmap = info.GetBitmap();
        if (bitmap->Width() > 0 && bitmap->Height() > 0 && bitmap->Image().isNull())
            std::abort();
    }
    return 0;
}
