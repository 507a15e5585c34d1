#pragma once
// A picture browser of the designer page's left panel (Background or
// Clipart): thumbnail tiles for the picture files of one folder beside a
// vertical 32-bit scroll bar. It scrolls virtually: only the tiles of the
// rows in view, plus two more rows, exist. A double-click on a tile, or
// dragging it onto the label view, uses the picture as the face's
// background (background browser) or adds it as a clipart (clipart
// browser); a dropped clipart is centred on the drop point.
#include "app/DesignerPage.h"
#include "app/ImageBrowser.h"
#include "platform/text/AnsiString.h"
#include "platform/application/Events.h"
#include "app/TileList.h"
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class TDiskChangeNotify;
class TDocument;
class TFileViewControl;
class TPanelLayoutManager;
class TRowLayoutManager;
class TThumbNailLoader;
class TThumbNailWorker;

class TPictureBrowser : public TImageBrowser {
    Q_OBJECT
public:
    // Tiles of 80 x 80 with gaps and margins of 5: a row every 85 pixels.
    static constexpr int Cell = 80;
    static constexpr int Gap = 5;
    static constexpr int Pitch = Cell + Gap;

    TPictureBrowser(const TImageBrowserParts& parts, const TBrowserWidgets& widgets, TKind kind);
    ~TPictureBrowser() override;

    // The folder's picture files as full paths, in browser order.
    const std::vector<AnsiString>& Files() const { return FFiles; }
    // The tiles in view, in list order.
    std::vector<TFileViewControl*> Tiles() const override;

    // Frees the tiles, then scans the folder.
    void FillImagePanel() override;
    // Reads the folder's picture files, then sets the scroll range.
    void ScanImageFolder();
    static bool IsImageFile(const AnsiString& fileName);

    // The scroll bar's values for count pictures in a tile panel of
    // panelWidth x panelHeight inside an outer panel outerHeight high.
    struct TRange {
        int Height = 0;  // what all tiles would need
        int Max = 0;
        int PageSize = 0;
        int SmallChange = 0;
        int LargeChange = 0;
        bool BarVisible = false;
    };
    TRange ComputeRange(int count, int panelWidth, int panelHeight, int outerHeight) const;
    // The list entries first .. last - 1 that get tiles at the position,
    // and the layout offset of the first row.
    struct TWindow {
        int First = 0;
        int Last = 0;
        int Offset = 0;
    };
    static TWindow FillWindow(int position, int columns, int outerHeight, int count);

    // The outer panel's resize: the scroll range (computed again at the new
    // width when the bar shows or hides), position 0, then the fill.
    void ScrollBoxResize();
    // Tiles for the rows in view, then the layout.
    void PanelResize();
    // Scrolling: the fill, then the keyboard focus to the tile panel.
    void ScrollBarChange();
    // A tile for the file, shown by PanelResize once laid out.
    TFileViewControl* AddImageThumbNail(const AnsiString& fileName);

    // Tile drag events.
    void ThumbNailStartDrag(QObject* sender);
    void ThumbNailEndDrag(QObject* sender, QObject* target, int x, int y);

    // Loads the dropped tile's picture; a clipart it adds is centred on
    // the drop point.
    void FormDragDrop(QObject* source, int x, int y) override;

    TThumbNailLoader& Loader() { return *FLoader; }
    // Makes the tiles' pictures off the GUI thread, into the loader's cache.
    TThumbNailWorker& Worker() { return *FWorker; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool ListsFile(const AnsiString& fileName) const override { return IsImageFile(fileName); }

private:
    void FreeTiles();
    void ApplyRange(const TRange& range);

    TDocument& FDocument;
    TBrowserWidgets FWidgets;
    std::vector<AnsiString> FFiles;
    TTileList FTiles;
    std::unique_ptr<TThumbNailLoader> FLoader;
    std::unique_ptr<TThumbNailWorker> FWorker;
    std::unique_ptr<TRowLayoutManager> FRows;
    std::unique_ptr<TPanelLayoutManager> FPanels;
    // True while ScrollBoxResize runs.
    bool FInScrollBoxResize = false;
};
