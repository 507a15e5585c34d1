#pragma once
// One design tab of the main page control: thumbnail tiles of 140 x 140
// for the design files of one folder under the program's data folder. A
// tile shows the thumbnail stored in its file; clicking it offers to save
// unsaved changes and then opens the design in the editor. The tab is
// enabled only while its folder holds a design, and a folder watcher keeps
// it current while the window is visible. Tiles exist only for the rows in
// view: the panel is as high as all rows need, and scrolling makes the
// tiles of the rows that come into view and frees those that leave it.
#include "app/DesignerPage.h"
#include "platform/text/AnsiString.h"
#include "app/TileList.h"
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class TDesignsThumbNailLoader;
class TDiskChangeNotify;
class TDocument;
class TFileViewControl;
class QScrollArea;
class TDesignerPage;
class TFileCommands;
class QWidget;
class TRowLayoutManager;

class TDesignBrowser : public QObject {
    Q_OBJECT
public:
    // The five tabs: the folder each shows (under the program's data
    // folder) and its watcher's name.
    static constexpr int TabCount = 5;
    struct TTab {
        const char* FolderName;
        const char* MonitorName;
    };
    static const TTab Tabs[TabCount];

    // Tiles of 140 x 140 with gaps and margins of 10.
    static constexpr int Cell = 140;
    static constexpr int Gap = 10;

    // What a design tab works with beside its own widgets.
    struct TParts {
        TDocument& Document;
        // A tile's click gives up the set and loads the design through them.
        TFileCommands& FileCommands;
        // The page control the tab sits in.
        TDesignerPage& Designer;
        // Shared by the five tabs; it outlives them.
        TDesignsThumbNailLoader& Loader;
        // A change in the folder refills the tab only while it is visible.
        QWidget* Window = nullptr;
        // Folder watchers run only when true.
        bool WatchFolders = true;
        // The rows set the panel's height themselves.
        bool RowsSetHeight = false;
    };
    TDesignBrowser(const TParts& parts, const TDesignTabWidgets& widgets, int index);
    ~TDesignBrowser() override;

    int Index() const { return FIndex; }
    // The folder, ending in "/" unless empty.
    const AnsiString& Folder() const { return FFolder; }
    // The folder's design files as full paths, in browser order.
    const std::vector<AnsiString>& Files() const { return FFiles; }
    // The tiles of the rows in view, in list order.
    std::vector<TFileViewControl*> Tiles() const;
    TDiskChangeNotify* Monitor() const { return FMonitor.get(); }

    // Stores a different folder and creates it (with its parents) when
    // missing; nothing is scanned.
    void SetFolder(const AnsiString& folder);
    // Fills the panel, re-arms the watcher and enables the tab by content.
    void RefreshTab();
    // Every showing of the window: the watcher and the tab's state.
    void FormShow();
    void TabSheetShow() { RefreshTab(); }
    // Sets the panel's height to what all rows need, then the tiles in view.
    void PanelResize();
    // A change in the folder, while the window is visible: refill and
    // bring the tab's state up to date.
    void DiscMonitorChange();

    // Frees the tiles, then scans the folder.
    void FillDesignsPanel();
    // Reads the folder's design files, sizes the panel and makes the tiles
    // in view.
    void ScanDesignFolder();
    static bool IsDesignFile(const AnsiString& fileName);
    static bool FolderHasDesign(const AnsiString& folder);
    // Enables the tab by content; a tab that loses its last design while it
    // is shown gives way to "Designer" first.
    void UpdateDesignsTab();
    // A tile's click: save changes if wanted, then open the design; a save
    // cancelled or failed opens nothing.
    void DesignsThumbNailClick(QObject* sender);

    // The page control's change: the spacer tab gives way to "Designer".
    static void MainPageControlChange(TDesignerPage& designer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FreeTiles();
    // Tiles for the entries of the rows in view, each in its place; the
    // tiles of the rows out of view are freed.
    void FillView();
    TFileViewControl* NewTile(int index);

    TParts FParts;
    TDocument& FDocument;
    TDesignTabWidgets FWidgets;
    // The tab's scroll area, or nullptr when the panel sits elsewhere.
    QScrollArea* FScroll;
    int FIndex;
    TDesignsThumbNailLoader& FLoader;
    AnsiString FFolder;
    std::vector<AnsiString> FFiles;
    TTileList FTiles;
    std::unique_ptr<TRowLayoutManager> FRows;
    std::unique_ptr<TDiskChangeNotify> FMonitor;
};
