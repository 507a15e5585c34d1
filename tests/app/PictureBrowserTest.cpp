// The Background and Clipart browsers: the folder scan, the scroll range and
// the virtual fill, double-click and drop onto the label view, the watcher
// and the folder chooser.
#include "app/DesignerPage.h"
#include "app/LabelEditor.h"
#include "app/FolderFiles.h"
#include "app/PictureBrowser.h"
#include "app/ProgramFolder.h"
#include "components/DiskChangeNotify.h"
#include "components/ExtPageControl.h"
#include "components/FileViewControl.h"
#include "components/ThumbNailWorker.h"
#include "components/LabelView.h"
#include "components/Scrollbar32.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/pictures/Bitmap.h"
#include "support/EventWait.h"
#include "support/PaintCounter.h"
#include "support/PictureFiles.h"
#include "support/MainFormFixture.h"
#include "support/WidgetInput.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

// A picture whose colour tells which one it is.
void WritePicture(const QString& path, int index, QSize size = QSize(64, 48))
{
    // Draws into a 32-bit RGB image at the given size, which defaults to 64 × 48, so the saved
    // file decodes to known pixels.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // Hues step by 47 degrees, wrapping at 360. Picture 0 gets hue 0 and picture 1 gets hue 47,
    // which are the colours the shown-browser and double-click tests look for.
    const QColor base = QColor::fromHsv((index * 47) % 360, 200, 230);
    p.fillRect(image.rect(), base);
    p.setBrush(base.darker(160));
    p.setPen(Qt::NoPen);
    // The darker ellipse covers only the middle half of the picture, so the corners and edges keep
    // the base colour that the pixel checks sample.
    p.drawEllipse(QRect(QPoint(size.width() / 4, size.height() / 4), size / 2));
    p.end();
    // The format follows the file's suffix. A failed save fails the test but ends only this
    // helper, not the calling test.
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// Converts a path with the same helper the form uses, so folder comparisons match what the browser
// stores.
AnsiString Ansi(const QString& path)
{
    return PathToAnsi(path);
}

// Keeps only the final name of each path, in the same order, so lists can be compared without the
// temporary folder's path.
std::vector<QString> Names(const std::vector<AnsiString>& paths)
{
    std::vector<QString> names;
    for (const AnsiString& p : paths)
        names.push_back(QFileInfo(PathFromAnsi(p)).fileName());
    return names;
}

// Lays the browser out at a fixed size while the window stays hidden.
void SizeBrowser(const TBrowserWidgets& w, int width, int height)
{
    // A hidden window gets no resize from the platform, so the scroll box gets its geometry
    // directly.
    w.ScrollBox->setGeometry(0, 0, width, height);
    // Invalidating before activating makes the layout place the panel and bar again at once,
    // instead of on a later event.
    w.ScrollBox->layout()->invalidate();
    w.ScrollBox->layout()->activate();
}

}  // namespace

TEST(PictureBrowser, ScanListsPictureFilesOnlyInBrowserOrder)
{
    TMainFormFixture f;
    QTemporaryDir dir;
    // Holds picture suffixes in mixed case, two names that differ only in case, a text file, a
    // name with no suffix and a dot-file.
    for (const char* name : {"c.Tif", "a.PNG", "b.jpeg", "sun.jpg", "Sun.jpg", "d.txt", "noext", ".hidden.png"})
        QFile(dir.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    // A directory named like a picture must not be listed.
    QDir(dir.path()).mkdir(QStringLiteral("e.png"));

    TPictureBrowser& b = f.Form().Backgrounds();
    f.Form().SetBackgroundsFolder(Ansi(dir.path()));
    // The browser stores the folder with a trailing slash even when it is given without one.
    EXPECT_EQ(f.Form().BackgroundBrowser().Folder(), Ansi(dir.path() + QLatin1Char('/')));
    std::vector<QString> names = Names(b.Files());
    // The hidden file is listed; where punctuation sorts depends on the locale.
    ASSERT_EQ(std::count(names.begin(), names.end(), QStringLiteral(".hidden.png")), 1);
    // The dot-file is taken out before the order is compared, because its place depends on the
    // locale. The rest shows upper case ahead of lower case for the same name.
    names.erase(std::find(names.begin(), names.end(), QStringLiteral(".hidden.png")));
    EXPECT_EQ(names, (std::vector<QString>{"a.PNG", "b.jpeg", "c.Tif", "Sun.jpg", "sun.jpg"}));
    // Each listed path starts with the stored folder, slash included.
    for (const AnsiString& p : b.Files())
        EXPECT_EQ(p.substr(0, f.Form().BackgroundBrowser().Folder().size()), f.Form().BackgroundBrowser().Folder());

    // The same folder again is no change; a missing folder is not created
    // and lists nothing.
    QFile(dir.filePath(QStringLiteral("z.png"))).open(QIODevice::WriteOnly);
    // The same folder with a trailing slash counts as no change and is not rescanned. So z.png,
    // written after the scan, is not listed and the count stays at the six first found.
    f.Form().SetBackgroundsFolder(Ansi(dir.path() + QLatin1Char('/')));
    EXPECT_EQ(b.Files().size(), 6u);
    // A clipart folder that does not exist yields an empty list and a hidden scroll bar.
    f.Form().SetClipartsFolder(Ansi(dir.path() + QStringLiteral("/missing")));
    EXPECT_TRUE(f.Form().Cliparts().Files().empty());
    EXPECT_FALSE(QDir(dir.path() + QStringLiteral("/missing")).exists());
    EXPECT_TRUE(f.Form().Designer().Cliparts.ScrollBarPanel->isHidden());
}

TEST(PictureBrowser, SortKeepsCaseVariantsAndDropsExactDuplicates)
{
    // Seven names with one exact duplicate, "b.png", and three upper/lower pairs. Only the
    // duplicate is dropped, which leaves six names.
    QStringList names{"b.png", "c.png", "B.png", "a.png", "b.png", "C.png", "A.png"};
    SortFileNames(names);
    // For the same letters the upper-case name sorts first.
    EXPECT_EQ(names, (QStringList{"A.png", "a.png", "B.png", "b.png", "C.png", "c.png"}));
}

TEST(PictureBrowser, IsImageFileByLastExtensionOfTheName)
{
    // ".png" alone counts as a picture name. A picture suffix on the folder ("/p.png/noext") or
    // before a last non-picture suffix ("x.png.txt") does not.
    const std::pair<const char*, bool> rows[] = {
        {"/p/x.JPG", true}, {"/p/x.jpeg", true}, {"/p/x.Tiff", true}, {"/p/x.gif", true},      {"/p/x.pcx", true},
        {"/p/.png", true},  {"/p/x.tvd", false}, {"/p/noext", false}, {"/p.png/noext", false}, {"/p/x.png.txt", false},
    };
    for (const auto& [name, expected] : rows)
        EXPECT_EQ(TPictureBrowser::IsImageFile(name), expected) << name;
}

TEST(PictureBrowser, RangeAndFillWindow)
{
    TMainFormFixture f;
    const TPictureBrowser& b = f.Form().Backgrounds();
    struct Row {
        // Each row holds the arguments passed to ComputeRange followed by its expected results.
        int count, w, h, outer;
        int height, max, large;
        bool bar;
    };
    // Each expected Height is Max + 1, and the heights grow by 85 a row. In 2 columns, 23 pictures
    // make 12 rows and 12·85 + 5 = 1025, while 4 pictures make 2 rows and 175. In 3 columns, 23
    // pictures make 8 rows and 685. No pictures gives 5. LargeChange is 255 throughout, three
    // 85-pixel rows of a 290-pixel page.
    const Row rows[] = {
        {23, 211, 290, 304, 1025, 1024, 255, true}, {4, 211, 290, 304, 175, 174, 255, false},
        {23, 275, 290, 290, 685, 684, 255, true},   {23, 255, 290, 290, 1025, 1024, 255, true},
        {0, 255, 290, 290, 5, 4, 255, false},
    };
    for (const Row& r : rows) {
        const TPictureBrowser::TRange range = b.ComputeRange(r.count, r.w, r.h, r.outer);
        EXPECT_EQ(range.Height, r.height) << r.count << " at " << r.w;
        EXPECT_EQ(range.Max, r.max);
        EXPECT_EQ(range.PageSize, r.h);
        EXPECT_EQ(range.SmallChange, 80);
        EXPECT_EQ(range.LargeChange, r.large);
        EXPECT_EQ(range.BarVisible, r.bar);
    }
    // Position 100 in 2 columns falls in row 1, since 100/85 = 1, so the first tile is index 2.
    // Offset is that row's top less the position: 85 − 100 = −15.
    const TPictureBrowser::TWindow w = TPictureBrowser::FillWindow(100, 2, 304, 23);
    EXPECT_EQ(w.First, 2);
    EXPECT_EQ(w.Last, 12);
    EXPECT_EQ(w.Offset, -15);
    // At position 735, row 8 is first, giving index 16. Last is clamped to the 23 pictures, which
    // matches the 7 tiles expected at the end of the next test.
    const TPictureBrowser::TWindow end = TPictureBrowser::FillWindow(735, 2, 290, 23);
    EXPECT_EQ(end.First, 16);
    EXPECT_EQ(end.Last, 23);
}

// 23 pictures in a browser whose tile panel is 275 pixels wide without the
// bar (3 columns) and 255 with it (2 columns): the range must be the one of
// 2 columns, so that scrolling to the end shows the last picture.
TEST(PictureBrowser, LastRowsReachableWhenTheBarNarrowsThePanel)
{
    TMainFormFixture f;
    QTemporaryDir empty, pictures;
    for (int i = 0; i < 23; ++i)
        WritePicture(pictures.filePath(QString::asprintf("pic%02d.png", i)), i);
    const TBrowserWidgets& w = f.Form().Designer().Backgrounds;
    TPictureBrowser& b = f.Form().Backgrounds();
    // A width of 280 gives a tile panel 275 wide while the bar is hidden.
    SizeBrowser(w, 280, 290);
    // The empty folder is scanned first so that the panel's width without the bar is known before
    // the bar appears.
    f.Form().SetBackgroundsFolder(Ansi(empty.path()));
    ASSERT_TRUE(w.ScrollBarPanel->isHidden());
    ASSERT_EQ(w.Panel->width(), 275);

    f.Form().SetBackgroundsFolder(Ansi(pictures.path()));
    EXPECT_FALSE(w.ScrollBarPanel->isHidden());
    EXPECT_EQ(w.Panel->width(), 255);
    // The scroll bar takes the range of 2 columns: 12 rows make a Height of 1025, so Max is 1024.
    EXPECT_EQ(w.ScrollBar->Max(), 1024);
    EXPECT_EQ(w.ScrollBar->PageSize(), 290u);
    EXPECT_EQ(w.ScrollBar->Position(), 0);
    EXPECT_EQ(b.Tiles().size(), 10u);  // 3 rows in view + 2, 2 columns

    // Setting Max is clamped so the last page ends at the content's end: 1025 − 290 = 735.
    w.ScrollBar->SetPosition(w.ScrollBar->Max());
    EXPECT_EQ(w.ScrollBar->Position(), 735);
    const std::vector<TFileViewControl*> tiles = b.Tiles();
    ASSERT_EQ(tiles.size(), 7u);
    // 735 / 85 = 8 rows, so the first tile shown is picture 16.
    EXPECT_EQ(Names({tiles.front()->FileName()})[0], QStringLiteral("pic16.png"));
    TFileViewControl* last = tiles.back();
    EXPECT_EQ(Names({last->FileName()})[0], QStringLiteral("pic22.png"));
    // pic22 is in row 11, column 0, and 5 + 11·85 − 735 = 205.
    EXPECT_EQ(last->geometry(), QRect(45, 205, 80, 80));
    EXPECT_LE(last->geometry().bottom(), w.Panel->height());
    // The tooltip is the full path of the file.
    EXPECT_EQ(last->toolTip(), pictures.filePath(QStringLiteral("pic22.png")));

    // Back to a small folder: the bar hides and the panel widens again.
    f.Form().SetBackgroundsFolder(Ansi(empty.path()));
    EXPECT_TRUE(w.ScrollBarPanel->isHidden());
    EXPECT_EQ(w.Panel->width(), 275);
    EXPECT_TRUE(b.Tiles().empty());
}

// One notch of the wheel (120 units), over the bar or over the tiles, moves
// the pictures on by at most one row, so that no row passes unseen between
// notches; the desktop asks for three lines a notch.
TEST(PictureBrowser, OneWheelNotchMovesAtMostOneRow)
{
    TMainFormFixture f;
    QTemporaryDir pictures;
    for (int i = 0; i < 40; ++i)
        WritePicture(pictures.filePath(QString::asprintf("pic%02d.png", i)), i);
    const TBrowserWidgets& w = f.Form().Designer().Backgrounds;
    // 380 pixels high, with 40 pictures in 2 columns, is enough to show the bar.
    SizeBrowser(w, 280, 380);
    f.Form().SetBackgroundsFolder(Ansi(pictures.path()));
    ASSERT_FALSE(w.ScrollBarPanel->isHidden());
    // The desktop's wheel setting is saved and restored after the loop. EXPECT failures do not
    // leave early, so the restore always runs once this point is reached.
    const int lines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(3);
    // The same notch is sent first to the scroll bar and then to the tile panel. Each is measured
    // from the position the one before left.
    for (QWidget* target : {static_cast<QWidget*>(w.ScrollBar), w.Panel}) {
        const int before = w.ScrollBar->Position();
        // An angle delta of −120 is one notch downward, with no pixel delta.
        QWheelEvent notch(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &notch);
        const int moved = w.ScrollBar->Position() - before;
        EXPECT_GT(moved, 0) << target->objectName().toStdString();
        // Pitch is the browser's row step. The move must be positive and no larger than one row.
        EXPECT_LE(moved, TPictureBrowser::Pitch) << target->objectName().toStdString();
    }
    QApplication::setWheelScrollLines(lines);
}

class PictureDrop : public ::testing::Test {
protected:
    // a.png and b.png differ in shape, 40 × 20 against 30 × 60. c.png has a picture suffix but its
    // content cannot be decoded.
    void SetUp() override
    {
        WritePicture(dir.filePath(QStringLiteral("a.png")), 1, QSize(40, 20));
        WritePicture(dir.filePath(QStringLiteral("b.png")), 2, QSize(30, 60));
        QFile broken(dir.filePath(QStringLiteral("c.png")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture at all");
        broken.close();
        // Both browsers are sized before their folders are set, so their tiles exist when the
        // tests look them up.
        SizeBrowser(f.Form().Designer().Cliparts, 280, 290);
        SizeBrowser(f.Form().Designer().Backgrounds, 280, 290);
        f.Form().SetClipartsFolder(Ansi(dir.path()));
        f.Form().SetBackgroundsFolder(Ansi(dir.path()));
        f.Form().SetCurrentLabel(6);  // jewel-case front
    }

    // Finds a tile by file name among the tiles that currently exist. Returns nullptr when the
    // name has no tile.
    TFileViewControl* Tile(TPictureBrowser& b, const char* name)
    {
        for (TFileViewControl* t : b.Tiles())
            if (Names({t->FileName()})[0] == QLatin1String(name))
                return t;
        return nullptr;
    }

    // The face point under view pixel (x, y), as the label view maps it.
    TMmPoint FacePoint(int x, int y)
    {
        // Inverts the view's mapping: the fit scale uses the view size less the margin on each
        // side, and the origin is subtracted before dividing by that scale.
        TModel* face = f.Form().CurrentModel();
        TLabelView* view = f.Form().Designer().LabelView;
        const int m = face->FViewMargin;
        const double scale = face->GetFitScale(int(view->width() - 2 * m), int(view->height() - 2 * m));
        const TMmPoint origin = face->GetViewOrigin(view->width(), view->height());
        return (TMmPoint(x, y) - origin) / scale;
    }

    static TMmPoint Centre(const TGraphicObject* o)
    {
        // The midpoint of the object's bounds, in face units.
        return TMmPoint((o->GetLeft() + o->GetRight()) / 2, (o->GetTop() + o->GetBottom()) / 2);
    }

    QTemporaryDir dir;
    TMainFormFixture f;
};

TEST_F(PictureDrop, ClipartCentresOnTheDropPointAtAnyViewSize)
{
    TModel* face = f.Form().CurrentModel();
    TLabelView* view = f.Form().Designer().LabelView;
    TFileViewControl* tile = Tile(f.Form().Cliparts(), "a.png");
    ASSERT_TRUE(tile);
    bool accept = false;
    // A picture tile dragged over the form is accepted.
    f.Form().FormDragOver(tile, accept);
    EXPECT_TRUE(accept);

    const struct {
        QSize view;
        QPoint drop;
    } rows[] = {{{500, 400}, {310, 120}}, {{800, 300}, {123, 250}}};
    int count = face->GetClipartCount();
    for (const auto& r : rows) {
        view->resize(r.view);
        // Each drop adds one clipart, selects it and marks the set modified.
        f.Form().FormDragDrop(tile, r.drop.x(), r.drop.y());
        ASSERT_EQ(face->GetClipartCount(), ++count);
        TClipartObject* added = face->GetClipart(count - 1);
        EXPECT_EQ(f.Form().SelectedObject(), added);
        const TMmPoint expected = FacePoint(r.drop.x(), r.drop.y());
        EXPECT_NEAR(Centre(added).X, expected.X, 1e-9);
        EXPECT_NEAR(Centre(added).Y, expected.Y, 1e-9);
        EXPECT_TRUE(f.Doc().LabelSet()->IsModified());
    }
}

TEST_F(PictureDrop, UnreadableFileMovesNothing)
{
    TModel* face = f.Form().CurrentModel();
    f.Form().Designer().LabelView->resize(500, 400);
    // Dropping b.png leaves one clipart selected. Its bounds are kept to compare after the failed
    // drop.
    f.Form().FormDragDrop(Tile(f.Form().Cliparts(), "b.png"), 100, 100);
    ASSERT_EQ(face->GetClipartCount(), 1);
    TClipartObject* selected = face->GetClipart(0);
    ASSERT_EQ(f.Form().SelectedObject(), selected);
    const double l = selected->GetLeft(), t = selected->GetTop(), r = selected->GetRight(), b = selected->GetBottom();

    // c.png fails to decode. The count, the selection and the selected clipart's bounds must all
    // stay as they were.
    f.Form().FormDragDrop(Tile(f.Form().Cliparts(), "c.png"), 400, 300);
    EXPECT_EQ(face->GetClipartCount(), 1);
    EXPECT_EQ(f.Form().SelectedObject(), selected);
    EXPECT_EQ(selected->GetLeft(), l);
    EXPECT_EQ(selected->GetTop(), t);
    EXPECT_EQ(selected->GetRight(), r);
    EXPECT_EQ(selected->GetBottom(), b);

    // A background dropped on the view replaces the background and places
    // no clipart.
    f.Form().FormDragDrop(Tile(f.Form().Backgrounds(), "a.png"), 400, 300);
    EXPECT_EQ(face->GetClipartCount(), 1);
    EXPECT_EQ(selected->GetLeft(), l);
    EXPECT_GT(face->GetBackground()->GetBitmap()->Width(), 0);
    // A design tile or a non-picture is not accepted.
    TFileViewControl other;
    other.SetFileName("/x/design.tvd");
    // accept starts true so that the call must clear it, both for a design file and for no tile at
    // all.
    bool accept = true;
    f.Form().FormDragOver(&other, accept);
    EXPECT_FALSE(accept);
    f.Form().FormDragOver(nullptr, accept);
    EXPECT_FALSE(accept);
}

TEST_F(PictureDrop, DoubleClickUsesThePictureAndDisarmsTheNextPress)
{
    TModel* face = f.Form().CurrentModel();
    TPictureBrowser& backgrounds = f.Form().Backgrounds();
    TFileViewControl* tile = Tile(backgrounds, "a.png");
    // The face starts with an empty background picture, width 0.
    ASSERT_EQ(face->GetBackground()->GetBitmap()->Width(), 0);

    // A press arms a drag on the tile, and the double-click that follows ends it and disarms the
    // next press.
    backgrounds.ThumbNailMouseDown(tile);
    EXPECT_TRUE(tile->Dragging());
    backgrounds.ThumbNailDblClick(tile);
    EXPECT_FALSE(tile->Dragging());
    EXPECT_FALSE(backgrounds.AllowThumbNailDrag());
    const TBitmap* picture = face->GetBackground()->GetBitmap();
    ASSERT_GT(picture->Width(), 0);
    // The corner lies outside the ellipse, so it has the base colour of picture 1, hue 47.
    const QRgb corner = picture->Image().pixel(0, 0);
    EXPECT_EQ(qRed(corner), QColor::fromHsv(47, 200, 230).red());
    EXPECT_EQ(face->GetClipartCount(), 0);
    // The press the double-click brings starts no drag; the next one does.
    backgrounds.ThumbNailMouseDown(tile);
    EXPECT_FALSE(tile->Dragging());
    backgrounds.ThumbNailMouseDown(tile);
    EXPECT_TRUE(tile->Dragging());
    tile->EndDrag(false);

    // A real double-click on a clipart tile: press, release, double-click,
    // release add one clipart and leave no drag behind.
    TPictureBrowser& cliparts = f.Form().Cliparts();
    TFileViewControl* clipartTile = Tile(cliparts, "a.png");
    // A full double-click through mouse events also adds one clipart and leaves no drag.
    MouseDoubleClick(clipartTile, Qt::LeftButton, QPoint(40, 40));
    EXPECT_FALSE(clipartTile->Dragging());
    ASSERT_EQ(face->GetClipartCount(), 1);
    // The clipart is removed so that each of the following double-clicks starts from zero
    // cliparts.
    f.Doc().Remove(face, face->GetClipart(0));
    cliparts.ThumbNailDblClick(Tile(cliparts, "b.png"));
    ASSERT_EQ(face->GetClipartCount(), 1);
    // A clipart added by double-click is transparent.
    EXPECT_TRUE(face->GetClipart(0)->GetTransparent());
    // The undecodable file adds nothing.
    cliparts.ThumbNailDblClick(Tile(cliparts, "c.png"));
    EXPECT_EQ(face->GetClipartCount(), 1);
}

TEST(PictureBrowser, WatcherRepaintsWithoutRescanningAndBrowseRescans)
{
    TMainFormFixture f;
    QTemporaryDir dir, other;
    for (int i = 0; i < 3; ++i)
        WritePicture(dir.filePath(QString::asprintf("p%d.png", i)), i);
    WritePicture(other.filePath(QStringLiteral("q.png")), 9);
    // The queued answer clicks the Designer button, which brings the form to its main page.
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("DesignerButton"));
    f.Form().show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return f.Form().NotebookPage() == QLatin1String("MainPage"); }, 2000));
    TPictureBrowser& b = f.Form().Backgrounds();
    f.Form().SetBackgroundsFolder(Ansi(dir.path()));
    ProcessEventsFor(50);
    ASSERT_EQ(b.Tiles().size(), 3u);
    // The counter is installed only once the tile is visible, so that it counts real paints.
    TFileViewControl* tile = b.Tiles()[0];
    ASSERT_TRUE(tile->isVisible());
    TPaintCounter counter;
    tile->installEventFilter(&counter);

    // Paints still pending from the scan are let through before the count is reset.
    ProcessEventsFor(100);
    counter.Count = 0;
    WritePicture(dir.filePath(QStringLiteral("p3.png")), 3);
    // The disk-change handler is called directly. It must repaint the tiles, yet the file list
    // stays at three without p3.png, so no rescan happens.
    b.Monitor()->OnDiskChange(b.Monitor());
    EXPECT_TRUE(ProcessEventsUntil([&] { return counter.Count > 0; }, 2000));
    EXPECT_EQ(b.Files().size(), 3u);
    // The watcher follows the browser's folder, trailing slash included.
    EXPECT_EQ(b.Monitor()->WatchDir(), f.Form().BackgroundBrowser().Folder());

    // The Browse button chooses another folder, which is scanned.
    f.Dialogs.pathAnswers << other.path();
    f.Form().Designer().BackgroundBrowseToolbarButton->click();
    EXPECT_EQ(f.Form().BackgroundBrowser().Folder(), Ansi(other.path() + QLatin1Char('/')));
    ASSERT_EQ(b.Files().size(), 1u);
    EXPECT_EQ(b.Monitor()->WatchDir(), f.Form().BackgroundBrowser().Folder());
    // Cancelling the chooser keeps the folder.
    f.Form().Designer().BackgroundBrowseToolbarButton->click();
    EXPECT_EQ(f.Form().BackgroundBrowser().Folder(), Ansi(other.path() + QLatin1Char('/')));
    f.Form().hide();
}

// The browser on the shown window with a folder of generated pictures; the
// picture kept under build/artefacts.
TEST(PictureBrowser, ShownBrowserDrawsThePictures)
{
    TMainFormFixture f;
    QTemporaryDir dir;
    // Odd pictures are JPEG and even ones PNG. Every third picture, picture 0 among them, is 90 ×
    // 150 and the rest are 160 × 120.
    for (int i = 0; i < 20; ++i)
        WritePicture(dir.filePath(QString::asprintf(i % 2 ? "picture %02d.jpg" : "picture %02d.png", i)), i,
                     i % 3 ? QSize(160, 120) : QSize(90, 150));
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("DesignerButton"));
    f.Form().show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return f.Form().NotebookPage() == QLatin1String("MainPage"); }, 2000));
    f.Form().SetBackgroundsFolder(Ansi(dir.path()));
    ProcessEventsFor(100);
    // The pictures come from the worker after the tiles' first paint.
    ASSERT_TRUE(f.Form().Backgrounds().Worker().WaitIdle(10000));
    const TBrowserWidgets& w = f.Form().Designer().Backgrounds;
    EXPECT_FALSE(w.ScrollBarPanel->isHidden());
    const std::vector<TFileViewControl*> tiles = f.Form().Backgrounds().Tiles();
    ASSERT_GE(tiles.size(), 4u);
    // The first tile (picture 00, 90 x 150 fitted into 80 x 60): its left
    // edge is the picture's colour, the space beside it the tile's.
    const QImage first = tiles[0]->grab().toImage();
    const QColor base = QColor::fromHsv(0, 200, 230);
    // 90 × 150 fitted into 80 × 60 scales by 0.4 to 36 × 60, centred at 40 − 18 = 22. Two pixels
    // in is inside the picture, and the tolerance of 3 absorbs scaling.
    const QColor left = first.pixelColor(40 - 18 + 2, 4);
    EXPECT_NEAR(left.red(), base.red(), 3);
    EXPECT_NEAR(left.green(), base.green(), 3);
    EXPECT_NEAR(left.blue(), base.blue(), 3);
    // Column 2 lies left of the picture, where the tile's own white shows.
    EXPECT_EQ(first.pixelColor(2, 30), QColor(Qt::white));

    // The folder is placed relative to the test executable and created if it is missing.
    const QString artefacts = QCoreApplication::applicationDirPath() + QStringLiteral("/../artefacts");
    QDir().mkpath(artefacts);
    EXPECT_TRUE(f.Form().Designer().MainLeftPanel->grab().save(artefacts + QStringLiteral("/BackgroundBrowser.png")));
    f.Form().hide();
}

// GIF and Targa tiles are used like any picture; a FIFO named like a
// picture gets no tile, so the browser never waits on it.
TEST(PictureBrowser, GifAndTargaTilesAddCliparts)
{
    QTemporaryDir dir;
    // One pattern picture is written both as a two-frame GIF and as a 24-bit Targa file.
    const TIndexPicture pattern = PatternPicture();
    for (const auto& [name, bytes] :
         {std::pair{"anim.gif", GifFile({pattern, pattern})},
          std::pair{"plain.tga", TargaFile(pattern, TTargaKind::TrueColour24, false, false)}}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A FIFO with a picture name must not block the scan, and gets no tile.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
    TMainFormFixture f;
    f.Form().SetCurrentLabel(6);
    TPictureBrowser& cliparts = f.Form().Cliparts();
    SizeBrowser(f.Form().Designer().Cliparts, 280, 290);
    f.Form().SetClipartsFolder(Ansi(dir.path()));
    std::vector<AnsiString> files;
    for (TFileViewControl* tile : cliparts.Tiles())
        files.push_back(tile->FileName());
    // Only the GIF and the Targa have tiles, in name order.
    ASSERT_EQ(Names(files), (std::vector<QString>{"anim.gif", "plain.tga"}));
    TModel* face = f.Form().CurrentModel();
    for (TFileViewControl* tile : cliparts.Tiles()) {
        SCOPED_TRACE(tile->FileName());
        const int before = face->GetClipartCount();
        // A double-click on each tile adds one clipart whose picture decodes.
        MouseDoubleClick(tile, Qt::LeftButton, QPoint(40, 40));
        ASSERT_EQ(face->GetClipartCount(), before + 1);
        const TBitmap* picture = face->GetClipart(before)->GetBitmap();
        ASSERT_FALSE(picture->Empty());
        EXPECT_EQ(picture->Image().pixel(0, 0), qRgb(255, 0, 0));  // red top left
    }
}
