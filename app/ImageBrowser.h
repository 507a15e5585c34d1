#pragma once
// What the main window asks of the picture browser of its Background or
// Clipart tab: its folder, its tiles, and the label view's drag events for
// tiles dropped on the face. The main program's browser scrolls virtually;
// a program's window profile may choose a browser that fills its panel in
// another way. The tiles' own events (press, double-click, loading the
// picture) work alike in every browser and live here.
#include "app/PictureImport.h"
#include "platform/text/AnsiString.h"
#include <QObject>
#include <memory>
#include <vector>

class QWidget;
class TDiskChangeNotify;
class TDocument;
class TFileViewControl;
class TLabelEditor;
class TThumbNailLoader;
class TThumbNailWorker;

// What a picture browser works with beside its own widgets.
struct TImageBrowserParts {
    TDocument& Document;
    // The label view's editor: where on the face a tile is dropped.
    TLabelEditor& Editor;
    // Puts a tile's picture onto the face.
    TPictureImport& Import;
    // The Clipart tab's tile panel: its tiles add cliparts, any other tile
    // loads the background.
    QWidget* ClipartPanel = nullptr;
    // Folder watchers run only when true.
    bool WatchFolders = true;
};

class TImageBrowser : public QObject {
public:
    using TKind = TPictureKind;

    ~TImageBrowser() override;

    TKind Kind() const { return FKind; }
    // The folder, ending in "/" unless empty.
    const AnsiString& Folder() const { return FFolder; }
    // Stores a different folder, fills the panel from it and points the
    // folder watcher at it. The folder is not created when missing.
    void SetFolder(const AnsiString& folder);
    // Frees the tiles, then scans the folder.
    virtual void FillImagePanel() = 0;
    // The tiles that exist, in list order.
    virtual std::vector<TFileViewControl*> Tiles() const = 0;
    // The label view's drag events; they serve the tiles of both browsers.
    // A tile is accepted when the browser lists its file.
    virtual void FormDragOver(QObject* source, bool& accept);
    virtual void FormDragDrop(QObject* source, int x, int y) = 0;

    // Tile events. A press starts a drag unless it follows a double-click;
    // a double-click uses the tile's picture.
    void ThumbNailMouseDown(QObject* sender);
    void ThumbNailDblClick(QObject* sender);
    // Whether the next press on a tile starts a drag toward the view (not
    // the press that follows a double-click).
    bool AllowThumbNailDrag() const { return FAllowThumbNailDrag; }
    // A tile of the clipart panel adds a clipart; any other tile loads the
    // face's background. A file the browser does not list is ignored.
    void LoadThumbNailFile(TFileViewControl* tile);
    // A change in the folder repaints the tiles; the list stays as it is.
    void DiscMonitorChange();
    TDiskChangeNotify* Monitor() const { return FMonitor.get(); }

protected:
    // panel holds the tiles.
    TImageBrowser(const TImageBrowserParts& parts, QWidget* panel, TKind kind);

    // Whether the folder watcher runs once a folder is set.
    bool WatchesFolder() const;
    // Whether the browser shows (and so loads) the file.
    virtual bool ListsFile(const AnsiString& fileName) const = 0;
    // A tile for the file on the panel, its press and double-click wired to
    // the handlers above, its hint the file name, shown unless the caller
    // shows it once in place. The worker, when given, makes its picture off
    // the GUI thread.
    TFileViewControl* NewTile(const AnsiString& fileName, TThumbNailLoader* loader, TThumbNailWorker* worker = nullptr,
                              bool show = true);

    TImageBrowserParts FParts;
    // The folder's own files are watched, not its subfolders.
    std::unique_ptr<TDiskChangeNotify> FMonitor;

private:
    QWidget* FTilePanel;
    TKind FKind;
    AnsiString FFolder;
    bool FAllowThumbNailDrag = true;
};
