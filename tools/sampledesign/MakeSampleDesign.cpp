// Writes the built-in sample design to each file named on the command line.
// Run it headless (QT_QPA_PLATFORM=offscreen); the thumbnail draws texts.
#include "model/DocumentClasses.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/TextObject.h"
#include "platform/ClassRegistry.h"
#include "platform/Stream.h"
#include "support/SampleDesign.h"
#include <QGuiApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output file>...\n", argv[0]);
        return 2;
    }
    try {
        RegisterDocumentClasses();
        TMemoryStream file(MakeSampleDesignFile());
        for (int i = 1; i < argc; ++i)
            file.SaveToFile(argv[i]);
        std::printf("%lld bytes\n", static_cast<long long>(file.Size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
