#include "app/DesignBrowser.h"
#include "app/Document.h"
#include "app/FileCommands.h"
#include "app/FolderFiles.h"
#include "app/MainForm.h"
#include "app/ProgramFolder.h"
#include "components/DesignsThumbNailLoader.h"
#include "components/DiskChangeNotify.h"
#include "components/ExtPageControl.h"
#include "components/FileViewControl.h"
#include "components/PanelLayoutManager.h"
#include "components/RowLayoutManager.h"
#include "model/DataModule.h"
#include "model/ModelSet.h"
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QScrollArea>

const TDesignBrowser::TTab TDesignBrowser::Tabs[TabCount] = {
    {"Audio Designs", "AudioDesignsDiscMonitor"},
    {"Backup Designs", "BackupDesignsDiscMonitor"},
    {"Game Designs", "GameDesignsDiscMonitor"},
    {"Freestyle Designs", "FreeStyleDesignsDiscMonitor"},
    {"Other Designs", "YourDesignsDiscMonitor"},
};

TDesignBrowser::TDesignBrowser(TMainForm& form, TDocument& document, const TDesignTabWidgets& widgets, int index,
                               TDesignsThumbNailLoader& loader)
    : FForm(form), FDocument(document), FWidgets(widgets), FIndex(index), FLoader(loader)
{
    FRows = MakeTileRows(Cell, Gap);
    FRows->SetSetsPanelHeight(form.Profile().DesignRowsSetHeight);
    FPanels = std::make_unique<TPanelLayoutManager>();

    FMonitor = std::make_unique<TDiskChangeNotify>();
    FMonitor->Name = Tabs[index].MonitorName;
    FMonitor->SetWatchSubTree(false);
    FMonitor->SetNotifyFilter({TNotifyFilterType::FILE_NAME, TNotifyFilterType::DIR_NAME,
                               TNotifyFilterType::ATTRIBUTES, TNotifyFilterType::SIZE,
                               TNotifyFilterType::LAST_WRITE});
    FMonitor->OnDiskChange = [this](QObject*) { DiscMonitorChange(); };

    FWidgets.Sheet->OnShow = [this](QObject*) { TabSheetShow(); };
    if (auto* scroll = qobject_cast<QScrollArea*>(FWidgets.ScrollBox))
        scroll->viewport()->installEventFilter(this);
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
            // follows from the tiles.
            if (FWidgets.Panel->width() != viewport->width())
                FWidgets.Panel->resize(viewport->width(), FWidgets.Panel->height());
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- folder

void TDesignBrowser::SetFolder(const AnsiString& folder)
{
    const AnsiString path = TMainForm::AddTrailingBackslash(folder);
    if (path == FFolder)
        return;
    if (!path.empty())
        QDir().mkpath(PathFromAnsi(path));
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
    FMonitor->SetEnabled(FForm.Services().WatchFolders);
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
}

void TDesignBrowser::FillDesignsPanel()
{
    FreeTiles();
    ScanDesignFolder();
}

void TDesignBrowser::ScanDesignFolder()
{
    const std::vector<AnsiString> files =
        ListFolderFiles(FFolder, [](const AnsiString& name) { return IsDesignFile(name); });
    FTiles.Reserve(files.size());
    for (const AnsiString& file : files) {
        auto* tile = new TFileViewControl(FWidgets.Panel);
        tile->OnClick = [this](QObject* sender) { DesignsThumbNailClick(sender); };
        tile->SetFileName(file);
        tile->SetThumbNailLoader(&FLoader);
        tile->SetShowHint(true);
        tile->SetHint(file);
        tile->resize(Cell, Cell);
        FTiles.Add(tile);
    }
    // The tiles are shown once in place: each shown tile moved makes the
    // window work out what it uncovers among all the tiles after it.
    PanelResize();
    for (TFileViewControl* tile : Tiles())
        tile->show();
}

void TDesignBrowser::PanelResize()
{
    QWidget* panel = FWidgets.Panel;
    FPanels->SetPanel(panel);
    FPanels->SetLayoutManager(FRows.get());
    FPanels->Layout(0);
    if (FRows->SetsPanelHeight())
        return;
    // Setting the height raises the resize once more, which lays out the
    // same and stops here.
    const int height = FRows->CalcHeight(int(Tiles().size()), panel->width());
    if (height != panel->height())
        panel->resize(panel->width(), height);
}

void TDesignBrowser::DiscMonitorChange()
{
    if (!FForm.isVisible())
        return;
    FillDesignsPanel();
    UpdateDesignsTab();
    RefreshTab();
}

void TDesignBrowser::UpdateDesignsTab()
{
    TDesignerPage& d = FForm.Designer();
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
    if (!FForm.FileCommands().GiveUpCurrentSet(TGiveUpRoad::DesignTile))
        return;
    FForm.LoadDesignFile(fileName);
    TDesignerPage& d = FForm.Designer();
    d.MainPageControl->SetActivePage(d.MainCurrentDesignTabSheet);
}

void TDesignBrowser::MainPageControlChange(TMainForm& form)
{
    TDesignerPage& d = form.Designer();
    if (d.MainPageControl->ActivePage() == d.MainDummyTabSheet)
        d.MainPageControl->SetActivePage(d.MainCurrentDesignTabSheet);
}
