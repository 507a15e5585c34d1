#include "single-edition/SimpleImageBrowser.h"
#include "app/FolderFiles.h"
#include "app/PictureFileTypes.h"
#include "app/Document.h"
#include "components/DiskChangeNotify.h"
#include "components/FileViewControl.h"
#include "components/PanelLayoutManager.h"
#include "components/RowLayoutManager.h"
#include "components/ThumbNailLoader.h"
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>

TSimpleImageBrowser::TSimpleImageBrowser(const TImageBrowserParts& parts, const TBrowserWidgets& widgets, TKind kind)
    : TImageBrowser(parts, widgets.Panel, kind), FWidgets(widgets)
{
    FLoader = std::make_unique<TThumbNailLoader>();
    FRows = MakeTileRows(Cell, Gap);
    FRows->SetSetsPanelHeight(true);
    FPanels = std::make_unique<TPanelLayoutManager>();

    // The scroll area takes the tile panel's place in the outer panel; the
    // virtual scroll bar and its spacers are not used.
    QWidget* box = FWidgets.ScrollBox;
    for (QWidget* unused : {FWidgets.ScrollBarLeftPanel, FWidgets.ScrollBarPanel, FWidgets.ScrollBarRightPanel})
        if (unused)
            unused->hide();
    FScrollArea = new QScrollArea(box);
    FScrollArea->setObjectName(box->objectName().replace(QStringLiteral("ScrollBox"), QStringLiteral("ScrollArea")));
    FScrollArea->setFrameShape(QFrame::NoFrame);
    FScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FScrollArea->setWidgetResizable(false);
    if (QLayout* layout = box->layout()) {
        layout->removeWidget(FWidgets.Panel);
        layout->addWidget(FScrollArea);
    }
    FScrollArea->setWidget(FWidgets.Panel);
    FScrollArea->verticalScrollBar()->setSingleStep(Cell);
    FWidgets.Panel->setFocusPolicy(Qt::StrongFocus);
    FWidgets.Panel->show();
    FScrollArea->viewport()->installEventFilter(this);
    FScrollArea->verticalScrollBar()->installEventFilter(this);
    FWidgets.Panel->installEventFilter(this);
}

TSimpleImageBrowser::~TSimpleImageBrowser()
{
    FMonitor.reset();
}

bool TSimpleImageBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // A step of the bar is a row of tiles: one notch of the wheel, over the
    // tiles or the bar, moves one row (where the scroll area would move the
    // desktop's three), so no row passes unseen between notches. Partial
    // notches add up.
    QScrollBar* bar = FScrollArea->verticalScrollBar();
    if (event->type() == QEvent::Wheel && (watched == FScrollArea->viewport() || watched == bar)) {
        FWheelRest += static_cast<QWheelEvent*>(event)->angleDelta().y();
        const int notches = FWheelRest / 120;
        FWheelRest -= notches * 120;
        bar->setValue(bar->value() - notches * bar->singleStep());
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Resize) {
        if (watched == FWidgets.Panel) {
            PanelResize();
        } else if (watched == FScrollArea->viewport()) {
            // The panel is as wide as the view; its height follows from the
            // tiles.
            const int width = FScrollArea->viewport()->width();
            if (FWidgets.Panel->width() != width)
                FWidgets.Panel->resize(width, FWidgets.Panel->height());
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- folder and tiles

void TSimpleImageBrowser::FillImagePanel()
{
    FTiles.FreeAll();
    ScanImageFolder();
}

void TSimpleImageBrowser::ScanImageFolder()
{
    const std::vector<AnsiString> files =
        ListFolderFiles(Folder(), [](const AnsiString& name) { return IsImageFile(name); });
    FTiles.Reserve(files.size());
    for (const AnsiString& file : files)
        AddImageThumbNail(file);
    PanelResize();
}

bool TSimpleImageBrowser::IsImageFile(const AnsiString& fileName)
{
    // Not GIF: the kinds the open-picture dialog names.
    return IsPictureFileName(fileName, true);
}

void TSimpleImageBrowser::PanelResize()
{
    FPanels->SetPanel(FWidgets.Panel);
    FPanels->SetLayoutManager(FRows.get());
    FPanels->Layout();
}

TFileViewControl* TSimpleImageBrowser::AddImageThumbNail(const AnsiString& fileName)
{
    TFileViewControl* tile = NewTile(fileName, FLoader.get());
    FTiles.Add(tile);
    return tile;
}

// ---------------------------------------------------------------- using a picture

void TSimpleImageBrowser::FormDragDrop(QObject* source, int, int)
{
    auto* tile = dynamic_cast<TFileViewControl*>(source);
    if (!FParts.Document.CurrentModel() || !tile)
        return;
    LoadThumbNailFile(tile);
}
