// Writes the built-in sample design to each file named on the command line;
// with --single first, the single edition's four-face sample instead.
// Run it headless (QT_QPA_PLATFORM=offscreen); the thumbnail draws texts.
#include "model/EditionProfile.h"
#include "platform/streams/Stream.h"
#include "single-edition/SingleEditionProfile.h"
#include "support/SampleDesign.h"
#include "support/SingleSampleDesign.h"
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const bool single = argc > 1 && std::strcmp(argv[1], "--single") == 0;
    const int first = single ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [--single] <output file>...\n", argv[0]);
        return 2;
    }
    try {
        const TEditionProfile& edition = single ? SingleEditionProfile() : MainEditionProfile();
        edition.RegisterClasses();
        TMemoryStream file(single ? MakeSingleSampleDesignFile() : MakeSampleDesignFile());
        for (int i = first; i < argc; ++i)
            file.SaveToFile(argv[i]);
        std::printf("%lld bytes\n", static_cast<long long>(file.Size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
