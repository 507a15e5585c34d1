// Opens arbitrary bytes as a design file in the single edition: its class
// registry and its four-face set. A load may throw Exception (an unreadable
// or foreign version section) or report a damaged label-set section; the
// faces it leaves must draw and write; anything else is a finding.
#include "model/EditionProfile.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/Exception.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "single-edition/SingleEditionProfile.h"
#include <QGuiApplication>
#include "fuzz/ScratchFile.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Texts are drawn, which needs fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "SingleDesignFileFuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    SingleEditionProfile().RegisterClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteScratch("SingleDesignFileFuzz", data, size))
        return 0;
    std::unique_ptr<TModelSet> set(SingleEditionProfile().NewModelSet());
    try {
        (void)set->LoadFromFile(ScratchFile("SingleDesignFileFuzz"));
    } catch (const Exception&) {
    }
    // Whatever was read must be usable: each face is drawn small and the
    // set is written out again.
    TBitmap bitmap;
    bitmap.SetSize(32, 32);
    for (int i = 0; i < set->GetFaceCount(); ++i)
        set->GetFace(i)->Draw(*bitmap.Canvas(), 32, 32, TMmPoint(0, 0), {.Design = true, .Selection = true});
    TMemoryStream out;
    WriteComponent(out, *set);
    return 0;
}
