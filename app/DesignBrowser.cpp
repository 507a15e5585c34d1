#include "app/DesignBrowser.h"
#include "app/Document.h"
#include "app/FileCommands.h"
#include "app/FolderFiles.h"
#include "app/ProgramFolder.h"
#include "components/DesignsThumbNailLoader.h"
#include "components/DiskChangeNotify.h"
#include "components/ExtPageControl.h"
#include "components/FileViewControl.h"
#include "components/RowLayoutManager.h"
#include "model/DataModule.h"
#include "model/ModelSet.h"
#include "platform/files/FolderNames.h"
#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

const TDesignBrowser::TTab TDesignBrowser::Tabs[TabCount] = {
    {"Audio Designs", "AudioDesignsDiscMonitor"}, {"Backup Designs", "BackupDesignsDiscMonitor"},
    {"Game Designs", "GameDesignsDiscMonitor"},   {"Freestyle Designs", "FreeStyleDesignsDiscMonitor"},
    {"Other Designs", "YourDesignsDiscMonitor"},
};

TDesignBrowser::TDesignBrowser(const TParts& parts, const TDesignTabWidgets& widgets, int index)
    : FParts(parts), FDocument(parts.Document), FWidgets(widgets),
      FScroll(qobject_cast<QScrollArea*>(widgets.ScrollBox)), FIndex(index), FLoader(parts.Loader)
{
    FRows = MakeTileRows(Cell, Gap);
    FRows->SetSetsPanelHeight(parts.RowsSetHeight);

    FMonitor = std::make_unique<TDiskChangeNotify>();
    FMonitor->Name = Tabs[index].MonitorName;
    FMonitor->SetWatchSubTree(false);
    FMonitor->SetNotifyFilter({TNotifyFilterType::FILE_NAME, TNotifyFilterType::DIR_NAME, TNotifyFilterType::ATTRIBUTES,
                               TNotifyFilterType::SIZE, TNotifyFilterType::LAST_WRITE});
    FMonitor->OnDiskChange = [this](QObject*) { DiscMonitorChange(); };

    FWidgets.Sheet->OnShow = [this](QObject*) { TabSheetShow(); };
    if (FScroll) {
        FScroll->viewport()->installEventFilter(this);
        connect(FScroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FillView(); });
    }
    FWidgets.Panel->installEventFilter(this);
}

TDesignBrowser::~TDesignBrowser()
{
    FWidgets.Sheet->OnShow = nullptr;
    FMonitor.reset();
}

std::vector<TFileViewControl*> TDesignBrowser::Tiles() const
{
    return FTiles.Tiles();
}

bool TDesignBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == FWidgets.Panel) {
            PanelResize();
        } else if (auto* viewport = qobject_cast<QWidget*>(watched)) {
            // The panel is as wide as the scroll box's view; its height
            // follows from the number of designs.
            if (FWidgets.Panel->width() != viewport->width())
                FWidgets.Panel->resize(viewport->width(), FWidgets.Panel->height());
            else
                FillView();
        }
    } else if (event->type() == QEvent::Show && FScroll && watched == FScroll->viewport()) {
        // The view has its own height now.
        FillView();
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- folder

void TDesignBrowser::SetFolder(const AnsiString& folder)
{
    const AnsiString path = AddTrailingSeparator(folder);
    if (path == FFolder)
        return;
    // A folder that cannot be made leaves the tab empty and disabled.
    (void)MakeDataFolder(path);
    FFolder = path;
}

void TDesignBrowser::RefreshTab()
{
    FillDesignsPanel();
    FormShow();
}

void TDesignBrowser::FormShow()
{
    FMonitor->SetWatchDir(FFolder);
    FMonitor->SetEnabled(FParts.WatchFolders);
    FWidgets.Sheet->SetEnabled(FolderHasDesign(FFolder));
}

bool TDesignBrowser::IsDesignFile(const AnsiString& fileName)
{
    return LowerFileExt(fileName) == "." + DesignFileExtension();
}

bool TDesignBrowser::FolderHasDesign(const AnsiString& folder)
{
    return FolderHasFile(folder, [](const AnsiString& name) { return IsDesignFile(name); });
}

// ---------------------------------------------------------------- tiles

void TDesignBrowser::FreeTiles()
{
    FTiles.FreeAll();
    FFiles.clear();
}

void TDesignBrowser::FillDesignsPanel()
{
    FreeTiles();
    ScanDesignFolder();
}

void TDesignBrowser::ScanDesignFolder()
{
    FFiles = ListFolderFiles(FFolder, [](const AnsiString& name) { return IsDesignFile(name); });
    PanelResize();
}

void TDesignBrowser::PanelResize()
{
    QWidget* panel = FWidgets.Panel;
    // Setting the height raises the resize once more, which finds the same
    // height and stops there; the scroll area may move the view meanwhile.
    const int height = FRows->PanelHeight(int(FFiles.size()), panel->width());
    if (height != panel->height())
        panel->resize(panel->width(), height);
    FillView();
}

void TDesignBrowser::FillView()
{
    QWidget* panel = FWidgets.Panel;
    const int count = int(FFiles.size());
    // The part of the panel in view. A view not shown yet has no height of
    // its own: it gets the tiles a view as high as the screen would show,
    // so that showing it finds them made.
    int top = 0;
    int height = panel->height();
    if (FScroll) {
        top = FScroll->verticalScrollBar()->value();
        QWidget* viewport = FScroll->viewport();
        if (viewport->isVisible())
            height = viewport->height();
        else if (const QScreen* screen = viewport->screen())
            height = screen->geometry().height();
    }
    const int columns = FRows->LayoutColumns(panel->width());
    const int pitch = Cell + Gap;
    const int firstRow = std::max(0, top - Gap) / pitch;
    const int endRow = std::max(0, top + height - Gap + pitch - 1) / pitch;
    const int first = std::min(count, firstRow * columns);
    const int last = std::min(count, endRow * columns);
    FTiles.FreeOutside(first, last);
    for (int i = first; i < last; ++i) {
        TFileViewControl* tile = FTiles.Find(i);
        const QPoint place = FRows->CellPosition(i, count, panel->width());
        if (tile) {
            tile->move(place);
            continue;
        }
        // A new tile is shown once in place: a shown tile moved makes the
        // window work out what it uncovers.
        tile = NewTile(i);
        tile->move(place);
        tile->show();
    }
}

TFileViewControl* TDesignBrowser::NewTile(int index)
{
    const AnsiString& file = FFiles[size_t(index)];
    auto* tile = new TFileViewControl(FWidgets.Panel);
    tile->OnClick = [this](QObject* sender) { DesignsThumbNailClick(sender); };
    tile->SetFileName(file);
    tile->SetThumbNailLoader(&FLoader);
    tile->SetShowHint(true);
    tile->SetHint(file);
    tile->resize(Cell, Cell);
    FTiles.Add(index, tile);
    return tile;
}

void TDesignBrowser::DiscMonitorChange()
{
    if (!FParts.Window || !FParts.Window->isVisible())
        return;
    FillDesignsPanel();
    UpdateDesignsTab();
    RefreshTab();
}

void TDesignBrowser::UpdateDesignsTab()
{
    TDesignerPage& d = FParts.Designer;
    const bool has = FolderHasDesign(FFolder);
    if (!has && d.MainPageControl->ActivePage() == FWidgets.Sheet)
        d.MainPageControl->SetActivePage(d.MainCurrentDesignTabSheet);
    FWidgets.Sheet->SetEnabled(has);
    d.MainPageControl->update();
}

void TDesignBrowser::DesignsThumbNailClick(QObject* sender)
{
    auto* tile = dynamic_cast<TFileViewControl*>(sender);
    if (!tile)
        return;
    // The questions below run nested event loops in which a refill may free
    // the tile: its file name is taken now.
    const AnsiString fileName = tile->FileName();
    tile = nullptr;
    // A save the user wanted that was cancelled or failed keeps the set:
    // nothing is opened.
    if (!FParts.FileCommands.GiveUpCurrentSet(TGiveUpRoad::DesignTile))
        return;
    FParts.FileCommands.LoadDesignFile(fileName);
    TDesignerPage& d = FParts.Designer;
    d.MainPageControl->SetActivePage(d.MainCurrentDesignTabSheet);
}

void TDesignBrowser::MainPageControlChange(TDesignerPage& designer)
{
    TDesignerPage& d = designer;
    if (d.MainPageControl->ActivePage() == d.MainDummyTabSheet)
        d.MainPageControl->SetActivePage(d.MainCurrentDesignTabSheet);
}
