#include "app/PictureBrowser.h"
#include "app/Document.h"
#include "app/FolderFiles.h"
#include "app/LabelEditor.h"
#include "app/PictureFileTypes.h"
#include "components/BrowseFolder.h"
#include "components/DiskChangeNotify.h"
#include "components/FileViewControl.h"
#include "components/PanelLayoutManager.h"
#include "components/RowLayoutManager.h"
#include "components/Scrollbar32.h"
#include "components/ThumbNailLoader.h"
#include "components/ThumbNailWorker.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "platform/text/Translator.h"
#include <QEvent>
#include <QWheelEvent>
#include <QLayout>
#include <QScopedValueRollback>
#include <algorithm>
#include <array>

TPictureBrowser::TPictureBrowser(const TImageBrowserParts& parts, const TBrowserWidgets& widgets, TKind kind)
    : TImageBrowser(parts, widgets.Panel, kind), FDocument(parts.Document), FWidgets(widgets)
{
    FLoader = std::make_unique<TThumbNailLoader>();
    FWorker = std::make_unique<TThumbNailWorker>(FLoader->Cache(), [] { return std::make_unique<TThumbNailLoader>(); });
    FRows = MakeTileRows(Cell, Gap);
    FPanels = std::make_unique<TPanelLayoutManager>();

    FWidgets.Panel->setFocusPolicy(Qt::StrongFocus);
    FWidgets.ScrollBar->OnChange = [this](QObject*) { ScrollBarChange(); };
    // A line of the bar is a row of tiles: one notch of the wheel moves one
    // row, so no row passes unseen between notches.
    FWidgets.ScrollBar->SetWheelLines(1);
    FWidgets.ScrollBox->installEventFilter(this);
    FWidgets.Panel->installEventFilter(this);
}

TPictureBrowser::~TPictureBrowser()
{
    FWidgets.ScrollBar->OnChange = nullptr;
    FMonitor.reset();
}

std::vector<TFileViewControl*> TPictureBrowser::Tiles() const
{
    return FTiles.Tiles();
}

bool TPictureBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over the tiles scrolls them as it would over the bar.
    if (event->type() == QEvent::Wheel && (watched == FWidgets.ScrollBox || watched == FWidgets.Panel)) {
        FWidgets.ScrollBar->WheelBy(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    if (event->type() == QEvent::Resize) {
        if (watched == FWidgets.ScrollBox)
            ScrollBoxResize();
        else if (watched == FWidgets.Panel && !FInScrollBoxResize)
            PanelResize();
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- folder and list

void TPictureBrowser::FillImagePanel()
{
    FreeTiles();
    ScanImageFolder();
}

void TPictureBrowser::ScanImageFolder()
{
    FFiles = ListFolderFiles(Folder(), [](const AnsiString& name) { return IsImageFile(name); });
    ScrollBoxResize();
}

bool TPictureBrowser::IsImageFile(const AnsiString& fileName)
{
    return IsPictureFileName(fileName);
}

// ---------------------------------------------------------------- scrolling

TPictureBrowser::TRange TPictureBrowser::ComputeRange(int count, int panelWidth, int panelHeight, int outerHeight) const
{
    TRange r;
    r.Height = FRows->CalcHeight(count, panelWidth);
    r.Max = r.Height - 1;
    r.PageSize = std::max(0, panelHeight);
    r.SmallChange = FRows->Height();
    r.LargeChange = Pitch * (outerHeight / Pitch);
    r.BarVisible = r.Height >= panelHeight;
    return r;
}

TPictureBrowser::TWindow TPictureBrowser::FillWindow(int position, int columns, int outerHeight, int count)
{
    TWindow w;
    w.First = (position / Pitch) * columns;
    w.Last = std::max(w.First, std::min(count, w.First + (outerHeight / Pitch + 2) * columns));
    w.Offset = -(position % Pitch);
    return w;
}

void TPictureBrowser::ApplyRange(const TRange& range)
{
    TScrollbar32* bar = FWidgets.ScrollBar;
    bar->SetParams32(bar->Position(), 0, uint32_t(range.PageSize), range.Max);
    bar->SetSmallChange(range.SmallChange);
    bar->SetLargeChange(range.LargeChange);
}

void TPictureBrowser::ScrollBoxResize()
{
    // The tiles are made once, at the end: the panel's resize and the
    // position's change on the way make none.
    const QScopedValueRollback<bool> resizing(FInScrollBoxResize, true);
    const int count = int(FFiles.size());
    const int outerHeight = FWidgets.ScrollBox->height();
    TRange range = ComputeRange(count, FWidgets.Panel->width(), FWidgets.Panel->height(), outerHeight);
    ApplyRange(range);
    if (FWidgets.ScrollBarPanel->isHidden() == range.BarVisible) {
        FWidgets.ScrollBarPanel->setVisible(range.BarVisible);
        // The tile panel is 20 pixels narrower or wider now, which can change
        // the number of columns: the range is computed again at the new
        // width, so that the last rows stay reachable.
        if (QLayout* layout = FWidgets.ScrollBox->layout()) {
            layout->invalidate();
            layout->activate();
        }
        range = ComputeRange(count, FWidgets.Panel->width(), FWidgets.Panel->height(), outerHeight);
        ApplyRange(range);
    }
    FWidgets.ScrollBar->SetPosition(0);
    PanelResize();
}

void TPictureBrowser::PanelResize()
{
    const int columns = FRows->CalcColumns(FWidgets.Panel->width());
    const TWindow w =
        FillWindow(FWidgets.ScrollBar->Position(), columns, FWidgets.ScrollBox->height(), int(FFiles.size()));
    FreeTiles();
    for (int i = w.First; i < w.Last; ++i)
        AddImageThumbNail(FFiles[size_t(i)]);
    FPanels->SetPanel(FWidgets.Panel);
    FPanels->SetLayoutManager(FRows.get());
    FPanels->Layout(w.Offset);
    // The tiles are shown once in place: a shown tile moved makes the window
    // work out what it uncovers.
    for (TFileViewControl* tile : Tiles())
        tile->show();
}

void TPictureBrowser::ScrollBarChange()
{
    if (!FInScrollBoxResize)
        PanelResize();
    FWidgets.Panel->setFocus();
}

void TPictureBrowser::FreeTiles()
{
    FWorker->CancelWaiting();
    FTiles.FreeAll();
}

TFileViewControl* TPictureBrowser::AddImageThumbNail(const AnsiString& fileName)
{
    TFileViewControl* tile = NewTile(fileName, FLoader.get(), FWorker.get(), false);
    tile->OnStartDrag = [this](QObject* sender) { ThumbNailStartDrag(sender); };
    tile->OnEndDrag = [this](QObject* sender, QObject* target, int x, int y) {
        ThumbNailEndDrag(sender, target, x, y);
    };
    FTiles.Add(tile);
    return tile;
}

// ---------------------------------------------------------------- tiles

void TPictureBrowser::ThumbNailStartDrag(QObject*) {}

void TPictureBrowser::ThumbNailEndDrag(QObject*, QObject*, int, int) {}

void TPictureBrowser::FormDragDrop(QObject* source, int x, int y)
{
    TModel* face = FDocument.CurrentModel();
    auto* tile = dynamic_cast<TFileViewControl*>(source);
    if (!face || !tile)
        return;
    std::vector<TClipartObject*> before;
    for (int i = 0; i < face->GetClipartCount(); ++i)
        before.push_back(face->GetClipart(i));
    LoadThumbNailFile(tile);
    // Only a clipart this drop added moves to the drop point: after a
    // failed load the selection is still what it was.
    auto* clipart = dynamic_cast<TClipartObject*>(FDocument.SelectedObject());
    if (!clipart || std::find(before.begin(), before.end(), clipart) != before.end())
        return;
    const TMmPoint p = FParts.Editor.ToMm(x, y);
    const double dx = p.X - (clipart->GetLeft() + clipart->GetRight()) / 2;
    const double dy = p.Y - (clipart->GetTop() + clipart->GetBottom()) / 2;
    clipart->SetLeft(clipart->GetLeft() + dx);
    clipart->SetRight(clipart->GetRight() + dx);
    clipart->SetTop(clipart->GetTop() + dy);
    clipart->SetBottom(clipart->GetBottom() + dy);
    FDocument.Changed(clipart);
}
