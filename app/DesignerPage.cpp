/*
 * Builds the designer page: a dock of toolbars across the top and, below it, the main page
 * control, which takes all remaining height. The constructor calls BuildToolbars and then
 * BuildPageControl; BuildPageControl calls BuildLeftPanel, which calls the background, clipart and
 * text tab builders in turn. Every widget a handler needs is kept in a public member and given an
 * object name. The five design tabs get only an empty scroll area and panel each, which
 * TDesignBrowser sizes and fills with tiles. The file-local helpers make named panels, bars,
 * buttons and toolbar commands, and paint the small icons used by the clipart and text tabs.
 */
#include "app/DesignerPage.h"
#include "app/ButtonBar.h"
#include "app/ToolbarIcons.h"
#include "components/ExtPageControl.h"
#include "components/LabelView.h"
#include "components/PlusSpinEdit.h"
#include "components/Scrollbar32.h"
#include "components/TabGlyphStrips.h"
#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QWidget* Panel(QWidget* parent, const QString& name)
{
    // The widget is created hidden from layouts; the caller places it. A null parent is allowed,
    // and the widget is later handed to a scroll area or splitter that takes it.
    auto* w = new QWidget(parent);
    // The object name is the only thing that tells apart the many plain panels built here, so each
    // caller passes a distinct prefix plus suffix.
    w->setObjectName(name);
    return w;
}

TButtonBar* Toolbar(QWidget* parent, const QString& name, const QString& title)
{
    // An empty title is passed for every bar except the main toolbar.
    return new TButtonBar(parent, name, title);
}

// A tool button on a bar, named as the handlers know it.
QToolButton* Button(TButtonBar* bar, const QString& name, const QString& caption, const QString& hint,
                    bool checkable = false, bool repeat = false)
{
    // With checkable true the button keeps a pressed state; repeat is passed through for the
    // shrink and grow buttons and the transparent toggle.
    return bar->AddButton(name, caption, hint, checkable, repeat);
}

// A toolbar command: the button it shows gets the command's name.
QAction* Command(TButtonBar* bar, const QString& buttonName, const QString& caption, const QString& hint,
                 TToolbarIcon icon)
{
    // The action is parented to the bar, so the bar's lifetime bounds the action's.
    auto* action = new QAction(ToolbarIcon(icon), caption, bar);
    // The action's name is derived from the button's, e.g. "NewButton" gives "NewButtonAction", so
    // either can be found from the other.
    action->setObjectName(buttonName + QStringLiteral("Action"));
    action->setToolTip(hint);
    // The bar makes the button that shows this action and names it buttonName.
    bar->AddAction(action, buttonName);
    return action;
}

// A 16 x 16 image of a green tick (ok) or a red cross.
QIcon OkCancelIcon(bool ok)
{
    // The pixmap starts fully transparent so that only the strokes show on any button background.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Both marks use a round-capped pen 2.5 wide, in green for the tick and red for the cross.
    painter.setPen(QPen(ok ? QColor(0, 128, 0) : QColor(192, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    if (ok) {
        // The tick is two joined strokes: a short one down from (3, 8.5) to (6.5, 12), then a long
        // one up to (13, 4).
        painter.drawLine(QPointF(3, 8.5), QPointF(6.5, 12));
        painter.drawLine(QPointF(6.5, 12), QPointF(13, 4));
    } else {
        // The cross is the two diagonals of the square from (4, 4) to (12, 12).
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    // Painting is ended before the pixmap is copied into the icon, so the icon gets the finished
    // strokes.
    painter.end();
    return QIcon(pixmap);
}

// The small pictures of the text style row: justification lines, the
// quarter turn, circular text and its direction.
enum class TTextGlyph { JustifyLeft, JustifyCenter, JustifyRight, Rotate, Circle, InOut };

QIcon TextGlyph(TTextGlyph glyph)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // One pen for every glyph: black, 1.5 wide.
    p.setPen(QPen(Qt::black, 1.5));
    switch (glyph) {
    case TTextGlyph::JustifyLeft:
    case TTextGlyph::JustifyCenter:
    case TTextGlyph::JustifyRight: {
        // Four lines of differing length stand for lines of text; the same lengths serve all three
        // justifications, only the start x changes.
        const int lengths[4] = {12, 8, 12, 6};
        for (int i = 0; i < 4; ++i) {
            const int len = lengths[i];
            // For the line of length 8: left starts at x 2 (2 to 10), right at 14 - 8 = 6 (6 to
            // 14), center at 8 - 4 = 4 (4 to 12); longer lines span 2 to 14 in every case.
            const int x = glyph == TTextGlyph::JustifyLeft    ? 2
                          : glyph == TTextGlyph::JustifyRight ? 14 - len
                                                              : 8 - len / 2;
            // The four lines sit at y 3.5, 6.5, 9.5 and 12.5, three pixels apart.
            p.drawLine(QPointF(x, 3.5 + 3 * i), QPointF(x + len, 3.5 + 3 * i));
        }
        break;
    }
    case TTextGlyph::Rotate:
        // Arc angles are in sixteenths of a degree: the arc starts at the top of the 10 x 10
        // circle and runs 270 degrees counterclockwise.
        p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
        // The two short strokes meet at (8, 3), the top centre of the arc's circle, and form the
        // arrow head there.
        p.drawLine(QPointF(8, 3), QPointF(11, 1));
        p.drawLine(QPointF(8, 3), QPointF(11, 5.5));
        break;
    case TTextGlyph::Circle:
        p.drawEllipse(QRectF(2, 2, 12, 12));
        // A letter centred inside the ring marks circular text.
        p.drawText(QRectF(2, 2, 12, 12), Qt::AlignCenter, QStringLiteral("a"));
        break;
    case TTextGlyph::InOut:
        // A small ring with a tick above and below it; the ticks stay clear of the ring, which
        // spans y 4 to 12.
        p.drawEllipse(QRectF(4, 4, 8, 8));
        p.drawLine(QPointF(8, 0.5), QPointF(8, 3.5));
        p.drawLine(QPointF(8, 12.5), QPointF(8, 15.5));
        break;
    }
    p.end();
    return QIcon(pixmap);
}

void SetGlyph(QToolButton* button, TTextGlyph glyph)
{
    button->setIcon(TextGlyph(glyph));
    // Icon only: the caption given to the button when it was made no longer shows.
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// Shared by the main and the properties page controls, so both draw their tabs alike.
void ConfigurePageControl(TExtPageControl* pc)
{
    QFont active(QStringLiteral("MS Sans Serif"));
    // The active tab's font is sized in pixels, not points, so the tab text keeps its size
    // regardless of screen resolution settings.
    active.setPixelSize(11);
    active.setBold(true);
    // The inactive font is a copy of the active one with bold cleared, so the two differ only in
    // weight.
    QFont inactive = active;
    inactive.setBold(false);
    pc->SetTabActiveColor(clBtnFace);
    pc->SetTabInactiveColor(RGB(160, 160, 164));
    pc->SetTabActiveFont(active);
    pc->SetTabActiveFontColor(RGB(79, 79, 79));
    pc->SetTabInactiveFont(inactive);
    pc->SetTabInactiveFontColor(RGB(88, 88, 88));
}

}  // namespace

TDesignerPage::TDesignerPage(QWidget* page) : Page(page)
{
    auto* layout = new QVBoxLayout(page);
    // No margins or spacing: the dock and the page control touch each other and the page's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // BuildToolbars creates TopDock, so it must run before the dock is added to the layout.
    BuildToolbars();
    layout->addWidget(TopDock);
    // Likewise BuildPageControl creates MainPageControl before it is added.
    BuildPageControl();
    // Stretch 1 gives the page control all height the fixed-height dock leaves.
    layout->addWidget(MainPageControl, 1);
}

void TDesignerPage::BuildToolbars()
{
    TopDock = Panel(Page, QStringLiteral("TopDock"));
    // The dock's height is fixed, so extra page height always goes to the page control.
    TopDock->setFixedHeight(52);
    auto* row = new QHBoxLayout(TopDock);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);

    StandardToolbar = Toolbar(TopDock, QStringLiteral("StandardToolbar"), QStringLiteral("Main Toolbar"));
    StandardToolbar->SetButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Each command gets an icon from the toolbar icon set, a caption shown under it and a hint as
    // tooltip.
    NewAction = Command(StandardToolbar, QStringLiteral("NewButton"), QStringLiteral("New"),
                        QStringLiteral("New Label Set"), TToolbarIcon::New);
    OpenAction = Command(StandardToolbar, QStringLiteral("OpenButton"), QStringLiteral("Open"),
                         QStringLiteral("Open Label Set"), TToolbarIcon::Open);
    SaveAction = Command(StandardToolbar, QStringLiteral("SaveButton"), QStringLiteral("Save"),
                         QStringLiteral("Save Label Set"), TToolbarIcon::Save);
    row->addWidget(StandardToolbar);

    TButtonBar* helpBar = Toolbar(TopDock, QStringLiteral("HelpToolBar"), QString());
    helpBar->SetButtonStyle(Qt::ToolButtonTextUnderIcon);
    PrintAction = Command(helpBar, QStringLiteral("PrintButton"), QStringLiteral("Print"),
                          QStringLiteral("Print Labelset"), TToolbarIcon::Print);
    row->addWidget(helpBar);

    TButtonBar* clipBar = Toolbar(TopDock, QStringLiteral("Toolbar9716"), QString());
    clipBar->SetButtonStyle(Qt::ToolButtonTextUnderIcon);
    CutAction = Command(clipBar, QStringLiteral("CutButton"), QStringLiteral("Cut"),
                        QStringLiteral("Cut selected object to buffer"), TToolbarIcon::Cut);
    CopyAction = Command(clipBar, QStringLiteral("CopyButton"), QStringLiteral("Copy"),
                         QStringLiteral("Copy selected object to bufffer"), TToolbarIcon::Copy);
    PasteAction = Command(clipBar, QStringLiteral("PasteButton"), QStringLiteral("Paste"),
                          QStringLiteral("Paste selected object from buffer"), TToolbarIcon::Paste);
    row->addWidget(clipBar);

    TButtonBar* wizardBar = Toolbar(TopDock, QStringLiteral("Toolbar9729"), QString());
    wizardBar->SetButtonStyle(Qt::ToolButtonTextUnderIcon);
    HelpAction = Command(wizardBar, QStringLiteral("Helpbutton"), QStringLiteral("Help"),
                         QStringLiteral("Open the helpfile"), TToolbarIcon::Help);
    WizardAction = Command(wizardBar, QStringLiteral("WizardButton"), QStringLiteral("Wizard"),
                           QStringLiteral("Start Wizard"), TToolbarIcon::Wizard);
    row->addWidget(wizardBar);

    FaceToolbar = Toolbar(TopDock, QStringLiteral("Toolbar976"), QString());
    // The face buttons form one exclusive group: checking a face unchecks the one before.
    FaceGroup = new QButtonGroup(FaceToolbar);
    FaceGroup->setExclusive(true);
    struct Face {
        const char* Name;
        const char* Caption;
        const char* Hint;
        int Width;
    };
    // Eight faces, in the order that gives their group ids 0 to 7: the CD 1 group, the CD 2 group,
    // then the jewel case front and tray card. Only CD1 and CD2 get a minimum width; a width of 0
    // means none is set.
    static const Face faces[8] = {
        {"CD1Button", "CD1", "Edit CD Label (Top Left)", 40},
        {"CD1SpineButton", "", "Edit Spine Label (Top)", 0},
        {"CD1CaseButton", "", "Edit Case Label (Top)", 0},
        {"CD2Button", "CD2", "Edit CD Label (Bottom Right)", 40},
        {"CD2SpineButton", "", "Edit Spine Label (Bottom)", 0},
        {"CD2CaseButton", "", "Edit Case Label (Bottom)", 0},
        {"JewelFrontButton", "Jewel Front", "Edit Jewel Case Front Card", 0},
        {"TrayCardButton", "Tray Card", "Edit Jewel Case Tray Card", 0},
    };
    for (int i = 0; i < 8; ++i) {
        QToolButton* b = Button(FaceToolbar, QString::fromLatin1(faces[i].Name), QString::fromLatin1(faces[i].Caption),
                                QString::fromLatin1(faces[i].Hint), true);
        // All face buttons are at least 40 high, so the ones with a picture and the ones with text
        // line up.
        b->setMinimumHeight(40);
        if (faces[i].Width)
            b->setMinimumWidth(faces[i].Width);
        // A long caption takes two lines, so that the row stays within the
        // window in every language.
        b->setProperty("captionWidth", 64);
        // The spine and case-label faces have no caption: a picture of the
        // face shows where they are, whole in every language.
        if (faces[i].Caption[0] == '\0')
            ShowFacePicture(b, i == 1 || i == 4 ? TFacePicture::Spine : TFacePicture::CaseLabel);
        // The group id equals the index into faces and into FaceButtons.
        FaceGroup->addButton(b, i);
        FaceButtons[size_t(i)] = b;
    }
    // CD1 is the face checked when the page is built.
    FaceButtons[0]->setChecked(true);
    row->addWidget(FaceToolbar);
    // The stretch after the last bar keeps all bars packed to the left.
    row->addStretch(1);
}

void TDesignerPage::BuildPageControl()
{
    MainPageControl = new TExtPageControl(Page);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    ConfigurePageControl(MainPageControl);
    // Tabs along the bottom, 24 high; width 0 is passed rather than a fixed width.
    MainPageControl->SetTabPosition(TExtTabPosition::tabPosBottom);
    MainPageControl->SetTabHeight(24);
    MainPageControl->SetTabWidth(0);
    MainPageControl->TabGlyphs().SetGlyph(MainPageTabGlyphs());
    // Seven glyphs, the number of sheets created below: Designer, the spacer and five design tabs.
    MainPageControl->TabGlyphs().SetNumGlyphs(7);
    MainPageControl->TabGlyphs().SetPosition(TExtGlyphPosition::glPosLeft);
    MainPageControl->TabGlyphs().SetSpacing(6);
    MainPageControl->TabGlyphs().SetTransparentColor(MainPageTabGlyphsKey);

    // Sheets are created in this order: Designer, the spacer, then the five design tabs.
    MainCurrentDesignTabSheet = new TTabSheet(MainPageControl);
    MainCurrentDesignTabSheet->setObjectName(QStringLiteral("MainCurrentDesignTabSheet"));
    MainCurrentDesignTabSheet->SetCaption(QStringLiteral("Designer"));
    MainDummyTabSheet = new TTabSheet(MainPageControl);
    MainDummyTabSheet->setObjectName(QStringLiteral("MainDummyTabSheet"));
    // The spacer has only blanks as caption and is disabled; TDesignBrowser::MainPageControlChange
    // sends a selection of it on to Designer.
    MainDummyTabSheet->SetCaption(QStringLiteral("        "));
    MainDummyTabSheet->SetEnabled(false);

    // The order of names and captions matches TDesignBrowser::Tabs, so DesignTabs[i] is the tab a
    // browser with index i works on.
    static const char* const names[5] = {"Audio", "Backup", "Game", "FreeStyle", "Your"};
    static const char* const captions[5] = {"Audio Designs", "Backup Designs", "Game Designs", "Freestyle Designs",
                                            "  Other Designs  "};
    for (int i = 0; i < 5; ++i) {
        // For i = 0: prefix "AudioDesigns", giving "MainAudioDesignsTabSheet",
        // "AudioDesignsScrollBox" and "AudioDesignsPanel".
        const QString prefix = QString::fromLatin1(names[i]) + QStringLiteral("Designs");
        TDesignTabWidgets& tab = DesignTabs[size_t(i)];
        tab.Sheet = new TTabSheet(MainPageControl);
        tab.Sheet->setObjectName(QStringLiteral("Main") + prefix + QStringLiteral("TabSheet"));
        tab.Sheet->SetCaption(QString::fromLatin1(captions[i]));
        tab.Sheet->SetHint(QStringLiteral("Click on a design to load it into the editor"));
        auto* margins = new QVBoxLayout(tab.Sheet);
        // Uneven margins between the sheet's edges and the scroll area.
        margins->setContentsMargins(6, 4, 7, 8);
        auto* scroll = new QScrollArea(tab.Sheet);
        scroll->setObjectName(prefix + QStringLiteral("ScrollBox"));
        // Not widget-resizable: the panel keeps the size TDesignBrowser gives it, its width
        // following the viewport and its height the number of designs.
        scroll->setWidgetResizable(false);
        // No horizontal bar, as the panel is always made exactly as wide as the viewport.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Made without parent; setWidget below reparents it into the scroll area, which then owns
        // it.
        tab.Panel = Panel(nullptr, prefix + QStringLiteral("Panel"));
        scroll->setWidget(tab.Panel);
        // The browser casts ScrollBox back to QScrollArea to reach its viewport and vertical bar.
        tab.ScrollBox = scroll;
        margins->addWidget(scroll);
    }

    auto* designer = new QHBoxLayout(MainCurrentDesignTabSheet);
    designer->setContentsMargins(0, 0, 0, 0);
    // Children cannot collapse, so neither the left panel nor the label view can be dragged to
    // nothing.
    Splitter = new QSplitter(Qt::Horizontal, MainCurrentDesignTabSheet);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setHandleWidth(8);
    Splitter->setChildrenCollapsible(false);
    designer->addWidget(Splitter);
    // BuildLeftPanel must run before MainLeftPanel is added to the splitter, since it creates the
    // panel.
    BuildLeftPanel();
    Splitter->addWidget(MainLeftPanel);
    MainPanel = Panel(Splitter, QStringLiteral("MainPanel"));
    auto* mainLayout = new QVBoxLayout(MainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    LabelViewPanel = Panel(MainPanel, QStringLiteral("LabelViewPanel"));
    mainLayout->addWidget(LabelViewPanel);
    auto* viewLayout = new QVBoxLayout(LabelViewPanel);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    LabelView = new TLabelView(LabelViewPanel);
    LabelView->setObjectName(QStringLiteral("LabelView"));
    // The label view never gets smaller than 220 x 220.
    LabelView->setMinimumSize(220, 220);
    viewLayout->addWidget(LabelView);
    Splitter->addWidget(MainPanel);
    // Stretch 0 for the left panel and 1 for the main panel: a wider window widens only the label
    // view.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    // The starting split gives the left panel 265, its minimum width.
    Splitter->setSizes({265, 527});
}

void TDesignerPage::BuildLeftPanel()
{
    // Made without parent; adding it to the splitter reparents it.
    MainLeftPanel = Panel(nullptr, QStringLiteral("MainLeftPanel"));
    MainLeftPanel->setMinimumWidth(265);
    // The width is set now as well as the minimum, before the splitter places it.
    MainLeftPanel->resize(265, MainLeftPanel->height());
    auto* layout = new QVBoxLayout(MainLeftPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    PropertiesPageControl = new TExtPageControl(MainLeftPanel);
    PropertiesPageControl->setObjectName(QStringLiteral("PropertiesPageControl"));
    ConfigurePageControl(PropertiesPageControl);
    // Tall, fixed-width tabs leave room for a glyph above each caption.
    PropertiesPageControl->SetTabHeight(44);
    PropertiesPageControl->SetTabWidth(78);
    PropertiesPageControl->TabGlyphs().SetGlyph(PropertiesPageTabGlyphs());
    // Three glyphs, one per sheet below: Background, Clipart, Text.
    PropertiesPageControl->TabGlyphs().SetNumGlyphs(3);
    PropertiesPageControl->TabGlyphs().SetPosition(TExtGlyphPosition::glPosTop);
    PropertiesPageControl->TabGlyphs().SetSpacing(2);
    PropertiesPageControl->TabGlyphs().SetTransparentColor(PropertiesPageTabGlyphsKey);
    layout->addWidget(PropertiesPageControl);
    BackgroundTabSheet = new TTabSheet(PropertiesPageControl);
    BackgroundTabSheet->setObjectName(QStringLiteral("BackgroundTabSheet"));
    BackgroundTabSheet->SetCaption(QStringLiteral("Background"));
    ClipartTabSheet = new TTabSheet(PropertiesPageControl);
    ClipartTabSheet->setObjectName(QStringLiteral("ClipartTabSheet"));
    ClipartTabSheet->SetCaption(QStringLiteral("Clipart"));
    TextTabSheet = new TTabSheet(PropertiesPageControl);
    TextTabSheet->setObjectName(QStringLiteral("TextTabSheet"));
    TextTabSheet->SetCaption(QStringLiteral("Text"));
    // The tab builders lay out the sheets just created, so they must come after them.
    BuildBackgroundTab();
    BuildClipartTab();
    BuildTextTab();
}

TBrowserWidgets TDesignerPage::BuildBrowser(QWidget* parent, const QString& prefix)
{
    // Builds the widget tree of a thumbnail browser and returns the pointers by value; the widgets
    // themselves are owned by parent.
    TBrowserWidgets b;
    b.ScrollBoxPanel = Panel(parent, prefix + QStringLiteral("ScrollBoxPanel"));
    auto* outer = new QVBoxLayout(b.ScrollBoxPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    b.ScrollBox = Panel(b.ScrollBoxPanel, prefix + QStringLiteral("ScrollBox"));
    outer->addWidget(b.ScrollBox);
    auto* row = new QHBoxLayout(b.ScrollBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The thumbnail panel fills the background with its palette colour and takes all row width the
    // fixed strips leave.
    b.Panel = Panel(b.ScrollBox, prefix + QStringLiteral("Panel"));
    b.Panel->setAutoFillBackground(true);
    row->addWidget(b.Panel, 1);
    // A 3-pixel spacer, the 20-pixel bar and a 2-pixel spacer: with a parent 300 wide the panel
    // gets 300 - 25 = 275.
    b.ScrollBarLeftPanel = Panel(b.ScrollBox, prefix + QStringLiteral("ScrollBarLeftPanel"));
    b.ScrollBarLeftPanel->setFixedWidth(3);
    row->addWidget(b.ScrollBarLeftPanel);
    b.ScrollBarPanel = Panel(b.ScrollBox, prefix + QStringLiteral("ScrollBarPanel"));
    b.ScrollBarPanel->setFixedWidth(20);
    auto* barLayout = new QVBoxLayout(b.ScrollBarPanel);
    barLayout->setContentsMargins(0, 0, 0, 0);
    b.ScrollBar = new TScrollbar32(b.ScrollBarPanel);
    b.ScrollBar->setObjectName(prefix + QStringLiteral("ScrollBar"));
    // The bar is a separate widget beside the panel, not a scroll area's own bar, and is set to
    // vertical.
    b.ScrollBar->SetKind(TScrollBarKind::sbVertical);
    barLayout->addWidget(b.ScrollBar);
    row->addWidget(b.ScrollBarPanel);
    b.ScrollBarRightPanel = Panel(b.ScrollBox, prefix + QStringLiteral("ScrollBarRightPanel"));
    b.ScrollBarRightPanel->setFixedWidth(2);
    row->addWidget(b.ScrollBarRightPanel);
    return b;
}

void TDesignerPage::BuildBackgroundTab()
{
    auto* layout = new QVBoxLayout(BackgroundTabSheet);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* upper = Toolbar(BackgroundTabSheet, QStringLiteral("BackgroundToolbar"), QString());
    BackgroundDeleteButton = Button(upper, QStringLiteral("BackgroundDeleteButton"), QStringLiteral("Delete"),
                                    QStringLiteral("Delete the current background"));
    BackgroundColorButton = Button(upper, QStringLiteral("BackgroundColorButton"), QStringLiteral("Color"),
                                   QStringLiteral("Choose a background color"));
    BackgroundImportImageButton = Button(upper, QStringLiteral("BackgroundImportImageButton"), QStringLiteral("Import"),
                                         QStringLiteral("Import a new background"));
    BackgroundBrowseToolbarButton =
        Button(upper, QStringLiteral("BackgroundBrowseToolbarButton"), QStringLiteral("Browse"),
               QStringLiteral("Choose a new background directory for the backgrounds-viewer"));
    layout->addWidget(upper);
    // The browser is named with the "Backgrounds" prefix, e.g. "BackgroundsPanel".
    Backgrounds = BuildBrowser(BackgroundTabSheet, QStringLiteral("Backgrounds"));
    // Stretch 1 puts all spare height into the browser, between the two bars.
    layout->addWidget(Backgrounds.ScrollBoxPanel, 1);
    auto* lower = Toolbar(BackgroundTabSheet, QStringLiteral("BackgroundSizeToolbar"), QString());
    // Shrink and Grow are created with repeat set, Fit without.
    BackgroundShrinkButton = Button(lower, QStringLiteral("BackgroundShrinkButton"), QStringLiteral("Shrink"),
                                    QStringLiteral("Decrease size of the current background"), false, true);
    BackgroundGrowButton = Button(lower, QStringLiteral("BackgroundGrowButton"), QStringLiteral("Grow"),
                                  QStringLiteral("Increase size of the current background"), false, true);
    BackgroundFitButton = Button(lower, QStringLiteral("BackgroundFitButton"), QStringLiteral("Fit"),
                                 QStringLiteral("Fit the current background to the label"));
    layout->addWidget(lower);
}

void TDesignerPage::BuildClipartTab()
{
    auto* layout = new QVBoxLayout(ClipartTabSheet);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* upper = Toolbar(ClipartTabSheet, QStringLiteral("ClipartToolbar"), QString());
    ClipartDeleteButton = Button(upper, QStringLiteral("ClipartDeleteButton"), QStringLiteral("Delete"),
                                 QStringLiteral("Delete the currently selected clipart"));
    ClipartColorButton = Button(upper, QStringLiteral("ClipartColorButton"), QStringLiteral("Color"),
                                QStringLiteral("Choose a color for a clipart object"));
    ClipartImportButton = Button(upper, QStringLiteral("ClipartImportButton"), QStringLiteral("Import"),
                                 QStringLiteral("Import a new clipart"));
    ClipartBrowseButton = Button(upper, QStringLiteral("ClipartBrowseButton"), QStringLiteral("Browse"),
                                 QStringLiteral("Choose a new clipart directory for the clipart-viewer"));
    layout->addWidget(upper);
    // Same browser layout as the background tab, under the "Cliparts" prefix.
    Cliparts = BuildBrowser(ClipartTabSheet, QStringLiteral("Cliparts"));
    layout->addWidget(Cliparts.ScrollBoxPanel, 1);
    auto* lower = Toolbar(ClipartTabSheet, QStringLiteral("ClipartSizeToolbar"), QString());
    // The button names here are kept exactly as written, since handlers look buttons up by name.
    CliipartShrinkButton = Button(lower, QStringLiteral("CliipartShrinkButton"), QStringLiteral("Shrink"),
                                  QStringLiteral("Decrease size of the selected clipart"), false, true);
    CliipartGrowButton = Button(lower, QStringLiteral("CliipartGrowButton"), QStringLiteral("Grow"),
                                QStringLiteral("Increase size of the selected clipart"), false, true);
    CliipartNormalButton = Button(lower, QStringLiteral("CliipartNormalButton"), QStringLiteral("Normal"),
                                  QStringLiteral("Set selected clipart to default size and position"));
    layout->addWidget(lower);
    auto* transparentBar = Toolbar(ClipartTabSheet, QStringLiteral("ClipartTransparentToolbar"), QString());
    // Checkable and repeat both set, and the text sits beside the icon.
    ClipartTransparentButton =
        Button(transparentBar, QStringLiteral("ClipartTransparentButton"), QStringLiteral("Transparent"),
               QStringLiteral("Toggle the curently selected clipart"), true, true);
    ClipartTransparentButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Index 0 holds the tick and index 1 the cross; the button starts with the tick.
    OKCancelImageList = {OkCancelIcon(true), OkCancelIcon(false)};
    ClipartTransparentButton->setIcon(OKCancelImageList[0]);
    layout->addWidget(transparentBar);
}

void TDesignerPage::BuildTextTab()
{
    auto* layout = new QVBoxLayout(TextTabSheet);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = Toolbar(TextTabSheet, QStringLiteral("TextToolbar"), QString());
    TextNewTextButton = Button(top, QStringLiteral("TextNewTextButton"), QStringLiteral("New Text"),
                               QStringLiteral("Add new text to design"));
    TextDeleteTextButton = Button(top, QStringLiteral("TextDeleteTextButton"), QStringLiteral("Delete"),
                                  QStringLiteral("Delete selected text object"));
    TextFontButton =
        Button(top, QStringLiteral("TextFontButton"), QStringLiteral("Font"), QStringLiteral("Set font size"));
    TextColorButton =
        Button(top, QStringLiteral("TextColorButton"), QStringLiteral("Color"), QStringLiteral("Set text color"));
    layout->addWidget(top);

    // The memo sits in its own panel, which takes the spare height of the text tab.
    TextMemoPanel = Panel(TextTabSheet, QStringLiteral("TextMemoPanel"));
    auto* memoLayout = new QVBoxLayout(TextMemoPanel);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    TextMemo = new QPlainTextEdit(TextMemoPanel);
    TextMemo->setObjectName(QStringLiteral("TextMemo"));
    // No wrapping: each line of the memo stays one line.
    TextMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextMemo->setToolTip(QStringLiteral("Click on Text in design area to edit"));
    TextMemo->setMinimumHeight(20);
    memoLayout->addWidget(TextMemo);
    layout->addWidget(TextMemoPanel, 1);

    auto* style = Toolbar(TextTabSheet, QStringLiteral("TextStylePanel"), QString());
    TextBoldButton = Button(style, QStringLiteral("TextBoldButton"), QStringLiteral("B"),
                            QStringLiteral("Embolden selected text object"), true);
    QFont bold = TextBoldButton->font();
    bold.setBold(true);
    TextBoldButton->setFont(bold);
    TextItalicButton = Button(style, QStringLiteral("TextItalicButton"), QStringLiteral("I"),
                              QStringLiteral("Italicize selected text object"), true);
    QFont italic = TextItalicButton->font();
    italic.setItalic(true);
    TextItalicButton->setFont(italic);
    TextUnderlineButton = Button(style, QStringLiteral("TextUnderlineButton"), QStringLiteral("U"),
                                 QStringLiteral("Underline selected text object"), true);
    QFont underline = TextUnderlineButton->font();
    underline.setUnderline(true);
    TextUnderlineButton->setFont(underline);
    style->AddSeparator();
    TextLeftJustifyButton = Button(style, QStringLiteral("TextLeftJustifyButton"), QStringLiteral("Left"),
                                   QStringLiteral("Left justify selected text object"), true);
    TextCenterJustifyButton = Button(style, QStringLiteral("TextCenterJustifyButton"), QStringLiteral("Mid"),
                                     QStringLiteral("Center selected text object"), true);
    TextRightJustifyButton = Button(style, QStringLiteral("TextRightJustifyButton"), QStringLiteral("Right"),
                                    QStringLiteral("Right justify selected text object"), true);
    // The group ids are not in button order: left 0, right 1, center 2.
    TextJustifyGroup = new QButtonGroup(style);
    TextJustifyGroup->setExclusive(true);
    TextJustifyGroup->addButton(TextLeftJustifyButton, 0);
    TextJustifyGroup->addButton(TextRightJustifyButton, 1);
    TextJustifyGroup->addButton(TextCenterJustifyButton, 2);
    // Center is the justification checked when the tab is built.
    TextCenterJustifyButton->setChecked(true);
    style->AddSeparator();
    // Released again by its handler: a push button.
    TextRotateButton = Button(style, QStringLiteral("TextRotateButton"), QStringLiteral("Rot"),
                              QStringLiteral("Rotate text object 90 degrees"));
    TextCircleTextButton = Button(style, QStringLiteral("TextCircleTextButton"), QStringLiteral("Circ"),
                                  QStringLiteral("Convert selected text object to circular text"), true);
    // The three justify buttons, rotate and circle show glyphs instead of their captions.
    SetGlyph(TextLeftJustifyButton, TTextGlyph::JustifyLeft);
    SetGlyph(TextCenterJustifyButton, TTextGlyph::JustifyCenter);
    SetGlyph(TextRightJustifyButton, TTextGlyph::JustifyRight);
    SetGlyph(TextRotateButton, TTextGlyph::Rotate);
    SetGlyph(TextCircleTextButton, TTextGlyph::Circle);
    layout->addWidget(style);
    // The rows of small buttons fit the panel's width with tight padding.
    const QString tight = QStringLiteral("QToolBar { spacing: 0px; } QToolButton { padding: 1px 2px; margin: 0px; }");
    // The same tight sheet is set on the circular-text bar below.
    style->setStyleSheet(tight);

    TextCircleTextToolbar = Toolbar(TextTabSheet, QStringLiteral("TextCircleTextToolbar"), QString());
    TextCircleTextOutwardButton = Button(TextCircleTextToolbar, QStringLiteral("TextCircleTextOutwardButton"),
                                         QStringLiteral("In/Out"), QStringLiteral("Inward / Outward"), true);
    TextIncreaseStartAngle10 = Button(TextCircleTextToolbar, QStringLiteral("TextIncreaseStartAngle10"),
                                      QStringLiteral("+10"), QStringLiteral("Increase starting angle by 10"));
    TextIncreaseStartAngle = Button(TextCircleTextToolbar, QStringLiteral("TextIncreaseStartAngle"),
                                    QStringLiteral("+1"), QStringLiteral("Increase starting angle"));
    // The spin edit shows one decimal and steps by 1.0; it sits between +1 and -1.
    CircleTextStartAngleSpinEdit = new TPlusSpinEdit(TextCircleTextToolbar);
    CircleTextStartAngleSpinEdit->setObjectName(QStringLiteral("CircleTextStartAngleSpinEdit"));
    CircleTextStartAngleSpinEdit->setfDecimals(1);
    CircleTextStartAngleSpinEdit->setfIncrement(1.0);
    CircleTextStartAngleSpinEdit->setFixedSize(50, 24);
    TextCircleTextToolbar->AddWidget(CircleTextStartAngleSpinEdit);
    // Hidden inside a bar that is itself hidden, so showing the bar leaves the spin edit out of
    // sight.
    CircleTextStartAngleSpinEdit->setVisible(false);
    TextDecreaseStartAngle = Button(TextCircleTextToolbar, QStringLiteral("TextDecreaseStartAngle"),
                                    QStringLiteral("-1"), QStringLiteral("Decrease starting angle"));
    TextDecreaseStartAngle10 = Button(TextCircleTextToolbar, QStringLiteral("TextDecreaseStartAngle10"),
                                      QStringLiteral("-10"), QStringLiteral("Decrease starting angle by 10"));
    TextShrinkRadiusButton = Button(TextCircleTextToolbar, QStringLiteral("TextShrinkRadiusButton"),
                                    QStringLiteral("R-"), QStringLiteral("Decrease radius"));
    TextGrowRadiusButton = Button(TextCircleTextToolbar, QStringLiteral("TextGrowRadiusButton"), QStringLiteral("R+"),
                                  QStringLiteral("Increase radius"));
    SetGlyph(TextCircleTextOutwardButton, TTextGlyph::InOut);
    TextCircleTextToolbar->setStyleSheet(tight);
    // The circular-text bar starts hidden, so only the style and size rows show at first.
    TextCircleTextToolbar->setVisible(false);
    layout->addWidget(TextCircleTextToolbar);

    auto* size = Toolbar(TextTabSheet, QStringLiteral("TextSizeToolbar"), QString());
    // Shrink and Grow are created with repeat set, Center without, as on the other two tabs.
    TextShrinkButton = Button(size, QStringLiteral("TextShrinkButton"), QStringLiteral("Shrink"),
                              QStringLiteral("Decrease size of selected textobject"), false, true);
    TextGrowButton = Button(size, QStringLiteral("TextGrowButton"), QStringLiteral("Grow"),
                            QStringLiteral("Increase size of selected textobject"), false, true);
    TextCenterButton = Button(size, QStringLiteral("TextCenterButton"), QStringLiteral("Center"),
                              QStringLiteral("Center selected text object on label"));
    layout->addWidget(size);
}
