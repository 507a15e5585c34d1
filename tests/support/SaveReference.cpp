/*
 * Builds a fixed design made only of pictures and checks the design-file writer against a stored
 * fixture byte for byte. FillSaveReferenceSet puts seeded, computed pictures on the first and last
 * faces, so the same bytes come out on every run. ExpectSavingGivesReference then runs two rounds
 * on the filled set. Each round writes the set to memory and compares that with the fixture, then
 * saves it to disk and compares the file with a fresh write from memory. The set must be filled
 * before the check runs.
 */
#include "support/SaveReference.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/Stream.h"
#include "support/TestFiles.h"
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>
#include <cstdint>

namespace {

// Soft bands of colour with a fine pattern over them.
QImage Picture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Scaling the seed spreads small seeds apart, so each picture's grain sequence starts from a
    // different state.
    uint32_t grain = uint32_t(seed) * 2654435761u;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Linear congruential step; unsigned arithmetic wraps it modulo 2^32, and the top four
            // bits taken next give fine in 0..15.
            grain = grain * 1664525u + 1013904223u;
            const int fine = int(grain >> 28);
            // Each channel is masked with & 255 so the seed and grain offsets wrap into 0..255; at
            // x = 0 with seed 2 and fine 15, red is 0 + 80 + 15 = 95.
            line[x] = qRgb((x * 255 / width + seed * 40 + fine) & 255, (y * 255 / height + fine * 3) & 255,
                           ((x ^ y) * 2 + seed * 70) & 255);
        }
    }
    return image;
}

void SetPicture(TBackgroundObject& object, const QImage& image)
{
    TBitmap bitmap;
    bitmap.SetImage(image);
    object.SetBitmap(&bitmap);
}

}  // namespace

void FillSaveReferenceSet(TModelSet& set)
{
    // Only the first and last faces are filled; in a one-face set both entries are 0, so that face
    // is filled twice.
    const int faces[] = {0, set.GetFaceCount() - 1};
    // The seed runs on across backgrounds and cliparts: the first face uses seeds 1 to 3 and the
    // last face uses 4 to 6.
    int seed = 1;
    for (int index : faces) {
        TModel* face = set.GetFace(index);
        TBackgroundObject* background = face->GetBackground();
        SetPicture(*background, Picture(200, 120, seed++));
        background->PlaceDefault(face);
        for (int c = 0; c < 2; ++c) {
            auto* clipart = new TClipartObject(face);
            face->AddClipart(clipart);
            // The cliparts are 80 and then 50 pixels wide, both 60 high, so the two pictures on a
            // face differ in size as well as content.
            SetPicture(*clipart, Picture(80 - 30 * c, 60, seed++));
            clipart->PlaceDefault(face);
            // The first clipart is transparent and the second opaque, so both settings reach the
            // file.
            clipart->SetTransparent(c == 0);
        }
    }
}

void ExpectSavingGivesReference(TModelSet& set, const QString& referenceFile, const QString& folder)
{
    SCOPED_TRACE(referenceFile.toStdString());
    const std::vector<uint8_t> expected =
        ReadBytes(QString::fromLatin1(TAVRUNE_FIXTURES) + QLatin1Char('/') + referenceFile);
    ASSERT_FALSE(expected.empty());
    // SaveToFile takes the name as file-system bytes, so the path is encoded rather than passed as
    // a QString.
    const AnsiString path = QFile::encodeName(folder + QStringLiteral("/saved.tvd")).toStdString();
    // The second round shows that writing and saving leave the set able to produce the same bytes
    // again.
    for (int save = 0; save < 2; ++save) {
        // Set anew each round so that both writes start from the same file name: the fixture's own
        // name without its folders.
        set.SetFileName(QFileInfo(referenceFile).fileName().toStdString());
        TMemoryStream written;
        set.WriteToStream(written);
        EXPECT_TRUE(written.Bytes() == expected)
            << "save " << save << ": " << written.Size() << " bytes, " << expected.size() << " expected";
        set.SaveToFile(path);
        // Written again after the save, so that the disk file is compared with what the set writes
        // in its saved state.
        TMemoryStream named;
        set.WriteToStream(named);
        TMemoryStream saved;
        saved.LoadFromFile(path);
        EXPECT_TRUE(saved.Bytes() == named.Bytes()) << "save " << save;
    }
}
