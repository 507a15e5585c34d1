// Importing a picture file onto the face: the decode runs aside under the
// wait cursor while the window keeps painting; a long one shows its box,
// whose Cancel leaves the face as it was; every road that brings a picture
// file onto the face (the Import buttons, a double click on a tile, a tile
// dropped on the view) goes that way, in both programs.
#include "app/DesignerPage.h"
#include "app/ImageBrowser.h"
#include "app/PictureImport.h"
#include "app/PictureTools.h"
#include "components/FileViewControl.h"
#include "components/LabelView.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/pictures/Bitmap.h"
#include "support/LargePictures.h"
#include "support/MainFormFixture.h"
#include "support/PixelImages.h"
#include "support/ProgressWatcher.h"
#include "support/SingleMainFormFixture.h"
#include "support/WidgetInput.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QClipboard>
#include <QMimeData>
#include <QToolButton>
#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A quadrant picture of 3000 x 3000 pixels in 16-bit samples, in its own
// folder: its decode takes long enough to watch the window meanwhile.
constexpr int LargeImportSide = 3000;

QString WriteLargeImport(const QString& programFolder)
{
    const QString folder = programFolder + QStringLiteral("large");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/large.tif");
    WriteQuadrantTiff(path, LargeImportSide, LargeImportSide, TTiffSamples::Uint16);
    return path;
}

AnsiString ImportPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The picture is the quadrant picture at its own size.
void ExpectLargeImportQuadrants(const QImage& picture)
{
    ASSERT_EQ(picture.size(), QSize(LargeImportSide, LargeImportSide));
    const int last = LargeImportSide - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{last, last}})
        EXPECT_EQ(picture.pixel(x, y) & 0xFFFFFF, QuadrantColour(x, y, LargeImportSide, LargeImportSide) & 0xFFFFFF)
            << x << "," << y;
}

template <class Fixture>
void CheckLongImports(Fixture& f)
{
    TPictureImport& import = f.Form().PictureImport();
    import.ProgressAfterMs = 0;
    QWidget* view = f.Form().Designer().LabelView;
    f.Form().show();
    const QString large = WriteLargeImport(f.Folder());
    TModel* face = f.Doc().CurrentModel();
    ASSERT_NE(face, nullptr);

    // The window paints under the wait cursor from the start to the end of
    // the import, and the box names the file.
    {
        TProgressWatcher watcher(view, false);
        TBackgroundObject* background = import.Import(ImportPath(large), TPictureKind::Backgrounds);
        ASSERT_EQ(background, face->GetBackground());
        EXPECT_GE(watcher.Paints, 2);
        EXPECT_EQ(watcher.PaintsWithoutWaitCursor, 0);
        EXPECT_EQ(watcher.BoxTitle, QStringLiteral("Import Image"));
        EXPECT_EQ(watcher.BoxText, QStringLiteral("large.tif"));
        ExpectLargeImportQuadrants(background->GetBitmap()->Image());
        EXPECT_TRUE(background->IsSelected());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(TProgressWatcher::Box(), nullptr);
    ASSERT_EQ(face->GetClipartCount(), 0);
    {
        TProgressWatcher watcher(view, false);
        auto* clipart = dynamic_cast<TClipartObject*>(import.Import(ImportPath(large), TPictureKind::Cliparts));
        ASSERT_NE(clipart, nullptr);
        EXPECT_GE(watcher.Paints, 2);
        EXPECT_EQ(face->GetClipartCount(), 1);
        EXPECT_EQ(face->GetClipart(0), clipart);
        EXPECT_TRUE(clipart->GetTransparent());
        ExpectLargeImportQuadrants(clipart->GetBitmap()->Image());
    }

    // Cancel ends the import: the face stays as it was, background and
    // clipart pixel for pixel, nothing is selected anew, the set stays
    // unmodified and nothing is reported.
    const QImage background = face->GetBackground()->GetBitmap()->Image().copy();
    const QImage clipart = face->GetClipart(0)->GetBitmap()->Image().copy();
    f.Doc().Select(nullptr);
    f.Form().LabelSet()->SetModified(false);
    f.Dialogs.shown.clear();
    for (const TPictureKind kind : {TPictureKind::Backgrounds, TPictureKind::Cliparts}) {
        SCOPED_TRACE(kind == TPictureKind::Backgrounds ? "background" : "clipart");
        {
            TProgressWatcher watcher(view, true);
            EXPECT_EQ(import.Import(ImportPath(large), kind), nullptr);
            EXPECT_TRUE(watcher.Cancelled);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(TProgressWatcher::Box(), nullptr);
        EXPECT_EQ(face->GetClipartCount(), 1);
        EXPECT_TRUE(SamePixelBytes(face->GetBackground()->GetBitmap()->Image(), background));
        EXPECT_TRUE(SamePixelBytes(face->GetClipart(0)->GetBitmap()->Image(), clipart));
        EXPECT_FALSE(face->GetBackground()->IsSelected());
        EXPECT_FALSE(face->GetClipart(0)->IsSelected());
        EXPECT_FALSE(f.Form().LabelSet()->IsModified());
        EXPECT_TRUE(f.Dialogs.shown.isEmpty());
    }
}

// Every road that brings a picture file onto the face runs the import
// aside: the window paints while the picture decodes. So does a picture
// pasted from another program where the program pastes.
template <class Fixture>
void CheckImportRoads(Fixture& f, bool pastes)
{
    TMainForm& form = f.Form();
    form.PictureImport().ProgressAfterMs = 0;
    form.resize(1000, 750);
    form.SetNotebookPage(QStringLiteral("MainPage"));
    form.show();
    const QString large = WriteLargeImport(f.Folder());
    const AnsiString folder = ImportPath(QFileInfo(large).path());
    form.BackgroundBrowser().SetFolder(folder);
    form.ClipartBrowser().SetFolder(folder);
    QCoreApplication::processEvents();
    auto tileOf = [](TImageBrowser& browser) {
        const std::vector<TFileViewControl*> tiles = browser.Tiles();
        return tiles.empty() ? nullptr : tiles.front();
    };
    TModel* face = f.Doc().CurrentModel();
    auto clipartAdded = [face](int before) { return face->GetClipartCount() == before + 1; };
    auto backgroundLoaded = [face] { return face->GetBackground()->GetBitmap()->Width() == LargeImportSide; };
    const QString png = QFileInfo(large).path() + QStringLiteral("/large.png");
    WriteQuadrantPng16(png, LargeImportSide, LargeImportSide);
    struct Road {
        const char* Name;
        std::function<void()> Use;
        bool Clipart;
        QString BoxText = QStringLiteral("large.tif");
    };
    const Road roads[] = {
        {"background import button",
         [&] {
             f.Dialogs.pathAnswers << large;
             form.Designer().BackgroundImportImageButton->click();
         },
         false},
        {"clipart import button",
         [&] {
             f.Dialogs.pathAnswers << large;
             form.Designer().ClipartImportButton->click();
         },
         true},
        {"double click on a background tile",
         [&] {
             TFileViewControl* tile = tileOf(form.BackgroundBrowser());
             ASSERT_NE(tile, nullptr);
             MouseDoubleClick(tile, Qt::LeftButton, QPoint(10, 10));
         },
         false},
        {"double click on a clipart tile",
         [&] {
             TFileViewControl* tile = tileOf(form.ClipartBrowser());
             ASSERT_NE(tile, nullptr);
             MouseDoubleClick(tile, Qt::LeftButton, QPoint(10, 10));
         },
         true},
        {"clipart tile dropped on the view",
         [&] {
             TFileViewControl* tile = tileOf(form.ClipartBrowser());
             ASSERT_NE(tile, nullptr);
             form.FormDragDrop(tile, 100, 100);
         },
         true},
        {"picture pasted from another program",
         [&] {
             QFile file(png);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             auto* data = new QMimeData;
             // As another program's picture comes: encoded, and counted as
             // an image.
             data->setData(QStringLiteral("image/png"), file.readAll());
             data->setData(QStringLiteral("application/x-qt-image"), QByteArray());
             QGuiApplication::clipboard()->setMimeData(data);
             form.PasteButtonClick();
         },
         true, QStringLiteral("Paste")},
    };
    for (const Road& road : roads) {
        if (!pastes && road.BoxText == QLatin1String("Paste"))
            continue;
        SCOPED_TRACE(road.Name);
        f.Dialogs.shown.clear();
        form.PictureTools().DeleteBackground();
        const int cliparts = face->GetClipartCount();
        {
            TProgressWatcher watcher(form.Designer().LabelView, false);
            road.Use();
            // (The Import buttons let the window paint once as the dialog
            // closes, before the import starts.)
            EXPECT_GE(watcher.Paints - watcher.PaintsWithoutWaitCursor, 1);
            EXPECT_EQ(watcher.BoxText, road.BoxText);
        }
        EXPECT_EQ(clipartAdded(cliparts), road.Clipart);
        EXPECT_EQ(backgroundLoaded(), !road.Clipart);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

}  // namespace

// A long import keeps the window painting under the wait cursor and shows
// an "Import Image" box whose Cancel leaves the face as it was, in both
// programs.
TEST(PictureImport, ALongImportPaintsUnderTheWaitCursorAndCancelLeavesTheFace)
{
    {
        TMainFormFixture f;
        CheckLongImports(f);
    }
    {
        TSingleMainFormFixture f;
        CheckLongImports(f);
    }
}

// Every road that brings a picture onto the face decodes it aside, in
// both programs.
TEST(PictureImport, EveryRoadImportsAside)
{
    {
        TMainFormFixture f;
        CheckImportRoads(f, true);
    }
    {
        TSingleMainFormFixture f;
        CheckImportRoads(f, false);
    }
}
