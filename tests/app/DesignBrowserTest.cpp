// The design tabs: folder scan and panel height, enabling by content, the
// watcher's refill, the tile click with its save question, and a refill
// that frees the clicked tile while the question is open.
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/ProgramFolder.h"
#include "components/DiskChangeNotify.h"
#include "components/ExtPageControl.h"
#include "components/FileViewControl.h"
#include "model/BackgroundObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "platform/pictures/Bitmap.h"
#include "support/DesignFileBytes.h"
#include "support/EventWait.h"
#include "support/MainFormFixture.h"
#include "support/SampleDesign.h"
#include "support/WidgetInput.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Writes a complete sample design file. Tests use it where the design must load on a click or be
// counted by a watcher, not just listed by name.
void WriteDesign(const QString& path)
{
    WriteFileBytes(PathToAnsi(path), MakeSampleDesignFile());
}

void Touch(const QString& path)
{
    // Opening for writing creates the file, or empties it, and the QFile closes it on leaving. An
    // empty file is enough for the scan, which goes by name: the first test's empty .tvd files
    // still give tiles and enable their tab.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

QString NameOf(const TFileViewControl* tile)
{
    // Only the file name, so sort order can be checked without the fixture's folder. The tile's
    // stored path is converted back with PathFromAnsi first.
    return QFileInfo(PathFromAnsi(tile->FileName())).fileName();
}

// A fixture window shown on the designer page, so that the watchers' handler
// runs.
void ShowOnDesigner(TMainFormFixture& f)
{
    // Queues an answer that clicks the button named DesignerButton in the next dialog the form
    // shows. It must be queued before show() brings that dialog up. The wait then allows up to
    // 2000 ms for the notebook to reach MainPage.
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("DesignerButton"));
    f.Form().show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return f.Form().NotebookPage() == QLatin1String("MainPage"); }, 2000));
}

}  // namespace

TEST(DesignBrowser, ScanListsDesignFilesSortedAndSizesThePanel)
{
    TMainFormFixture f;
    const QString folder = f.Folder() + QStringLiteral("Game Designs/");
    // The files are created in reverse order, so the expected d00..d11 order can only come from
    // sorting by name, not from creation order.
    for (int i = 11; i >= 0; --i)
        Touch(folder + QString::asprintf("d%02d.tvd", i));
    // Of these only UPPER.TVD counts: the extension is compared lower-cased and must end the name.
    // .tvb, .txt and .tvd.bak files are left out, which gives 12 + 1 = 13 tiles.
    for (const char* name : {"UPPER.TVD", "x.tvb", "y.txt", "d05.tvd.bak"})
        Touch(folder + QString::fromLatin1(name));
    // A folder whose name ends in .tvd must not become a tile.
    QDir(folder).mkdir(QStringLiteral("z.tvd"));

    TDesignBrowser& b = f.Form().DesignBrowser(2);
    TDesignTabWidgets& w = f.Form().Designer().DesignTabs[2];
    // Cells are 150 pixels with a 10-pixel margin. (769 - 10) / 150 gives 5 columns, and 5 * 150 +
    // 10 = 760 is the width they use.
    w.Panel->resize(769, 10);
    b.RefreshTab();
    const std::vector<TFileViewControl*> tiles = b.Tiles();
    ASSERT_EQ(tiles.size(), 13u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(NameOf(tiles[size_t(i)]), QString::asprintf("d%02d.tvd", i));
    EXPECT_EQ(NameOf(tiles[12]), QStringLiteral("UPPER.TVD"));
    EXPECT_EQ(tiles[0]->toolTip(), folder + QStringLiteral("d00.tvd"));
    // Five a row, centred: (769 - 760) / 2 + 10.
    EXPECT_EQ(tiles[0]->geometry(), QRect(14, 10, 140, 140));
    // Tile 5 starts the second row: 10 + 150 = 160, at the same left offset of 14.
    EXPECT_EQ(tiles[5]->geometry(), QRect(14, 160, 140, 140));
    // 13 tiles in 5 columns make 3 rows, and 3 * 150 + 10 = 460.
    EXPECT_EQ(w.Panel->height(), 460);
    EXPECT_TRUE(w.Sheet->Enabled());
    // After the scan, the folder monitor watches the folder that was scanned.
    EXPECT_EQ(b.Monitor()->WatchDir(), PathToAnsi(folder));

    // The panel follows a narrower width: four a row, four rows.
    w.Panel->resize(700, w.Panel->height());
    b.PanelResize();
    // (700 - 10) / 150 gives 4 columns. 13 tiles then need 4 rows, so the panel is 610 high.
    EXPECT_EQ(w.Panel->height(), 4 * 150 + 10);
}

TEST(DesignBrowser, IsDesignFileByLowerCasedExtension)
{
    // Only the last path component's extension counts. A bare ".tvd" name qualifies, while a .tvd
    // folder higher up in the path does not.
    const std::pair<const char*, bool> rows[] = {
        {"/a/x.tvd", true}, {"/a/X.TVD", true},  {"/a/.tvd", true},       {"/a/x.tvb", false},
        {"/a/x", false},    {"/a.tvd/x", false}, {"/a/x.tvd.bak", false},
    };
    for (const auto& [name, expected] : rows)
        EXPECT_EQ(TDesignBrowser::IsDesignFile(name), expected) << name;
}

TEST(DesignBrowser, FoldersAreCreatedAndTabsEnabledByContent)
{
    TMainFormFixture f;
    const QString missing = f.Folder() + QStringLiteral("deep/new/Audio");
    // Setting a folder that does not exist creates the whole nested path.
    f.Form().SetAudioDesignsFolder(PathToAnsi(missing));
    EXPECT_TRUE(QDir(missing).exists());
    // The stored folder ends with a separator.
    EXPECT_EQ(f.Form().DesignBrowser(0).Folder(), PathToAnsi(missing + QLatin1Char('/')));
    // Only the Backup Designs folder gets a real design. The .tvb file in Game Designs must leave
    // that tab disabled, so only index 1 is expected on.
    WriteDesign(f.Folder() + QStringLiteral("Backup Designs/b.tvd"));
    Touch(f.Folder() + QStringLiteral("Game Designs/g.tvb"));
    // FormShow scans every tab. Each sheet's enabled state must agree with FolderHasDesign for the
    // same folder.
    f.Form().FormShow();
    const bool expected[5] = {false, true, false, false, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.Form().Designer().DesignTabs[size_t(i)].Sheet->Enabled(), expected[i]) << i;
        EXPECT_EQ(f.Form().FolderHasDesign(f.Form().DesignBrowser(i).Folder()), expected[i]) << i;
    }
    // The page control's spacer tab gives way to "Designer".
    TDesignerPage& d = f.Form().Designer();
    d.MainPageControl->SetActivePage(d.DesignTabs[1].Sheet);
    d.MainDummyTabSheet->SetEnabled(true);
    // Activating the enabled dummy sheet ends on the current design sheet instead.
    d.MainPageControl->SetActivePage(d.MainDummyTabSheet);
    EXPECT_EQ(d.MainPageControl->ActivePage(), d.MainCurrentDesignTabSheet);
}

TEST(DesignBrowser, WatcherRefillsAndDisablesAnEmptiedTabWhileVisible)
{
    TMainFormFixture f;
    TDesignerPage& d = f.Form().Designer();
    TDesignBrowser& b = f.Form().DesignBrowser(4);
    const QString folder = f.Folder() + QStringLiteral("Other Designs/");
    // Hidden: nothing happens.
    WriteDesign(folder + QStringLiteral("one.tvd"));
    // Before the form is shown, a change notice leaves the tab unfilled, even though one.tvd is
    // already in the folder.
    b.DiscMonitorChange();
    EXPECT_TRUE(b.Tiles().empty());

    ShowOnDesigner(f);
    // Showing on the designer page fills the tab from the folder, so one.tvd enables it.
    EXPECT_TRUE(d.DesignTabs[4].Sheet->Enabled());
    d.MainPageControl->SetActivePage(d.DesignTabs[4].Sheet);
    ASSERT_EQ(d.MainPageControl->ActivePage(), d.DesignTabs[4].Sheet);
    ASSERT_EQ(b.Tiles().size(), 1u);

    WriteDesign(folder + QStringLiteral("two.tvd"));
    b.DiscMonitorChange();
    // The refill adds the new file as a second tile that is visible at once. The active tab stays
    // as it was.
    ASSERT_EQ(b.Tiles().size(), 2u);
    EXPECT_TRUE(b.Tiles()[1]->isVisible());
    EXPECT_EQ(d.MainPageControl->ActivePage(), d.DesignTabs[4].Sheet);

    QFile::remove(folder + QStringLiteral("one.tvd"));
    QFile::remove(folder + QStringLiteral("two.tvd"));
    b.DiscMonitorChange();
    EXPECT_TRUE(b.Tiles().empty());
    // With both files gone, the refill leaves no tiles and disables the tab. The page control then
    // moves off the disabled tab to the current design sheet.
    EXPECT_FALSE(d.DesignTabs[4].Sheet->Enabled());
    EXPECT_EQ(d.MainPageControl->ActivePage(), d.MainCurrentDesignTabSheet);
    f.Form().hide();
}

TEST(DesignBrowser, TileClickAsksToSaveThenOpensTheDesign)
{
    // Each row gives the dialog answers for one path through the click handler, and whether the
    // clicked design ends up loaded.
    struct Row {
        const char* name;
        bool modified;
        const char* answer;   // button of "Save Changes?", or none
        const char* savedAs;  // save dialog's answer, or none (cancel)
        bool named;           // the set has a file name
        bool loads;
    };
    const Row rows[] = {
        {"unmodified", false, nullptr, nullptr, false, true},
        {"cancel", true, "CancelButton", nullptr, false, false},
        {"don't save", true, "DontSaveButton", nullptr, false, true},
        {"save dialog cancelled", true, "SaveButton", nullptr, false, false},
        {"save unnamed", true, "SaveButton", "saved.tvd", false, true},
        {"save named", true, "SaveButton", "named.tvd", true, true},
    };
    // A fresh fixture for each row, so queued answers and saved files never carry over from one
    // row to the next.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TMainFormFixture f;
        TDesignerPage& d = f.Form().Designer();
        const QString folder = f.Folder() + QStringLiteral("Audio Designs/");
        WriteDesign(folder + QStringLiteral("clicked.tvd"));
        TDesignBrowser& b = f.Form().DesignBrowser(0);
        b.RefreshTab();
        ASSERT_EQ(b.Tiles().size(), 1u);
        d.MainPageControl->SetActivePage(d.DesignTabs[0].Sheet);
        TModelSet* before = f.Doc().LabelSet();
        const QString named = f.Folder() + QStringLiteral("named.tvd");
        if (r.named)
            before->SetFileName(PathToAnsi(named));
        // Only a modified set triggers the "Save Changes?" question. The unmodified row queues no
        // answer and must still load.
        before->SetModified(r.modified);
        if (r.answer)
            f.Dialogs.dialogAnswers << TMainFormFixture::Click(QString::fromLatin1(r.answer));
        // Rows without a path answer leave the save dialog unanswered, which the row table counts
        // as cancelling it.
        if (r.savedAs)
            f.Dialogs.pathAnswers << f.Folder() + QString::fromLatin1(r.savedAs);

        // The handler is called directly with the tile, without a mouse event.
        f.Form().DesignsThumbNailClick(b.Tiles()[0]);

        if (r.loads) {
            // Loading replaces the label set object, so the pointer comparison shows whether a
            // load happened.
            EXPECT_NE(f.Doc().LabelSet(), before);
            EXPECT_EQ(f.Doc().LabelSet()->GetFileName(), PathToAnsi(folder + QStringLiteral("clicked.tvd")));
            EXPECT_EQ(d.MainPageControl->ActivePage(), d.MainCurrentDesignTabSheet);
        } else {
            // When the question or the save dialog is cancelled, the old set and the design tab
            // both stay.
            EXPECT_EQ(f.Doc().LabelSet(), before);
            EXPECT_EQ(d.MainPageControl->ActivePage(), d.DesignTabs[0].Sheet);
        }
        QStringList saves;
        for (const auto& shown : f.Dialogs.shown)
            if (shown.kind == QLatin1String("save")) {
                saves << shown.text;
                EXPECT_EQ(shown.flags, 1u);  // the dialog asks before replacing a file
            }
        // A save dialog appears only after the Save button.
        if (r.answer && QLatin1String(r.answer) == QLatin1String("SaveButton")) {
            ASSERT_EQ(saves.size(), 1);
            // An unnamed set's suggested path ends in "/.tvd"; a named set's suggestion keeps its
            // own file name.
            EXPECT_TRUE(saves[0].endsWith(r.named ? QStringLiteral("/named.tvd") : QStringLiteral("/.tvd")))
                << saves[0].toStdString();
        } else {
            EXPECT_TRUE(saves.isEmpty());
        }
        if (r.savedAs) {
            // The save really wrote the file at the path given.
            EXPECT_TRUE(QFileInfo::exists(f.Folder() + QString::fromLatin1(r.savedAs)));
        }
    }
}

// The "Save Changes?" question runs a nested loop; a change in the folder
// delivered there refills the tab and frees the clicked tile. The click
// still opens the design it was made on.
TEST(DesignBrowser, RefillDuringTheQuestionStillOpensTheClickedDesign)
{
    TMainFormFixture f;
    ShowOnDesigner(f);
    TDesignerPage& d = f.Form().Designer();
    const QString folder = f.Folder() + QStringLiteral("Freestyle Designs/");
    WriteDesign(folder + QStringLiteral("a.tvd"));
    WriteDesign(folder + QStringLiteral("b.tvd"));
    TDesignBrowser& b = f.Form().DesignBrowser(3);
    b.RefreshTab();
    d.MainPageControl->SetActivePage(d.DesignTabs[3].Sheet);
    // Lets the queued show and page events run before the tiles are counted.
    ProcessEventsFor(50);
    ASSERT_EQ(b.Tiles().size(), 2u);

    for (bool realClick : {true, false}) {
        SCOPED_TRACE(realClick ? "mouse click" : "handler call");
        d.MainPageControl->SetActivePage(d.DesignTabs[3].Sheet);
        // QPointer goes null when the tile is deleted, so the test can see the refill free it
        // without touching a dangling pointer.
        QPointer<TFileViewControl> clicked;
        for (TFileViewControl* tile : b.Tiles())
            if (NameOf(tile) == QLatin1String("b.tvd"))
                clicked = tile;
        ASSERT_TRUE(clicked);
        // Marks the set modified so that the question, and with it the nested loop, appears.
        f.Doc().LabelSet()->SetModified(true);
        // This answer runs inside the question's nested loop, before the click handler continues.
        f.Dialogs.dialogAnswers << [&](QDialog& dialog) {
            // A file appears while the question is open.
            WriteDesign(folder + (realClick ? QStringLiteral("0.tvd") : QStringLiteral("1.tvd")));
            b.DiscMonitorChange();
            // Called outside the tile's own event, the freed tiles may go
            // at once.
            if (!realClick)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return TMainFormFixture::Click(QStringLiteral("DontSaveButton"))(dialog);
        };
        if (realClick) {
            ASSERT_TRUE(clicked->isVisible());
            // Clicks the centre of the 140-pixel tile through real mouse events.
            MouseClick(clicked, Qt::LeftButton, QPoint(70, 70));
        } else {
            f.Form().DesignsThumbNailClick(clicked);
        }
        // The queued answer was used up, which shows the question was asked.
        EXPECT_TRUE(f.Dialogs.dialogAnswers.isEmpty());
        // The design opened is the clicked b.tvd, even though its tile has since been replaced.
        EXPECT_EQ(f.Doc().LabelSet()->GetFileName(), PathToAnsi(folder + QStringLiteral("b.tvd")));
        EXPECT_EQ(d.MainPageControl->ActivePage(), d.MainCurrentDesignTabSheet);
        // With the real click, the old tile may only be deleted once control returns to the event
        // loop.
        ProcessEventsUntil([&] { return clicked.isNull(); }, 1000);
        EXPECT_TRUE(clicked.isNull());
    }
    EXPECT_EQ(b.Tiles().size(), 4u);
    f.Form().hide();
}

// A design tab with designs written by the label set, each with a
// background of its own colour; the picture kept under build/artefacts.
TEST(DesignBrowser, ShownTabDrawsTheStoredThumbnails)
{
    TMainFormFixture f;
    ShowOnDesigner(f);
    const QString folder = f.Folder() + QStringLiteral("Audio Designs/");
    const QColor colours[] = {QColor(200, 40, 40),  QColor(40, 160, 60),  QColor(40, 80, 200), QColor(230, 180, 30),
                              QColor(120, 50, 160), QColor(20, 150, 160), QColor(240, 120, 40)};
    int n = 0;
    for (const QColor& c : colours) {
        TModelSet set(nullptr);
        BuildSampleDesign(set);
        // Each design gets a plain-coloured background, so its thumbnail can be checked by a
        // single pixel.
        QImage picture(120, 120, QImage::Format_RGB32);
        picture.fill(c);
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf32bit);
        bitmap.SetImage(picture);
        TBackgroundObject* background = set.GetCD1()->GetBackground();
        // The background is fitted to the template before the bitmap is set.
        set.GetCD1()->GetTemplate()->FitBackground(*background);
        background->SetBitmap(&bitmap);
        // Saved as "Design 1" to "Design 7", whose name order matches the colour order.
        set.SaveToFile(PathToAnsi(folder + QString::asprintf("Design %d.tvd", ++n)));
    }
    TDesignerPage& d = f.Form().Designer();
    TDesignBrowser& b = f.Form().DesignBrowser(0);
    // FormShow scans the folder and enables the tab.
    b.FormShow();
    ASSERT_TRUE(d.DesignTabs[0].Sheet->Enabled());
    d.MainPageControl->SetActivePage(d.DesignTabs[0].Sheet);
    ProcessEventsFor(100);
    const std::vector<TFileViewControl*> tiles = b.Tiles();
    ASSERT_EQ(tiles.size(), 7u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        ASSERT_TRUE(tiles[i]->isVisible());
        // The disc's ring, left of the centre hole, shows the background.
        const QColor ring = tiles[i]->grab().toImage().pixelColor(70 - 38, 60);
        // A tolerance of 12 per channel allows small differences in how the thumbnail is drawn.
        EXPECT_NEAR(ring.red(), colours[i].red(), 12) << i;
        EXPECT_NEAR(ring.green(), colours[i].green(), 12) << i;
        EXPECT_NEAR(ring.blue(), colours[i].blue(), 12) << i;
    }
    // The picture goes to the artefacts folder beside the test executable's folder, which is
    // created if missing.
    const QString artefacts = QCoreApplication::applicationDirPath() + QStringLiteral("/../artefacts");
    QDir().mkpath(artefacts);
    EXPECT_TRUE(d.MainPageControl->grab().save(artefacts + QStringLiteral("/DesignTab.png")));
    f.Form().hide();
}

// The tab's own folder watcher, switched on: a design saved into the folder
// shows up and enables the tab.
TEST(DesignBrowser, RealWatcherBringsTheTabUpToDate)
{
    TMainFormFixture f;
    ShowOnDesigner(f);
    TDesignBrowser& b = f.Form().DesignBrowser(1);
    TTabSheet* sheet = f.Form().Designer().DesignTabs[1].Sheet;
    // The Backup Designs folder starts empty, so its tab is disabled.
    ASSERT_FALSE(sheet->Enabled());
    b.Monitor()->SetEnabled(true);
    // Gives the monitor time to start watching before the file is written.
    ProcessEventsFor(50);
    WriteDesign(f.Folder() + QStringLiteral("Backup Designs/new.tvd"));
    // Polls for up to 3 s until the real change notice has refilled the tab and enabled it.
    EXPECT_TRUE(ProcessEventsUntil([&] { return b.Tiles().size() == 1 && sheet->Enabled(); }, 3000));
    // The monitor is switched off before the fixture goes.
    b.Monitor()->SetEnabled(false);
    f.Form().hide();
}

// A tab of many designs has tiles only for the rows in view; scrolling by
// the bar, the keyboard or the wheel over a tile brings the tiles of the new
// rows in their places, and a tile made by scrolling opens its design.
TEST(DesignBrowser, OnlyTheRowsInViewHaveTilesWhereverTheTabIsScrolled)
{
    TMainFormFixture f;
    ShowOnDesigner(f);
    TDesignerPage& d = f.Form().Designer();
    const QString folder = f.Folder() + QStringLiteral("Audio Designs/");
    // Sixty designs make the panel much taller than the view, so only some rows can have tiles.
    constexpr int count = 60;
    for (int i = 0; i < count; ++i)
        WriteDesign(folder + QString::asprintf("d%02d.tvd", i));
    TDesignBrowser& b = f.Form().DesignBrowser(0);
    b.RefreshTab();
    d.MainPageControl->SetActivePage(d.DesignTabs[0].Sheet);
    ProcessEventsFor(50);
    auto* scroll = qobject_cast<QScrollArea*>(d.DesignTabs[0].ScrollBox);
    ASSERT_NE(scroll, nullptr);
    QWidget* panel = d.DesignTabs[0].Panel;
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_EQ(b.Files().size(), size_t(count));
    // Same cell formula as the browser uses: 150-pixel cells after a 10-pixel margin.
    const int columns = (panel->width() - 10) / 150;
    ASSERT_GE(columns, 1);
    // Rows are rounded up. With 5 columns, 60 designs take 12 rows, so the panel is 12 * 150 + 10
    // = 1810 high.
    EXPECT_EQ(panel->height(), (count + columns - 1) / columns * 150 + 10);

    // The tiles are those of the rows the view shows, in list order, each in
    // the cell of its entry.
    auto checkView = [&](const char* where) {
        SCOPED_TRACE(where);
        // The visible part in panel coordinates: the scroll bar's value is the panel row at the
        // view's top.
        const QRect view(0, bar->value(), panel->width(), scroll->viewport()->height());
        const std::vector<TFileViewControl*> tiles = b.Tiles();
        ASSERT_FALSE(tiles.empty());
        // Fewer tiles than files shows the tiles are limited to the rows in view.
        EXPECT_LT(tiles.size(), size_t(count));
        // The first tile's list index is found by its file name. The rest must follow on from it
        // in list order.
        const auto first = std::find(b.Files().begin(), b.Files().end(), tiles[0]->FileName()) - b.Files().begin();
        for (size_t j = 0; j < tiles.size(); ++j) {
            const int index = int(first + j);
            ASSERT_LT(index, count);
            EXPECT_EQ(tiles[j]->FileName(), b.Files()[size_t(index)]);
            EXPECT_EQ(tiles[j]->toolTip(), QString::fromStdString(b.Files()[size_t(index)]));
            // The cell grid is centred in the panel, as in the first test.
            const int shift = (panel->width() - (columns * 150 + 10)) / 2;
            EXPECT_EQ(tiles[j]->geometry(),
                      QRect(shift + 10 + index % columns * 150, 10 + index / columns * 150, 140, 140));
            EXPECT_TRUE(tiles[j]->isVisible());
        }
        // Every cell the view touches has its tile.
        for (int index = 0; index < count; ++index) {
            // A cell counts by its row, so every entry in a row the view touches must have a tile.
            const QRect cell(0, 10 + index / columns * 150, panel->width(), 140);
            if (cell.intersects(view)) {
                EXPECT_GE(index, first) << index;
                EXPECT_LT(index, first + int(tiles.size())) << index;
            }
        }
    };
    checkView("top");
    QPointer<TFileViewControl> top = b.Tiles()[0];

    bar->setValue(bar->maximum());
    checkView("bottom by the bar");
    // Scrolling to the bottom frees the top tile.
    EXPECT_TRUE(top.isNull());
    EXPECT_EQ(b.Tiles().back()->FileName(), b.Files().back());

    bar->setValue(0);
    scroll->setFocus();
    // The scroll area has focus, so Page Down reaches it and scrolls by the keyboard.
    KeyClick(scroll, Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
    checkView("a page down by the keyboard");

    // The wheel turned over a tile: the tile takes none of it, so Qt passes
    // it on to the view, which scrolls.
    const int before = bar->value();
    TFileViewControl* under = b.Tiles()[0];
    const QPointF global = under->mapToGlobal(QPointF(70, 70));
    // The angle delta of -360 is three wheel notches downwards.
    QWheelEvent overTile(QPointF(70, 70), global, QPoint(), QPoint(0, -120 * 3), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(under, &overTile);
    // The tile leaves the wheel event unaccepted.
    EXPECT_FALSE(overTile.isAccepted());
    QWidget* viewport = scroll->viewport();
    // The same wheel event is then sent to the viewport, where Qt passes an unaccepted event on.
    QWheelEvent overView(viewport->mapFromGlobal(global), global, QPoint(), QPoint(0, -120 * 3), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &overView);
    EXPECT_GT(bar->value(), before);
    checkView("by the wheel");

    // A tile made by scrolling opens its design.
    bar->setValue(bar->maximum());
    TFileViewControl* last = b.Tiles().back();
    // Clicks the last tile, made after scrolling to the bottom; it must open its design just like
    // the tiles made at the start.
    MouseClick(last, Qt::LeftButton, QPoint(70, 70));
    EXPECT_EQ(f.Doc().LabelSet()->GetFileName(), b.Files().back());
    EXPECT_EQ(d.MainPageControl->ActivePage(), d.MainCurrentDesignTabSheet);
    f.Form().hide();
}
