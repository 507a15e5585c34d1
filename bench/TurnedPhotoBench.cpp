// Reading a phone's photo stored on its side (Exif orientation 6), as
// import reads it at full size and as a picture tile reads it at a quarter:
// a 4000 x 3000 photo-like JPEG of 1.8 MB, timed until its picture stands
// upright in memory. Beside it, in pairs, the same file without the
// orientation, read on the same road: the turn is what differs. The aim: a
// median ratio of at most 1.2.
//   TurnedPhotoBench [pairs]
#include "platform/pictures/PixelGraphic.h"
#include "BenchSmoke.h"
#include "PairedRuns.h"
#include "PhotoJpegs.h"
#include "support/PictureFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool smoke = BenchSmoke();
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : BenchCount(15);
    const int width = smoke ? 400 : 4000, height = smoke ? 300 : 3000;
    const std::vector<std::string> photos = PhotoJpegs::Photos(1, width, height);
    if (photos.empty())
        return 1;
    QFile file(QFile::decodeName(photos.front().c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray upright = file.readAll();
    const QByteArray turned = WithExifOrientation(upright, 6);
    std::printf("photo: %d x %d, %.1f MB of JPEG, stored on its side\n", width, height, double(upright.size()) / 1e6);

    // Each side lets go of its picture of the run before as it reads the
    // new one, as an import replaces the background.
    TPixelGraphic turnedSide, uprightSide;
    for (int scale : {1, 4}) {
        const auto read = [scale](TPixelGraphic& graphic, const QByteArray& bytes) {
            graphic.LoadFromBytes(bytes, scale);
            if (graphic.Empty())
                std::abort();
        };
        const TPairedRuns runs =
            TPairedRuns::Measure([&] { read(turnedSide, turned); }, [&] { read(uprightSide, upright); }, pairs);
        std::printf("at 1/%d:\n", scale);
        runs.Print("turned", "upright", 1.2);
    }
    return 0;
}
