// What a transparent clipart leaves out, and that the user's picture keeps
// its pixels: a clipart with light tiles inside dark outlines on a white
// ground keeps its tiles, drawn transparent or opaque, after saving and
// opening again, in both programs; the single edition's JPEG data is
// written again as it was read while the picture is unchanged.
#include "app/MainForm.h"
#include "app/PictureTools.h"
#include "app/ProgramFolder.h"
#include "model/ClipartObject.h"
#include "model/EditionProfile.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/drawing/Canvas.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "single-edition/SingleEditionProfile.h"
#include "support/Artefacts.h"
#include "support/MainFormFixture.h"
#include "support/SheetFaces.h"
#include "support/SingleMainFormFixture.h"
#include <QImage>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const QRgb KeyFace = qRgb(20, 60, 170);
const QRgb TileOutline = qRgb(40, 40, 40);
// Light tiles within 32 levels of white on every channel.
const std::array<QRgb, 3> TileColours = {qRgb(0xEB, 0xEB, 0xEB), qRgb(0xF5, 0xF0, 0xE4), qRgb(0xE1, 0xEB, 0xFA)};
constexpr int TileSide = 72, TileBorder = 4, TileTop = 63;
constexpr std::array<int, 3> TileLeft = {17, 113, 209};

// 300 x 200 (large enough to be taken as it is): a white ground with three tiles, each a 4-pixel dark outline
// around a light fill, placed off JPEG's 8-pixel blocks.
QImage LightTilesPicture()
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    for (size_t i = 0; i < TileLeft.size(); ++i)
        for (int y = 0; y < TileSide; ++y)
            for (int x = 0; x < TileSide; ++x) {
                const bool inside =
                    x >= TileBorder && y >= TileBorder && x < TileSide - TileBorder && y < TileSide - TileBorder;
                picture.setPixel(TileLeft[i] + x, TileTop + y, inside ? TileColours[i] : TileOutline);
            }
    return picture;
}

bool WithinLevels(QRgb a, QRgb b, int levels)
{
    return std::abs(qRed(a) - qRed(b)) <= levels && std::abs(qGreen(a) - qGreen(b)) <= levels &&
           std::abs(qBlue(a) - qBlue(b)) <= levels;
}

// The clipart alone drawn one picture pixel to one target pixel over the
// face colour.
QImage DrawnOnFace(TClipartObject& clipart)
{
    const QImage& picture = clipart.GetBitmap()->Image();
    const double scale = picture.width() / (clipart.GetRight() - clipart.GetLeft());
    QImage target(picture.size(), QImage::Format_RGB32);
    target.fill(KeyFace);
    TCanvas canvas(&target);
    clipart.Draw(canvas, false, TMmPoint(-clipart.GetLeft() * scale, -clipart.GetTop() * scale), scale);
    return target;
}

// The tile fills, drawn and in the picture itself, within a few levels of
// their colours (JPEG moves a flat fill that little); outside the tiles a
// transparent drawing shows the face and no light rim, an opaque one the
// white ground.
void CheckTiles(TClipartObject& clipart, const QString& keepAs)
{
    const QImage drawn = DrawnOnFace(clipart);
    SaveArtefact(drawn, keepAs + QStringLiteral(".png"));
    const QImage& own = clipart.GetBitmap()->Image();
    ASSERT_EQ(own.size(), QSize(300, 200));
    constexpr int Levels = 6;
    for (size_t i = 0; i < TileLeft.size(); ++i)
        for (int dy = -12; dy <= 12; dy += 6)
            for (int dx = -12; dx <= 12; dx += 6) {
                const int x = TileLeft[i] + TileSide / 2 + dx, y = TileTop + TileSide / 2 + dy;
                EXPECT_TRUE(WithinLevels(drawn.pixel(x, y), TileColours[i], Levels))
                    << "tile " << i << " drawn at " << x << "," << y << ": " << std::hex << drawn.pixel(x, y);
                EXPECT_TRUE(WithinLevels(own.pixel(x, y), TileColours[i], Levels))
                    << "tile " << i << " kept at " << x << "," << y << ": " << std::hex << own.pixel(x, y);
            }
    const QRgb ground = clipart.GetTransparent() ? KeyFace : qRgb(255, 255, 255);
    EXPECT_TRUE(WithinLevels(drawn.pixel(4, 4), ground, Levels));
    EXPECT_TRUE(WithinLevels(drawn.pixel(150, 30), ground, Levels));
    if (!clipart.GetTransparent())
        return;
    int lightOutside = 0;
    for (int y = 0; y < drawn.height() - 1; ++y)
        for (int x = 0; x < drawn.width() - 1; ++x) {
            const bool inTile = y >= TileTop && y < TileTop + TileSide &&
                                std::any_of(TileLeft.begin(), TileLeft.end(),
                                            [x](int left) { return x >= left && x < left + TileSide; });
            const QRgb p = drawn.pixel(x, y);
            lightOutside += !inTile && qRed(p) >= 208 && qGreen(p) >= 208 && qBlue(p) >= 208;
        }
    EXPECT_EQ(lightOutside, 0);
}

TClipartObject* OnlyClipart(TModel* face)
{
    EXPECT_NE(face, nullptr);
    EXPECT_EQ(face ? face->GetClipartCount() : 0, 1);
    return face && face->GetClipartCount() == 1 ? face->GetClipart(0) : nullptr;
}

// Imported from the clipart browser (transparent), drawn, saved and opened
// again; made opaque with the Transparent button, saved and opened again.
void CheckLightTiles(TMainForm& form, TDocument& doc, const QString& folder, const QString& edition)
{
    const QString file = folder + QStringLiteral("LightTiles.png");
    ASSERT_TRUE(LightTilesPicture().save(file, "PNG"));
    const QString design = folder + QStringLiteral("tiles.tvd");
    TModel* face = doc.CurrentModel();
    ASSERT_NE(face, nullptr);
    int faceIndex = 0;
    while (doc.LabelSet()->GetFace(faceIndex) != face)
        ++faceIndex;
    FillFace(*face, KeyFace);
    ASSERT_TRUE(form.AddClipartImage(PathToAnsi(file)));
    TClipartObject* clipart = OnlyClipart(face);
    ASSERT_NE(clipart, nullptr);
    ASSERT_TRUE(clipart->GetTransparent());
    auto artefact = [&](const char* state) { return QStringLiteral("ClipartKey-%1-%2").arg(edition, state); };
    {
        SCOPED_TRACE("imported, transparent");
        CheckTiles(*clipart, artefact("imported"));
    }

    auto reopen = [&]() -> TClipartObject* {
        EXPECT_TRUE(form.SaveLabelSet(PathToAnsi(design)));
        EXPECT_TRUE(form.LoadDesignFile(PathToAnsi(design)));
        return OnlyClipart(doc.LabelSet()->GetFace(faceIndex));
    };
    clipart = reopen();
    ASSERT_NE(clipart, nullptr);
    ASSERT_TRUE(clipart->GetTransparent());
    {
        SCOPED_TRACE("saved transparent and opened");
        CheckTiles(*clipart, artefact("reopened-transparent"));
    }

    form.SetCurrentLabel(faceIndex);
    doc.Select(clipart);
    form.PictureTools().ClipartTransparentButtonClick();
    ASSERT_FALSE(clipart->GetTransparent());
    {
        SCOPED_TRACE("opaque");
        CheckTiles(*clipart, artefact("opaque"));
    }
    clipart = reopen();
    ASSERT_NE(clipart, nullptr);
    ASSERT_FALSE(clipart->GetTransparent());
    {
        SCOPED_TRACE("saved opaque and opened");
        CheckTiles(*clipart, artefact("reopened-opaque"));
    }
}

}  // namespace

TEST(ClipartKey, LightTilesKeepTheirColoursInTheSingleEdition)
{
    TSingleMainFormFixture f;
    CheckLightTiles(f.Form(), f.Doc(), f.Folder(), QStringLiteral("single"));
}

TEST(ClipartKey, LightTilesKeepTheirColoursInTheMainProgram)
{
    // The main program's window registers its classes one by one.
    UnregisterAllClasses();
    TMainFormFixture f;
    CheckLightTiles(f.Form(), f.Doc(), f.Folder(), QStringLiteral("main"));
}

// Under JPEG storage a transparent clipart leaves out its key colour and
// the near pixels joined to it side by side, through near pixels; a near
// pixel walled off, or touching the key only at a corner, is drawn. The
// picture keeps every pixel.
TEST(ClipartKey, OnlyNearPixelsJoinedToTheKeyAreLeftOut)
{
    const QRgb W = qRgb(255, 255, 255), N = qRgb(235, 235, 235), D = qRgb(0, 0, 0);
    // The key is the bottom-left pixel; 1 marks a pixel left out.
    const QRgb rows[3][5] = {{D, N, D, W, D}, {D, D, N, D, N}, {W, N, N, D, D}};
    const int out[3][5] = {{0, 0, 0, 1, 0}, {0, 0, 1, 0, 0}, {1, 1, 1, 0, 0}};
    QImage picture(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, rows[y][x]);
    TBitmap bitmap;
    bitmap.SetImage(picture);
    TClipartObject clipart;
    clipart.SetRules(SingleEditionProfile().Rules());
    clipart.SetBitmap(&bitmap);
    clipart.SetLeft(0);
    clipart.SetTop(0);
    clipart.SetRight(5);
    clipart.SetBottom(3);
    const QImage drawn = DrawnOnFace(clipart);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(drawn.pixel(x, y), out[y][x] ? KeyFace : rows[y][x]) << x << "," << y;
    EXPECT_EQ(clipart.GetBitmap()->Image(), picture);
}

namespace {

std::vector<uint8_t> ClipartStream(TClipartObject& clipart)
{
    TMemoryStream s;
    WriteComponent(s, clipart);
    return s.Bytes();
}

std::unique_ptr<TClipartObject> ClipartFromStream(const std::vector<uint8_t>& bytes)
{
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    s.SetPosition(0);
    std::unique_ptr<TComponent> read(ReadComponent(s, nullptr));
    auto* clipart = dynamic_cast<TClipartObject*>(read.get());
    if (clipart)
        read.release();
    return std::unique_ptr<TClipartObject>(clipart);
}

}  // namespace

// A single-edition clipart read from JPEG and unchanged is written again
// byte for byte, and so is a copy of it (paste, Copy Design); a change of
// its pixels is encoded anew, from the picture's own pixels.
TEST(ClipartKey, AnUnchangedPictureIsWrittenAsItWasRead)
{
    SingleEditionProfile().RegisterClasses();
    TBitmap bitmap;
    bitmap.SetImage(LightTilesPicture());
    std::unique_ptr<TClipartObject> imported(SingleEditionProfile().NewClipart());
    imported->SetBitmap(&bitmap);
    ASSERT_TRUE(imported->GetTransparent());
    const std::vector<uint8_t> first = ClipartStream(*imported);

    std::unique_ptr<TClipartObject> read = ClipartFromStream(first);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ClipartStream(*read), first) << "saved again";
    // Drawing does not change what is written.
    read->SetRight(read->GetLeft() + 300);
    read->SetBottom(read->GetTop() + 200);
    DrawnOnFace(*read);
    const std::vector<uint8_t> again = ClipartStream(*read);
    std::unique_ptr<TClipartObject> copy(SingleEditionProfile().NewClipart());
    copy->AssignFrom(*read);
    EXPECT_EQ(ClipartStream(*copy), again) << "a copy";

    read->GetBitmap()->Canvas()->SetPixel(120, 30, clBlack);
    const std::vector<uint8_t> edited = ClipartStream(*read);
    EXPECT_NE(edited, again);
    std::unique_ptr<TClipartObject> changed = ClipartFromStream(edited);
    ASSERT_NE(changed, nullptr);
    EXPECT_LT(qRed(changed->GetBitmap()->Image().pixel(120, 30)), 128);
}
