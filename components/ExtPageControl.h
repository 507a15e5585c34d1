#pragma once
// A page control that paints its tabs itself: active and inactive tabs have
// their own colour and font, each tab can show a glyph from a strip beside
// or above its caption, and a disabled sheet shows an embossed caption and
// can be selected neither by a click nor from code. Setting ActivePage from
// code fires OnChanging and OnChange just as a click on a tab does.
//
// Tabs stand at the top or at the bottom. Layout, hit-testing and scrolling
// of the tab row come from QTabBar; all of its painting is our own.
#include "platform/drawing/Colors.h"
#include "platform/application/Events.h"
#include "platform/Exception.h"

#include <QFont>
#include <QImage>
#include <QTabBar>
#include <QWidget>
#include <vector>

class TExtPageControl;

enum class TExtTabPosition { tabPosTop, tabPosBottom };
enum class TExtGlyphPosition { glPosLeft, glPosTop };
enum class TTabTextAlignment { taLeftJustify, taRightJustify, taCenter };

// A tab index that belongs to no page.
class EExtPageInvalidCall : public Exception {
public:
    using Exception::Exception;
};

// One page of the control with its tab.
class TTabSheet : public QWidget {
public:
    // Appends the sheet to the page control.
    explicit TTabSheet(TExtPageControl* pageControl);
    ~TTabSheet() override;

    TExtPageControl* PageControl() const { return FPageControl; }
    int PageIndex() const;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // A disabled sheet keeps its tab but cannot be selected.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool enabled);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); }

    // Each time the sheet becomes visible or hidden (not for minimising or
    // restoring the window).
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class TExtPageControl;
    TExtPageControl* FPageControl;
    QString FCaption;
};

// The strip of equal glyph images; glyph i belongs to page i.
class TExtGlyphs {
public:
    const QImage& Glyph() const { return FGlyph; }
    void SetGlyph(const QImage& strip);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int n);
    TExtGlyphPosition Position() const { return FPosition; }
    void SetPosition(TExtGlyphPosition position);
    // Pixels between glyph and caption.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);
    // Pixels of this colour are transparent.
    TColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(TColor color);

    // The cut images (empty without a strip or NumGlyphs 0).
    int Count() const { return int(FImages.size()); }
    const QImage& Image(int index) const { return FImages[size_t(index)]; }
    int GlyphWidth() const { return FImages.empty() ? 0 : FImages[0].width(); }
    int GlyphHeight() const { return FImages.empty() ? 0 : FImages[0].height(); }

private:
    friend class TExtPageControl;
    void ChangedGlyph();
    void Changed();

    QImage FGlyph;
    int FNumGlyphs = 0;
    TExtGlyphPosition FPosition = TExtGlyphPosition::glPosLeft;
    int FSpacing = 5;
    TColor FTransparentColor = clFuchsia;
    std::vector<QImage> FImages;
    std::function<void()> FOnChanged;
};

// The tab row: QTabBar's layout, hit test, scrolling and arrow keys, with
// the page control's painting, veto and disabled-sheet rules.
class TExtTabBar : public QTabBar {
public:
    explicit TExtTabBar(TExtPageControl* pageControl);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TExtPageControl* FPageControl;
};

class TExtPageControl : public QWidget {
public:
    explicit TExtPageControl(QWidget* parent = nullptr);
    ~TExtPageControl() override;

    int PageCount() const { return int(FSheets.size()); }
    TTabSheet* Pages(int index) const { return FSheets.at(size_t(index)); }

    TTabSheet* ActivePage() const { return FActivePage; }
    // Nothing for the current page or a disabled one; otherwise OnChanging
    // may refuse, then the page switches and OnChange fires.
    void SetActivePage(TTabSheet* page);

    TColor TabActiveColor() const { return FTabActiveColor; }
    void SetTabActiveColor(TColor color);
    TColor TabInactiveColor() const { return FTabInactiveColor; }
    void SetTabInactiveColor(TColor color);
    const QFont& TabActiveFont() const { return FTabActiveFont; }
    void SetTabActiveFont(const QFont& font);
    TColor TabActiveFontColor() const { return FTabActiveFontColor; }
    void SetTabActiveFontColor(TColor color);
    const QFont& TabInactiveFont() const { return FTabInactiveFont; }
    void SetTabInactiveFont(const QFont& font);
    TColor TabInactiveFontColor() const { return FTabInactiveFontColor; }
    void SetTabInactiveFontColor(TColor color);
    TExtGlyphs& TabGlyphs() { return FTabGlyphs; }
    // 0 means automatic.
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int height);
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int width);
    TExtTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TExtTabPosition position);
    // The colour of the sheet area.
    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    // While loading, ActivePage switches without events.
    bool IsLoading() const { return FLoading; }
    void SetLoading(bool loading) { FLoading = loading; }

    // The page index of the visible tab TabIndex; throws
    // EExtPageInvalidCall when no page has that tab.
    int GetPageIndexByTabIndex(int tabIndex) const;
    // The tab under a point of the control, or -1.
    int GetTabNumber(const QPoint& point) const;
    // The tab's item rectangle in the control's coordinates; empty when
    // there is no such tab.
    QRect GetTabRect(int index) const;
    // The sheet area: the control without the tab row.
    QRect GetSheetRect() const;
    // The area every page fills.
    QRect DisplayRect() const;
    // The font the tabs are sized with: the one of the two tab fonts with
    // the wider 'W' (the active one when equal).
    QFont TabSizingFont() const;

    void BeginUpdate();
    void EndUpdate();
    // Gives every page the display area.
    void ReAlignTabSheets(bool force);
    // Room for the tab row and, inside the frame, the largest minimum size
    // among the pages, so that a layout never cuts a page's controls.
    QSize minimumSizeHint() const override;

    // Where a caption goes in a tab: `rect` is shrunk by 2 pixels, the
    // caption (of size `text`) is centred vertically and, for centred
    // alignment, the block of offset and caption is centred horizontally.
    // Returns the caption's rectangle and, in blockTopLeft, the block's
    // top-left corner (where a glyph goes).
    static QRect TabTextPlacement(const QRect& rect, const QPoint& offset, const QSize& text,
                                  TTabTextAlignment alignment, QPoint* blockTopLeft);
    // The contrast a disabled caption's colour keeps against its tab: the
    // caption as drawn reads at better than 3 : 1, its antialiased strokes
    // coming out a little lighter than their colour.
    static constexpr double DisabledCaptionContrast = 3.4;
    // The colour of a disabled caption on a tab of colour fill: the
    // system's grey text, darkened as far as it takes to read at
    // DisabledCaptionContrast : 1 there.
    static QColor DisabledCaptionColor(TColor fill);

    TChangingEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    // Painting steps of one tab; a descendant may replace them.
    virtual void DrawTab(QPainter& painter, int index, bool activeTab, const QRect& rectFg, const QRect& rectBg,
                         bool disabled);
    virtual void DefaultDrawTab(QPainter& painter, int index, const QRect& rect, bool disabled);
    virtual QPoint TabTextOut(QPainter& painter, const QRect& rect, const QPoint& offset, const QString& text,
                              TTabTextAlignment alignment, bool disabled);
    virtual void FillTabBG(QPainter& painter, bool active, const QRect& rect);
    virtual void TabFontChanged();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A page's minimum size changed: the control's own follows.
    bool event(QEvent* event) override;

private:
    friend class TTabSheet;
    friend class TExtTabBar;

    void AddSheet(TTabSheet* sheet);
    void RemoveSheet(TTabSheet* sheet);
    void SheetChanged(TTabSheet* sheet);
    void CurrentTabChanged(int index);
    bool CanChange();
    void SwitchTo(TTabSheet* page, bool fireChange);
    void LayoutTabs();
    void RefreshTabs();
    int StripHeight() const;
    int TabRowHeight() const;
    int IndexOf(const TTabSheet* sheet) const;
    // Paints the whole tab row into the bar.
    void PaintTabRow(QPainter& painter);
    void DrawTabEdges(QPainter& painter, const QRect& bg) const;

    TExtTabBar* FBar = nullptr;
    std::vector<TTabSheet*> FSheets;
    TTabSheet* FActivePage = nullptr;
    TColor FTabActiveColor = clBtnFace;
    TColor FTabInactiveColor = RGB(160, 160, 164);
    QFont FTabActiveFont;
    QFont FTabInactiveFont;
    TColor FTabActiveFontColor = clWindowText;
    TColor FTabInactiveFontColor = clWindowText;
    TExtGlyphs FTabGlyphs;
    int FTabHeight = 0;
    int FTabWidth = 0;
    TExtTabPosition FTabPosition = TExtTabPosition::tabPosTop;
    TColor FColor = clBtnFace;
    bool FLoading = false;
    int FUpdateCount = 0;
    int FInternalChange = 0;
};
