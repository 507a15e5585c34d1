// Writes the design the end-to-end tests open: the sample design's texts,
// with a red opaque square clipart on CD 1 and a blue one on CD 2, so that
// both can be found on a screenshot by their colour.
//   MakeE2EDesign <output file>
#include "model/ClipartObject.h"
#include "model/DocumentClasses.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/Bitmap.h"
#include "support/DocumentObjects.h"
#include "support/SampleDesign.h"
#include <QGuiApplication>
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    try {
        RegisterDocumentClasses();
        TModelSet set;
        BuildSampleDesign(set);
        AddSquare(set.GetCD1(), 88, 76, 14, qRgb(255, 0, 0));
        AddSquare(set.GetCD2(), 30, 70, 20, qRgb(0, 0, 255));
        set.SaveToFile(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
