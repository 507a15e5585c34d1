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
#include "platform/streams/ClassRegistry.h"
#include "platform/Exception.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "fuzz/ScratchFile.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterDocumentClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteScratch("DesignFileFuzz", data, size))
        return 0;
    TModelSet set;
    try {
        (void)set.LoadFromFile(ScratchFile("DesignFileFuzz"));
    } catch (const Exception&) {
    }
    // Whatever was read must be usable: it is written out again.
    for (int i = 0; i < TModelSet::FaceCount; ++i)
        set.GetFace(i)->IsEmpty();
    TMemoryStream out;
    WriteComponent(out, set);
    return 0;
}
