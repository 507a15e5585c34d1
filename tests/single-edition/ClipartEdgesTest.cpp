// The starter cliparts keep clean edges on a coloured face in both programs:
// put on a blue tray card in the wizard and drawn at 300 dpi, each shows no
// more near-white pixels after Finish, after saving and opening the design
// again, and after Copy Design onto the jewel front than the same picture
// shows as it came from its file. The single edition stores cliparts as
// JPEG, which leaves the white beside a hard edge a few levels off; the main
// program stores PNG.
#include "app/CopyDesign.h"
#include "app/MainForm.h"
#include "app/ProgramFolder.h"
#include "app/StarterPictures.h"
#include "app/Wizard.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "single-edition/SingleEditionProfile.h"
#include "support/MainFormFixture.h"
#include "support/SheetFaces.h"
#include "support/SingleMainFormFixture.h"
#include <QAction>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const QRgb FaceBlue = qRgb(20, 60, 170);
constexpr double Dpi = 300;

// A pixel a reader would see as white or nearly so.
bool NearWhite(QRgb p)
{
    return qRed(p) >= 208 && qGreen(p) >= 208 && qBlue(p) >= 208;
}

QImage Render(TModel& face)
{
    const double s = Dpi / 25.4;
    QImage image(int(face.GetTemplate()->GetWidth() * s), int(face.GetTemplate()->GetHeight() * s),
                 QImage::Format_RGB32);
    image.fill(Qt::black);
    TCanvas canvas(&image);
    face.Draw(canvas, image.width(), image.height(), TMmPoint(0, 0), {.Clip = true});
    return image;
}

int CountNearWhite(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += NearWhite(line[x]);
    }
    return n;
}

// Near-white pixels of the face as drawn (kept as an artefact when keepAs
// is given).
int DrawnNearWhite(TModel& face, const QString& keepAs = QString())
{
    face.DeselectAll();
    const QImage drawn = Render(face);
    if (!keepAs.isEmpty())
        drawn.save(QStringLiteral(TAVRUNE_ARTEFACTS "/") + keepAs + QStringLiteral(".png"));
    return CountNearWhite(drawn);
}

// The same for the face with each clipart's picture put back to the pixels
// of its file: what the user saw before the picture was stored.
int FromFileNearWhite(TModel& face, const TBitmap& original)
{
    for (int i = 0; i < face.GetClipartCount(); ++i)
        face.GetClipart(i)->SetBitmap(&original);
    return DrawnNearWhite(face);
}

int FaceIndex(const TModelSet& set, const TModel* face)
{
    for (int i = 0; i < set.GetFaceCount(); ++i)
        if (set.GetFace(i) == face)
            return i;
    return -1;
}

// The roads a clipart's picture takes through its stored form, for each
// starter clipart: the wizard's Finish, saving and opening, Copy Design.
void CheckRoads(TMainForm& form, TDocument& doc, const QString& folder, const QString& edition)
{
    QDir().mkpath(QStringLiteral(TAVRUNE_ARTEFACTS));
    QTemporaryDir pictures;
    InstallStarterPictures(PathToAnsi(pictures.path()));
    const QString clipartFolder = QString::fromLatin1(StarterClipartsFolder);
    const QStringList names = StarterPictureNames(clipartFolder);
    ASSERT_FALSE(names.isEmpty());
    const QString design = folder + QStringLiteral("edges.tvd");
    for (const QString& name : names) {
        SCOPED_TRACE((edition + QLatin1Char(' ') + name).toStdString());
        const QString file = pictures.filePath(clipartFolder + QLatin1Char('/') + name);
        TBitmap original;
        original.SetImage(QImage(file).convertToFormat(QImage::Format_RGB32));
        ASSERT_FALSE(original.Empty());
        // Artefacts for one picture are enough to look at.
        const bool keep = name == QLatin1String("Arrow.png");
        auto keepAs = [&](const char* road) {
            return keep ? QStringLiteral("ClipartEdges-%1-%2").arg(edition, QLatin1String(road)) : QString();
        };

        // In the wizard, on a blue tray card.
        doc.LabelSet()->SetModified(false);
        form.NewButtonClick();
        form.SetNotebookPage(QStringLiteral("WizardPage"));
        form.Wizard().LabelButtons[3]->click();
        TModel* working = doc.WizardModel();
        ASSERT_NE(working, nullptr);
        FillFace(*working, FaceBlue);
        ASSERT_TRUE(form.AddClipartImage(PathToAnsi(file)));
        ASSERT_EQ(working->GetClipartCount(), 1);
        ASSERT_TRUE(working->GetClipart(0)->GetTransparent());
        const int inWizard = DrawnNearWhite(*working, keepAs("wizard"));

        auto* finish = form.findChild<QPushButton*>(QStringLiteral("WizardToDesignerButton"));
        ASSERT_NE(finish, nullptr);
        finish->click();
        TModel* tray = doc.LabelSet()->GetTrayCard();
        ASSERT_EQ(tray->GetClipartCount(), 1);
        const int finished = DrawnNearWhite(*tray, keepAs("finish"));
        doc.LabelSet()->SaveToFile(PathToAnsi(design));
        EXPECT_EQ(FromFileNearWhite(*tray, original), inWizard);
        EXPECT_LE(finished, inWizard) << "after Finish";

        // Saved and opened again.
        doc.LabelSet()->SetModified(false);
        ASSERT_TRUE(form.LoadDesignFile(PathToAnsi(design)));
        tray = doc.LabelSet()->GetTrayCard();
        ASSERT_EQ(tray->GetClipartCount(), 1);
        const int reopened = DrawnNearWhite(*tray, keepAs("reopened"));
        EXPECT_LE(reopened, inWizard) << "after save and open";

        // Copy Design from the opened tray card onto the jewel front.
        form.SetCurrentLabel(FaceIndex(*doc.LabelSet(), doc.LabelSet()->GetJewelFront()));
        TCopyDesign& copy = form.CopyDesign();
        copy.LabelViewPopupMenuPopup();
        ASSERT_TRUE(copy.CopyDesignFromTrayCardMenu->isEnabled());
        copy.CopyDesignFromTrayCardMenu->trigger();
        TModel* front = doc.LabelSet()->GetJewelFront();
        ASSERT_EQ(front->GetClipartCount(), 1);
        const int copied = DrawnNearWhite(*front, keepAs("copied"));
        EXPECT_LE(copied, FromFileNearWhite(*front, original)) << "after Copy Design";
    }
}

}  // namespace

TEST(ClipartEdges, StarterClipartsKeepCleanEdgesThroughTheSingleEditionsJpeg)
{
    TSingleMainFormFixture f;
    CheckRoads(f.Form(), f.Doc(), f.Folder(), QStringLiteral("single"));
}

TEST(ClipartEdges, StarterClipartsKeepCleanEdgesThroughTheMainProgramsPng)
{
    // The main program's window registers its classes one by one.
    UnregisterAllClasses();
    TMainFormFixture f;
    CheckRoads(f.Form(), f.Doc(), f.Folder(), QStringLiteral("main"));
}

// The key accepts what JPEG does to the plain colour and nothing beyond:
// a pixel JpegKeyTolerance levels off the key on one channel is left out,
// one level further is drawn; a JPEG-stored clipart drawn opaque, and a
// PNG-stored one, show every pixel.
TEST(ClipartEdges, TheJpegKeyAcceptsSmallDeviationsOnly)
{
    constexpr int t = TClipartObject::JpegKeyTolerance;
    QImage picture(4, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    picture.setPixel(1, 0, qRgb(255 - t, 255, 255));
    picture.setPixel(2, 0, qRgb(255, 255, 255 - t - 1));
    picture.setPixel(3, 0, qRgb(255, 255, 255));
    // The key is the bottom-left pixel: here the only row.
    TBitmap bitmap;
    bitmap.SetImage(picture);
    struct TCase {
        const char* Name;
        const TEditionRules& Rules;
        bool Transparent;
        std::array<bool, 4> LeftOut;
    };
    static const TEditionRules jpeg = [] {
        TEditionRules r;
        r.ClipartCodec = TClipartCodec::Jpeg;
        return r;
    }();
    const TCase cases[] = {
        {"jpeg transparent", jpeg, true, {true, true, false, true}},
        {"jpeg opaque", jpeg, false, {false, false, false, false}},
        {"png transparent", TEditionRules::Main(), true, {true, false, false, true}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TClipartObject clipart;
        clipart.SetRules(c.Rules);
        clipart.SetBitmap(&bitmap);
        clipart.SetTransparent(c.Transparent);
        clipart.SetLeft(0);
        clipart.SetTop(0);
        clipart.SetRight(4);
        clipart.SetBottom(1);
        QImage target(4, 1, QImage::Format_RGB32);
        target.fill(FaceBlue);
        TCanvas canvas(&target);
        clipart.Draw(canvas, false, TMmPoint(0, 0), 1);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.pixel(x, 0), c.LeftOut[size_t(x)] ? FaceBlue : picture.pixel(x, 0)) << x;
        // The picture itself keeps its pixels.
        EXPECT_EQ(clipart.GetBitmap()->Image().pixel(1, 0), picture.pixel(1, 0));
    }

    // A change of the picture is seen at the next drawing.
    TClipartObject clipart;
    clipart.SetRules(jpeg);
    clipart.SetBitmap(&bitmap);
    clipart.SetLeft(0);
    clipart.SetTop(0);
    clipart.SetRight(4);
    clipart.SetBottom(1);
    QImage target(4, 1, QImage::Format_RGB32);
    TCanvas canvas(&target);
    target.fill(FaceBlue);
    clipart.Draw(canvas, false, TMmPoint(0, 0), 1);
    EXPECT_EQ(target.pixel(1, 0), FaceBlue);
    clipart.GetBitmap()->Canvas()->SetPixel(1, 0, clBlack);
    target.fill(FaceBlue);
    clipart.Draw(canvas, false, TMmPoint(0, 0), 1);
    EXPECT_EQ(target.pixel(1, 0), qRgb(0, 0, 0));
}

namespace {

// Moves the 13 bytes of "Transparent = False" from before the Bitmap value
// to after it, as a stream written in another order would have them.
void MoveTransparentAfterBitmap(std::vector<uint8_t>& bytes)
{
    const std::string transparent = "\x0BTransparent\x08";
    auto at = std::search(bytes.begin(), bytes.end(), transparent.begin(), transparent.end());
    ASSERT_NE(at, bytes.end());
    const std::vector<uint8_t> chunk(at, at + transparent.size());
    bytes.erase(at, at + transparent.size());
    const std::string bitmap =
        "\x06"
        "Bitmap\x0A";
    auto b = std::search(bytes.begin(), bytes.end(), bitmap.begin(), bitmap.end());
    ASSERT_NE(b, bytes.end());
    const size_t data = size_t(b - bytes.begin()) + bitmap.size();
    const uint32_t size = uint32_t(bytes[data]) | uint32_t(bytes[data + 1]) << 8 | uint32_t(bytes[data + 2]) << 16 |
                          uint32_t(bytes[data + 3]) << 24;
    bytes.insert(bytes.begin() + long(data + 4 + size), chunk.begin(), chunk.end());
}

}  // namespace

// A JPEG-stored clipart is read back as decoded, transparent or opaque,
// whichever order its values come in: the key is applied when drawing, and
// the picture keeps the near-white pixels JPEG made beside its edges.
TEST(ClipartEdges, PicturesAreReadBackAsDecoded)
{
    SingleEditionProfile().RegisterClasses();
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    // Off the 8-pixel blocks, so that JPEG rings beside its edges.
    for (int y = 5; y < 21; ++y)
        for (int x = 5; x < 21; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    TBitmap bitmap;
    bitmap.SetImage(picture);
    struct Case {
        const char* name;
        bool transparent;
        bool transparentAfterBitmap;
    };
    for (const Case& c : {Case{"transparent", true, false}, Case{"opaque", false, false},
                          Case{"opaque, Transparent after Bitmap", false, true}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TClipartObject> clipart(SingleEditionProfile().NewClipart());
        clipart->SetBitmap(&bitmap);
        clipart->SetTransparent(c.transparent);
        TMemoryStream s;
        WriteComponent(s, *clipart);
        if (c.transparentAfterBitmap)
            MoveTransparentAfterBitmap(s.Bytes());
        s.SetPosition(0);
        std::unique_ptr<TComponent> read(ReadComponent(s, nullptr));
        auto* copy = dynamic_cast<TClipartObject*>(read.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetTransparent(), c.transparent);
        const QImage& decoded = copy->GetBitmap()->Image();
        const QRgb key = decoded.pixel(0, 31);
        constexpr int t = TClipartObject::JpegKeyTolerance;
        int nearKey = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = decoded.pixel(x, y);
                nearKey += (p & 0xFFFFFF) != (key & 0xFFFFFF) && std::abs(qRed(p) - qRed(key)) <= t &&
                           std::abs(qGreen(p) - qGreen(key)) <= t && std::abs(qBlue(p) - qBlue(key)) <= t;
            }
        EXPECT_GT(nearKey, 0) << "JPEG's near-white pixels kept";
    }
}
