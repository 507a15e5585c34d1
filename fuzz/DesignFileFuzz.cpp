// Opens arbitrary bytes as a design file, the way the open command does:
// the bytes are written to a file and read back with TModelSet::LoadFromFile.
// A load may throw Exception (an unreadable or foreign version section) or
// report a damaged label-set section; anything else is a finding.
#include "model/DocumentClasses.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/ClassRegistry.h"
#include "platform/Exception.h"
#include "platform/Stream.h"
#include "platform/Writer.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
const std::string& ScratchFile()
{
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/DesignFileFuzz-" + std::to_string(getpid()) + ".tvd";
    }();
    return path;
}

bool WriteScratch(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(ScratchFile().c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterDocumentClasses();
    std::atexit([] { std::remove(ScratchFile().c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteScratch(data, size))
        return 0;
    TModelSet set;
    try {
        set.LoadFromFile(ScratchFile());
    } catch (const Exception&) {
    }
    // Whatever was read must be usable: it is written out again.
    for (int i = 0; i < TModelSet::FaceCount; ++i)
        set.GetFace(i)->IsEmpty();
    TMemoryStream out;
    WriteComponent(out, set);
    return 0;
}
