// Writes the design the end-to-end tests open: the sample design's texts,
// with a red opaque square clipart on CD 1 and a blue one on CD 2, so that
// both can be found on a screenshot by their colour; and, when asked, as
// many cliparts of 2500 x 2500 noise on CD 2, which make a save take long.
//   MakeE2EDesign <output file> [noise cliparts]
#include "model/ClipartObject.h"
#include "model/DocumentClasses.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/pictures/Bitmap.h"
#include "support/DocumentObjects.h"
#include "support/SampleDesign.h"
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <exception>

namespace {

void AddSquare(TModel* face, double left, double top, double side, QRgb colour)
{
    auto* clipart = new TClipartObject(nullptr);
    clipart->SetBitmap(FilledBitmap(16, 16, colour).get());
    clipart->SetTransparent(false);
    clipart->SetLeft(left);
    clipart->SetTop(top);
    clipart->SetRight(left + side);
    clipart->SetBottom(top + side);
    face->AddClipart(clipart);
}

// A picture of noise: every pixel another colour, which PNG cannot pack.
void AddNoise(TModel* face, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(2500, 2500, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    TBitmap picture;
    picture.SetImage(image);
    auto* clipart = new TClipartObject(nullptr);
    clipart->SetBitmap(&picture);
    face->AddClipart(clipart);
    clipart->PlaceDefault(face);
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <output file> [noise cliparts]\n", argv[0]);
        return 2;
    }
    try {
        RegisterDocumentClasses();
        TModelSet set;
        BuildSampleDesign(set);
        AddSquare(set.GetCD1(), 88, 76, 14, qRgb(255, 0, 0));
        AddSquare(set.GetCD2(), 30, 70, 20, qRgb(0, 0, 255));
        for (int i = 0; argc == 3 && i < std::atoi(argv[2]); ++i)
            AddNoise(set.GetCD2(), unsigned(i + 1));
        set.SaveToFile(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
