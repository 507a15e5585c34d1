// A phone's photo, stored on its side with its Exif orientation, stands
// upright in both programs: imported as a background and as a clipart, and
// again after the design is saved and opened.
#include "app/MainForm.h"
#include "app/PictureTools.h"
#include "app/ProgramFolder.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/streams/ClassRegistry.h"
#include "support/LargePictures.h"
#include "support/MainFormFixture.h"
#include "support/PictureFiles.h"
#include "support/SingleMainFormFixture.h"
#include "support/TestFiles.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

constexpr int StoredWidth = 320, StoredHeight = 240;

// Whether the picture stands upright: portrait, with the stored picture's
// top-left, top-right and bottom-left quadrants at its top right, bottom
// right and top left. (Its bottom left, the stored bottom right, is the
// colour a transparent clipart leaves out.)
void ExpectUpright(const TBitmap& bitmap, const char* what)
{
    SCOPED_TRACE(what);
    const QImage& image = bitmap.Image();
    ASSERT_EQ(image.size(), QSize(StoredHeight, StoredWidth));
    const int w = image.width(), h = image.height();
    const struct {
        QPoint At;
        QPoint Stored;
    } quadrants[] = {
        {{3 * w / 4, h / 4}, {0, 0}},
        {{3 * w / 4, 3 * h / 4}, {StoredWidth - 1, 0}},
        {{w / 4, h / 4}, {0, StoredHeight - 1}},
    };
    for (const auto& q : quadrants) {
        const QRgb got = image.pixel(q.At);
        const QRgb want = QuadrantColour(q.Stored.x(), q.Stored.y(), StoredWidth, StoredHeight);
        EXPECT_LE(std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                      std::abs(qBlue(got) - qBlue(want)),
                  24)
            << "at " << q.At.x() << "," << q.At.y();
    }
}

void CheckBothRoads(TMainForm& form, TDocument& doc, const QString& folder)
{
    QImage stored(StoredWidth, StoredHeight, QImage::Format_RGB32);
    for (int y = 0; y < StoredHeight; ++y)
        for (int x = 0; x < StoredWidth; ++x)
            stored.setPixel(x, y, QuadrantColour(x, y, StoredWidth, StoredHeight));
    const std::vector<uint8_t> jpeg = TJpegCodec::Encode(stored);
    const QString photo = folder + QStringLiteral("phone.jpg");
    WriteBytes(photo,
               WithExifOrientation(QByteArray(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size())), 6));

    TModel* face = doc.CurrentModel();
    ASSERT_TRUE(form.PictureTools().LoadBackgroundImage(PathToAnsi(photo)));
    ASSERT_TRUE(form.AddClipartImage(PathToAnsi(photo)));
    ASSERT_EQ(face->GetClipartCount(), 1);
    ExpectUpright(*face->GetBackground()->GetBitmap(), "imported background");
    ExpectUpright(*face->GetClipart(0)->GetBitmap(), "imported clipart");

    const QString design = folder + QStringLiteral("photo.tvd");
    int faceIndex = 0;
    while (doc.LabelSet()->GetFace(faceIndex) != face)
        ++faceIndex;
    doc.LabelSet()->SaveToFile(PathToAnsi(design));
    doc.LabelSet()->SetModified(false);
    ASSERT_TRUE(form.LoadDesignFile(PathToAnsi(design)));
    face = doc.LabelSet()->GetFace(faceIndex);
    ASSERT_EQ(face->GetClipartCount(), 1);
    ExpectUpright(*face->GetBackground()->GetBitmap(), "background saved and opened");
    ExpectUpright(*face->GetClipart(0)->GetBitmap(), "clipart saved and opened");
}

TEST(UprightPhoto, SingleEdition)
{
    TSingleMainFormFixture f;
    CheckBothRoads(f.Form(), f.Doc(), f.Folder());
}

TEST(UprightPhoto, MainProgram)
{
    // The main program's window registers its classes one by one.
    UnregisterAllClasses();
    TMainFormFixture f;
    CheckBothRoads(f.Form(), f.Doc(), f.Folder());
}

}  // namespace
