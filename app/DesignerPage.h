#pragma once
// The widgets of the designer page ("MainPage"): the toolbar row with the
// file, print, clipboard, help/wizard and face commands, the page control
// with the "Designer" sheet and the five design tabs, the left panel with
// the Background / Clipart / Text tool tabs and the picture browsers, the
// splitter and the label view. Every widget carries the name the program's
// handlers, the per-form translator and the tests know it by; the
// behaviour lives in the feature classes that connect to them.
#include <QIcon>
#include <QString>
#include <array>

class QAction;
class QButtonGroup;
class QFrame;
class QPlainTextEdit;
class TButtonBar;
class QSplitter;
class QToolButton;
class QWidget;
class TExtPageControl;
class TLabelView;
class TPlusSpinEdit;
class TScrollbar32;
class TTabSheet;

// One picture browser's panels (backgrounds or cliparts).
struct TBrowserWidgets {
    QWidget* ScrollBoxPanel = nullptr;  // where the browser sits in its tab
    QWidget* ScrollBox = nullptr;       // outer panel
    QWidget* ScrollBarLeftPanel = nullptr;
    QWidget* ScrollBarPanel = nullptr;
    TScrollbar32* ScrollBar = nullptr;
    QWidget* ScrollBarRightPanel = nullptr;
    QWidget* Panel = nullptr;  // holds the tiles
};

// One design tab of the page control.
struct TDesignTabWidgets {
    TTabSheet* Sheet = nullptr;
    QWidget* ScrollBox = nullptr;  // a QScrollArea
    QWidget* Panel = nullptr;      // holds the tiles
};

class TDesignerPage {
public:
    // Builds the page's widgets inside page.
    explicit TDesignerPage(QWidget* page);

    QWidget* Page;

    // Commands of the toolbars.
    QAction* NewAction;
    QAction* OpenAction;
    QAction* SaveAction;
    QAction* PrintAction;
    QAction* CutAction;
    QAction* CopyAction;
    QAction* PasteAction;
    QAction* HelpAction;
    QAction* WizardAction;
    QWidget* TopDock;
    TButtonBar* StandardToolbar;
    TButtonBar* FaceToolbar;
    // The eight face buttons in face order, one exclusive group.
    std::array<QToolButton*, 8> FaceButtons{};
    QButtonGroup* FaceGroup;

    TExtPageControl* MainPageControl;
    TTabSheet* MainCurrentDesignTabSheet;
    TTabSheet* MainDummyTabSheet;
    // Audio, Backup, Game, Freestyle, Other.
    std::array<TDesignTabWidgets, 5> DesignTabs{};

    QSplitter* Splitter;
    QWidget* MainLeftPanel;
    QWidget* MainPanel;
    QWidget* LabelViewPanel;
    TLabelView* LabelView;

    TExtPageControl* PropertiesPageControl;
    TTabSheet* BackgroundTabSheet;
    TTabSheet* ClipartTabSheet;
    TTabSheet* TextTabSheet;

    // Background tab.
    QToolButton* BackgroundDeleteButton;
    QToolButton* BackgroundColorButton;
    QToolButton* BackgroundImportImageButton;
    QToolButton* BackgroundBrowseToolbarButton;
    QToolButton* BackgroundShrinkButton;
    QToolButton* BackgroundGrowButton;
    QToolButton* BackgroundFitButton;
    TBrowserWidgets Backgrounds;

    // Clipart tab.
    QToolButton* ClipartDeleteButton;
    QToolButton* ClipartColorButton;
    QToolButton* ClipartImportButton;
    QToolButton* ClipartBrowseButton;
    QToolButton* CliipartShrinkButton;
    QToolButton* CliipartGrowButton;
    QToolButton* CliipartNormalButton;
    QToolButton* ClipartTransparentButton;
    // The Transparent button's two images: 0 a tick, 1 a cross.
    std::array<QIcon, 2> OKCancelImageList;
    TBrowserWidgets Cliparts;

    // Text tab.
    QToolButton* TextNewTextButton;
    QToolButton* TextDeleteTextButton;
    QToolButton* TextFontButton;
    QToolButton* TextColorButton;
    QWidget* TextMemoPanel;
    QPlainTextEdit* TextMemo;
    QToolButton* TextBoldButton;
    QToolButton* TextItalicButton;
    QToolButton* TextUnderlineButton;
    QToolButton* TextLeftJustifyButton;
    QToolButton* TextCenterJustifyButton;
    QToolButton* TextRightJustifyButton;
    QButtonGroup* TextJustifyGroup;
    QToolButton* TextRotateButton;
    QToolButton* TextCircleTextButton;
    TButtonBar* TextCircleTextToolbar;
    QToolButton* TextCircleTextOutwardButton;
    QToolButton* TextIncreaseStartAngle10;
    QToolButton* TextIncreaseStartAngle;
    TPlusSpinEdit* CircleTextStartAngleSpinEdit;
    QToolButton* TextDecreaseStartAngle;
    QToolButton* TextDecreaseStartAngle10;
    QToolButton* TextShrinkRadiusButton;
    QToolButton* TextGrowRadiusButton;
    QToolButton* TextShrinkButton;
    QToolButton* TextGrowButton;
    QToolButton* TextCenterButton;

private:
    void BuildToolbars();
    void BuildPageControl();
    void BuildLeftPanel();
    void BuildBackgroundTab();
    void BuildClipartTab();
    void BuildTextTab();
    TBrowserWidgets BuildBrowser(QWidget* parent, const QString& prefix);
};
