#pragma once
// The single edition's picture browser of the Background or Clipart tab:
// one thumbnail tile for every picture file of its folder, all created when
// the folder is set, on a panel that a scroll area scrolls. The row layout
// places the tiles (80 x 80, gaps and margins of 5, centred) and gives the
// panel the height of its rows. A double-click on a tile, or dragging it
// onto the label view, uses the picture as the face's background or adds
// it as a clipart, which keeps its default place. GIF files are not
// listed. The folder watcher always runs; a change in the folder repaints
// the tiles. One notch of the wheel scrolls one row.
#include "app/DesignerPage.h"
#include "app/ImageBrowser.h"
#include "app/TileList.h"
#include <memory>

class QScrollArea;
class TDiskChangeNotify;
class TPanelLayoutManager;
class TRowLayoutManager;
class TThumbNailLoader;

class TSimpleImageBrowser : public TImageBrowser {
public:
    static constexpr int Cell = 80;
    static constexpr int Gap = 5;

    // Puts the tile panel of widgets into a scroll area of its own in place
    // of the virtual scroll bar.
    TSimpleImageBrowser(const TImageBrowserParts& parts, const TBrowserWidgets& widgets, TKind kind);
    ~TSimpleImageBrowser() override;

    std::vector<TFileViewControl*> Tiles() const override { return FTiles.Tiles(); }
    // Loads the dropped tile's picture; a clipart keeps its default place.
    void FormDragDrop(QObject* source, int x, int y) override;

    // Frees the tiles, then scans the folder.
    void FillImagePanel() override;
    // One tile per picture file in browser order, then the layout.
    void ScanImageFolder();
    static bool IsImageFile(const AnsiString& fileName);
    // Lays the tiles out; the layout sets the panel's height.
    void PanelResize();
    TFileViewControl* AddImageThumbNail(const AnsiString& fileName);

    QScrollArea* ScrollArea() const { return FScrollArea; }
    QWidget* Panel() const { return FWidgets.Panel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool ListsFile(const AnsiString& fileName) const override { return IsImageFile(fileName); }

private:
    TBrowserWidgets FWidgets;
    TTileList FTiles;
    QScrollArea* FScrollArea = nullptr;
    // The wheel's turn short of a notch.
    int FWheelRest = 0;
    std::unique_ptr<TThumbNailLoader> FLoader;
    std::unique_ptr<TRowLayoutManager> FRows;
    std::unique_ptr<TPanelLayoutManager> FPanels;
};
