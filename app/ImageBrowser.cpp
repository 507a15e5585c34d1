/*
 * Holds what every picture browser shares: the folder and its watcher, and the handling of a
 * tile's press, double-click and drag-over. SetFolder stores the folder with a trailing separator,
 * has the subclass refill the panel through FillImagePanel, and then points the watcher at the
 * folder. A watcher change only repaints the tiles that already exist. FAllowThumbNailDrag links
 * the press and double-click handlers: a double-click clears it so the press that follows skips
 * BeginDrag, and every press sets it back.
 */
#include "app/ImageBrowser.h"
#include "components/DiskChangeNotify.h"
#include "components/FileViewControl.h"
#include "app/ProgramFolder.h"

TImageBrowser::TImageBrowser(const TImageBrowserParts& parts, QWidget* panel, TKind kind)
    : FParts(parts), FMonitor(std::make_unique<TDiskChangeNotify>()), FTilePanel(panel), FKind(kind)
{
    FMonitor->Name = kind == TKind::Cliparts ? "ClipartDiscMonitor" : "BackgroundDiscMonitor";
    FMonitor->SetWatchSubTree(false);
    FMonitor->OnDiskChange = [this](QObject*) { DiscMonitorChange(); };
}

TImageBrowser::~TImageBrowser() = default;

void TImageBrowser::SetFolder(const AnsiString& folder)
{
    // The comparison is made after the separator is added, so "pics" and "pics/" count as the same
    // folder and a repeated call neither rescans nor restarts the watcher.
    const AnsiString path = AddTrailingSeparator(folder);
    if (path == FFolder)
        return;
    FFolder = path;
    FillImagePanel();
    // The panel is filled before the watcher is pointed at the folder, and the watcher is enabled
    // only when the parts allow watching.
    FMonitor->SetWatchDir(FFolder);
    FMonitor->SetEnabled(WatchesFolder());
}

bool TImageBrowser::WatchesFolder() const
{
    return FParts.WatchFolders;
}

TFileViewControl* TImageBrowser::NewTile(const AnsiString& fileName, TThumbNailLoader* loader, TThumbNailWorker* worker,
                                         bool show)
{
    auto* tile = new TFileViewControl(FTilePanel);
    tile->OnMouseDown = [this](QObject* sender, TMouseButton, TShiftState, int, int) { ThumbNailMouseDown(sender); };
    tile->OnDblClick = [this](QObject* sender) { ThumbNailDblClick(sender); };
    tile->SetFileName(fileName);
    tile->SetThumbNailLoader(loader);
    if (worker)
        tile->SetThumbNailWorker(worker);
    tile->SetShowHint(true);
    tile->SetHint(fileName);
    if (show)
        tile->show();
    return tile;
}

void TImageBrowser::DiscMonitorChange()
{
    // The tiles are opaque, so each is asked for a paint of its own.
    FTilePanel->update();
    for (TFileViewControl* tile : Tiles())
        tile->update();
}

void TImageBrowser::ThumbNailMouseDown(QObject* sender)
{
    auto* tile = dynamic_cast<TFileViewControl*>(sender);
    if (tile && FAllowThumbNailDrag)
        tile->BeginDrag(false, 6);
    FAllowThumbNailDrag = true;
}

void TImageBrowser::ThumbNailDblClick(QObject* sender)
{
    auto* tile = dynamic_cast<TFileViewControl*>(sender);
    if (!tile)
        return;
    tile->EndDrag(false);
    LoadThumbNailFile(tile);
    // The press that follows the double-click starts no drag.
    FAllowThumbNailDrag = false;
}

void TImageBrowser::LoadThumbNailFile(TFileViewControl* tile)
{
    const AnsiString fileName = tile->FileName();
    if (!ListsFile(fileName))
        return;
    // The kind passed to Import comes from the tile's parent, not from FKind: a tile on the
    // clipart panel adds a clipart, and a tile anywhere else loads the background.
    FParts.Import.Import(
        fileName, tile->parentWidget() == FParts.ClipartPanel ? TPictureKind::Cliparts : TPictureKind::Backgrounds);
}

void TImageBrowser::FormDragOver(QObject* source, bool& accept)
{
    auto* tile = dynamic_cast<TFileViewControl*>(source);
    accept = tile && ListsFile(tile->FileName());
}
