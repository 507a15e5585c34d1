// The single edition's picture browsers (every tile at once on a panel the
// row layout sizes and a scroll area scrolls, no GIF files, drops that keep
// the clipart's place, the watcher always on) and its design tabs, whose
// row layout sets their height, beside the main program's.
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/PictureBrowser.h"
#include "app/ProgramFolder.h"
#include "components/DiskChangeNotify.h"
#include "components/FileViewControl.h"
#include "components/LabelView.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/ClassRegistry.h"
#include "single-edition/SimpleImageBrowser.h"
#include "support/EventWait.h"
#include "support/MainFormFixture.h"
#include "support/SingleMainFormFixture.h"
#include "support/WidgetInput.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

// Fills one colour and saves; a name with a .gif suffix is written as PNG data because the format
// is forced, while other suffixes let Qt pick the format from the name. The ASSERT returns only
// from this helper, so a failed save is recorded but the calling test runs on.
void WritePicture(const QString& path, QColor colour, QSize size = QSize(64, 48))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, QFileInfo(path).suffix().toLower() == QLatin1String("gif") ? "png" : nullptr))
        << path.toStdString();
}

AnsiString Ansi(const QString& path)
{
    return PathToAnsi(path);
}

// Shows the window on its designer page.
void ShowDesigner(TSingleMainFormFixture& f)
{
    // The click is queued before show() so the scripted dialog service has its answer ready; the
    // wait gives up after 2000 ms and then fails only this helper.
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("DesignerButton"));
    f.Form().show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return f.Form().NotebookPage() == QLatin1String("MainPage"); }, 2000));
}

// Keeps the order of the given tiles, so comparing with a list of expected x positions also checks
// the tile order.
std::vector<int> Xs(const std::vector<TFileViewControl*>& tiles)
{
    std::vector<int> xs;
    for (const TFileViewControl* t : tiles)
        xs.push_back(t->x());
    return xs;
}

class TPaintCounter : public QObject {
public:
    int Count = 0;
    // Counts the paint events reaching the watched widget and returns false, so the widget still
    // paints.
    bool eventFilter(QObject*, QEvent* event) override
    {
        Count += event->type() == QEvent::Paint;
        return false;
    }
};

}  // namespace

TEST(SimpleImageBrowser, EveryPictureButGifGetsATileInNameOrder)
{
    const struct {
        const char* name;
        bool picture;
    } names[] = {{"x.PNG", true},  {"y.bmp", true},   {"z.gif", false},   {"a.jpeg", true},
                 {"noext", false}, {"a.b.tif", true}, {"a.gif.x", false}, {"c.tiff", true}};
    // The table shows suffixes matched without regard to case, only the last suffix counting, and
    // a name with no suffix refused.
    for (const auto& n : names) {
        EXPECT_EQ(TSimpleImageBrowser::IsImageFile(n.name), n.picture) << n.name;
        // The main program's browser lists GIF files.
        EXPECT_EQ(TPictureBrowser::IsImageFile(n.name), n.picture || QByteArray(n.name).endsWith(".gif")) << n.name;
    }

    TSingleMainFormFixture f;
    QTemporaryDir dir;
    WritePicture(dir.filePath("b.png"), Qt::red);
    WritePicture(dir.filePath("A.BMP"), Qt::green);
    WritePicture(dir.filePath("c.gif"), Qt::blue);
    f.Form().SetClipartsFolder(Ansi(dir.path()));
    const std::vector<TFileViewControl*> tiles = f.Form().SimpleCliparts().Tiles();
    // c.gif is left out, so only the two other pictures get tiles, A.BMP before b.png.
    ASSERT_EQ(tiles.size(), 2u);
    const QString folder = dir.path() + QLatin1Char('/');
    EXPECT_EQ(tiles[0]->FileName(), Ansi(folder + "A.BMP"));
    EXPECT_EQ(tiles[1]->FileName(), Ansi(folder + "b.png"));
    for (TFileViewControl* tile : tiles) {
        EXPECT_EQ(tile->Hint(), tile->FileName());
        EXPECT_TRUE(tile->ShowHint());
        EXPECT_EQ(tile->parentWidget(), f.Form().Designer().Cliparts.Panel);
    }
    // The browser's folder ends with a separator, though the path it was given had none.
    EXPECT_EQ(f.Form().ClipartBrowser().Folder(), Ansi(folder));
}

TEST(SimpleImageBrowser, RowLayoutSetsThePanelHeightAndTheScrollAreaReachesEveryTile)
{
    TSingleMainFormFixture f;
    QTemporaryDir few, many;
    for (int i = 0; i < 3; ++i)
        WritePicture(few.filePath(QString::asprintf("p%d.png", i)), QColor::fromHsv(i * 40, 200, 220));
    for (int i = 0; i < 30; ++i)
        WritePicture(many.filePath(QString::asprintf("q%02d.jpg", i)), QColor::fromHsv(i * 11, 200, 220));
    ShowDesigner(f);
    TSimpleImageBrowser& b = f.Form().SimpleBackgrounds();
    QScrollArea* area = b.ScrollArea();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isVisible());
    // No virtual scroll bar beside it.
    EXPECT_FALSE(f.Form().Designer().Backgrounds.ScrollBarPanel->isVisible());
    // With 80-pixel tiles and 5-pixel gaps and margins, 226 pixels fit (226 - 5) / 85 = 2 columns;
    // the third tile starts a second row at the same x of 30.
    area->setFixedWidth(226);
    f.Form().SetBackgroundsFolder(Ansi(few.path()));
    ProcessEventsFor(50);
    // Two tiles a row, centred by (226 - 175) / 2; two rows of 85 and the
    // margins.
    EXPECT_EQ(b.Panel()->width(), 226);
    EXPECT_EQ(Xs(b.Tiles()), (std::vector<int>{30, 115, 30}));
    EXPECT_EQ(b.Panel()->height(), 180);
    // A panel 180 high is shown without scrolling, so the bar has no range.
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);

    // Another folder refills the panel: every tile exists at once, and the
    // scroll area scrolls down to the last row.
    f.Form().SetBackgroundsFolder(Ansi(many.path()));
    ProcessEventsFor(50);
    const std::vector<TFileViewControl*> tiles = b.Tiles();
    ASSERT_EQ(tiles.size(), 30u);
    EXPECT_EQ(tiles.front()->FileName(), Ansi(many.path() + "/q00.jpg"));
    const int width = b.Panel()->width();
    // The panel takes the viewport's width, so the column count below is worked out from that
    // width rather than from the fixed 226.
    EXPECT_EQ(width, area->viewport()->width());
    const int columns = (width - 5) / 85;
    ASSERT_GE(columns, 1);
    // Rounds up: for example 2 columns give 15 rows and a panel 5 + 15 * 85 + 5 = 1285 high.
    const int rows = (30 + columns - 1) / columns;
    EXPECT_EQ(b.Panel()->height(), 5 + rows * 85 + 5);
    // Each row has its own top, so the number of distinct y values is the number of rows.
    std::set<int> tops;
    for (const TFileViewControl* t : tiles)
        tops.insert(t->y());
    EXPECT_EQ(int(tops.size()), rows);
    // The scroll range is exactly how far the panel reaches below the viewport, so the maximum
    // value brings the panel's bottom edge into view.
    EXPECT_EQ(area->verticalScrollBar()->maximum(), b.Panel()->height() - area->viewport()->height());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    ProcessEventsFor(20);
    // The last tile's bottom edge in viewport coordinates after scrolling to the end must lie
    // inside the viewport and at most 10 pixels above its bottom, room for the 5-pixel margin.
    const QPoint lastBottom = tiles.back()->mapTo(area->viewport(), QPoint(0, tiles.back()->height()));
    EXPECT_LE(lastBottom.y(), area->viewport()->height());
    EXPECT_GE(lastBottom.y(), area->viewport()->height() - 10);

    // The shown browser, kept as an artefact.
    const QString artefacts = QStringLiteral(TAVRUNE_ARTEFACTS);
    // mkpath makes the folder and any missing parents, and succeeds if it already exists.
    QDir().mkpath(artefacts);
    EXPECT_TRUE(f.Form().Designer().MainLeftPanel->grab().save(artefacts + "/SingleBackgroundBrowser.png"));
    f.Form().hide();
}

// One notch of the wheel (120 units), over the tiles or over the bar, moves
// the pictures on by at most one row, so that no row passes unseen between
// notches; the desktop asks for three lines a notch.
TEST(SimpleImageBrowser, OneWheelNotchMovesAtMostOneRow)
{
    TSingleMainFormFixture f;
    QTemporaryDir many;
    for (int i = 0; i < 40; ++i)
        WritePicture(many.filePath(QString::asprintf("q%02d.png", i)), QColor::fromHsv(i * 9, 200, 220));
    ShowDesigner(f);
    f.Form().SetBackgroundsFolder(Ansi(many.path()));
    ProcessEventsFor(50);
    QScrollArea* area = f.Form().SimpleBackgrounds().ScrollArea();
    QScrollBar* bar = area->verticalScrollBar();
    // The range must exceed three rows so that neither notch can be cut short by the bar reaching
    // its end.
    ASSERT_GT(bar->maximum(), 3 * 85);
    const int lines = QApplication::wheelScrollLines();
    // Three lines a notch; the old setting is put back after the loop.
    QApplication::setWheelScrollLines(3);
    // The viewport goes first and the bar second, each measured from the value the previous notch
    // left.
    for (QWidget* target : {area->viewport(), static_cast<QWidget*>(bar)}) {
        const int before = bar->value();
        // A negative vertical angle delta of one notch scrolls down, so the bar's value must grow.
        QWheelEvent notch(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &notch);
        const int moved = bar->value() - before;
        EXPECT_GT(moved, 0) << target->metaObject()->className();
        // Cell plus Gap is the pitch from one row's top to the next.
        EXPECT_LE(moved, TSimpleImageBrowser::Cell + TSimpleImageBrowser::Gap) << target->metaObject()->className();
    }
    QApplication::setWheelScrollLines(lines);
    f.Form().hide();
}

TEST(SimpleImageBrowser, ADroppedClipartKeepsItsDefaultPlace)
{
    TSingleMainFormFixture f;
    QTemporaryDir dir;
    WritePicture(dir.filePath("a.png"), Qt::red, QSize(40, 20));
    f.Form().SetClipartsFolder(Ansi(dir.path()));
    f.Form().SetBackgroundsFolder(Ansi(dir.path()));
    // Label 2 is made current, so CurrentModel returns the model every clipart below lands on.
    f.Form().SetCurrentLabel(2);
    TModel* face = f.Form().CurrentModel();
    TFileViewControl* tile = f.Form().SimpleCliparts().Tiles().at(0);

    // A double-click places the clipart where a new clipart goes.
    MouseDoubleClick(tile, Qt::LeftButton, QPoint(40, 40));
    ASSERT_EQ(face->GetClipartCount(), 1);
    const TClipartObject* placed = face->GetClipart(0);
    bool accept = false;
    f.Form().FormDragOver(tile, accept);
    EXPECT_TRUE(accept);
    const struct {
        QSize view;
        QPoint drop;
    } drops[] = {{{500, 400}, {310, 120}}, {{800, 300}, {123, 250}}};
    for (const auto& d : drops) {
        f.Form().Designer().LabelView->resize(d.view);
        // Cleared first so the check after the drop shows the drop itself marked the set modified.
        f.Doc().LabelSet()->SetModified(false);
        f.Form().FormDragDrop(tile, d.drop.x(), d.drop.y());
        ASSERT_EQ(face->GetClipartCount(), 2);
        const TClipartObject* dropped = face->GetClipart(1);
        EXPECT_EQ(f.Form().SelectedObject(), dropped);
        EXPECT_EQ(dropped->GetLeft(), placed->GetLeft());
        EXPECT_EQ(dropped->GetTop(), placed->GetTop());
        EXPECT_EQ(dropped->GetRight(), placed->GetRight());
        EXPECT_EQ(dropped->GetBottom(), placed->GetBottom());
        EXPECT_TRUE(f.Doc().LabelSet()->IsModified());
        // Deletes the selected, dropped clipart, bringing the count back to one for the next drop
        // and for the background check below.
        f.Form().ClipartDeleteButtonClick();
    }
    // A background tile dropped on the view loads the background.
    f.Form().FormDragDrop(f.Form().SimpleBackgrounds().Tiles().at(0), 10, 10);
    EXPECT_EQ(face->GetClipartCount(), 1);
    // The clipart count is unchanged and the background now holds a bitmap of non-zero width.
    EXPECT_GT(face->GetBackground()->GetBitmap()->Width(), 0);
}

TEST(SimpleImageBrowser, TheWatcherAlwaysRunsAndRepaintsTheTiles)
{
    TSingleMainFormFixture f({}, nullptr, true);
    QTemporaryDir dir;
    WritePicture(dir.filePath("a.png"), Qt::red);
    ShowDesigner(f);
    TSimpleImageBrowser& b = f.Form().SimpleBackgrounds();
    f.Form().SetBackgroundsFolder(Ansi(dir.path()));
    ASSERT_TRUE(b.Monitor()->Enabled());
    EXPECT_EQ(b.Monitor()->WatchDir(), f.Form().BackgroundBrowser().Folder());
    // Lets the first fill finish before the tile count is read.
    ProcessEventsFor(100);
    ASSERT_EQ(b.Tiles().size(), 1u);
    TPaintCounter counter;
    b.Tiles()[0]->installEventFilter(&counter);
    ProcessEventsFor(50);
    // Reset after events settle, so only paints that follow the new file are counted.
    counter.Count = 0;
    // A new file in the folder: the tiles repaint, the list stays.
    WritePicture(dir.filePath("b.png"), Qt::green);
    // Waits up to 5000 ms for the watcher's notice to repaint the tile.
    EXPECT_TRUE(ProcessEventsUntil([&] { return counter.Count > 0; }, 5000));
    // b.png is not added: the change repaints the existing tiles without refilling the list.
    EXPECT_EQ(b.Tiles().size(), 1u);
    f.Form().hide();
}

TEST(SingleDesignTabs, RowLayoutSetsTheHeightBesideTheMainProgramsCalculation)
{
    // Seven designs in a panel 480 wide: three a row, three rows.
    auto height = [](auto& f) {
        for (int i = 0; i < 7; ++i) {
            // Seven empty files, d0.tvd to d6.tvd; the tile count checked below expects one tile
            // for each.
            QFile file(f.Folder() + QString::asprintf("Audio Designs/d%d.tvd", i));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        TDesignBrowser& tab = f.Form().DesignBrowser(0);
        tab.FillDesignsPanel();
        QWidget* panel = f.Form().Designer().DesignTabs[0].Panel;
        // Only the width changes; PanelResize then lays the tiles out again and the height is read
        // from the result.
        panel->resize(480, panel->height());
        tab.PanelResize();
        EXPECT_EQ(tab.Tiles().size(), 7u);
        return panel->height();
    };
    {
        // The braces end the single fixture before the main one is made.
        TSingleMainFormFixture single;
        EXPECT_EQ(height(single), 470);
    }
    // The main program registers its own document classes.
    UnregisterAllClasses();
    TMainFormFixture main;
    EXPECT_EQ(height(main), 460);
}
