/*
 * Keeps a list of sheets and a QTabBar in step, one tab per sheet at the same index, and paints
 * the tab row and the sheet frame itself. A click, arrow key or SetActivePage asks OnChanging,
 * then goes through SwitchTo, which shows the new sheet, hides the old one and fires OnChange. Bar
 * calls that the control makes itself are wrapped in FInternalChange, so the currentChanged they
 * raise is ignored. Tab and strip sizes come from the sizing font, TabHeight, TabWidth and the
 * glyph strip. GetTabRect is the one source of tab rectangles for both the bar's painting and the
 * frame's open edge.
 */
#include "components/ExtPageControl.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

namespace {

// Relative luminance of an sRGB colour, as contrast ratios are measured.
double Luminance(const QColor& c)
{
    // Linearises one 0..255 channel: 255 gives s = 1 and ((1 + 0.055) / 1.055)^2.4 = 1, so white
    // has luminance 1 and black 0.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

}  // namespace

// ---------------------------------------------------------------- sheets

TTabSheet::TTabSheet(TExtPageControl* pageControl) : QWidget(pageControl), FPageControl(pageControl)
{
    // The sheet paints no background of its own, so the control's Color fill shows through it.
    setAutoFillBackground(false);
    // AddSheet hides the sheet unless it is the first one, which becomes the active page.
    if (FPageControl)
        FPageControl->AddSheet(this);
}

TTabSheet::~TTabSheet()
{
    // The page control's destructor clears FPageControl first, so sheets dying with the control
    // skip this call.
    if (FPageControl)
        FPageControl->RemoveSheet(this);
}

int TTabSheet::PageIndex() const
{
    // A sheet with no control, or one already taken out of the list, reports -1.
    return FPageControl ? FPageControl->IndexOf(this) : -1;
}

void TTabSheet::SetCaption(const QString& caption)
{
    // An unchanged caption neither resets the tab text nor causes a repaint.
    if (caption == FCaption)
        return;
    FCaption = caption;
    if (FPageControl)
        FPageControl->SheetChanged(this);
}

void TTabSheet::SetEnabled(bool enabled)
{
    // setEnabled sets Qt::WA_ForceDisabled, which is the attribute Enabled() reads.
    if (enabled == Enabled())
        return;
    setEnabled(enabled);
    if (FPageControl)
        FPageControl->SheetChanged(this);
}

void TTabSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show and hide events come from the window system, such as minimising or
    // restoring, and fire no event.
    if (!event->spontaneous() && OnShow)
        OnShow(this);
}

void TTabSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && OnHide)
        OnHide(this);
}

// ---------------------------------------------------------------- glyphs

void TExtGlyphs::SetGlyph(const QImage& strip)
{
    // Any new strip is cut again, even one equal to the old strip.
    FGlyph = strip;
    ChangedGlyph();
}

void TExtGlyphs::SetNumGlyphs(int n)
{
    // A negative count is stored as 0, which leaves no images.
    n = std::max(n, 0);
    if (n == FNumGlyphs)
        return;
    FNumGlyphs = n;
    ChangedGlyph();
}

void TExtGlyphs::SetPosition(TExtGlyphPosition position)
{
    if (position == FPosition)
        return;
    FPosition = position;
    // Position only moves the glyph within the tab, so the cut images are kept and only the
    // listener is told.
    Changed();
}

void TExtGlyphs::SetSpacing(int spacing)
{
    if (spacing == FSpacing)
        return;
    FSpacing = spacing;
    Changed();
}

void TExtGlyphs::SetTransparentColor(TColor color)
{
    if (color == FTransparentColor)
        return;
    FTransparentColor = color;
    // The transparent colour is applied while cutting, so the images must be cut again.
    ChangedGlyph();
}

void TExtGlyphs::ChangedGlyph()
{
    // Without a strip, with NumGlyphs 0 or with fewer columns than glyphs, Count stays 0 and tabs
    // show captions only.
    FImages.clear();
    if (FNumGlyphs > 0 && !FGlyph.isNull() && FGlyph.width() >= FNumGlyphs) {
        // Each glyph has the integer share of the width: a 165-pixel strip with 10 glyphs gives 16
        // pixels each, and the last 5 columns are never used.
        const int w = FGlyph.width() / FNumGlyphs;
        const QRgb key = ColorToQColor(FTransparentColor).rgb();
        for (int i = 0; i < FNumGlyphs; ++i) {
            QImage image = FGlyph.copy(i * w, 0, w, FGlyph.height()).convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                // Only RGB is compared; a matching pixel, whatever its alpha, becomes fully
                // transparent (0).
                for (int x = 0; x < image.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                        line[x] = 0;
            }
            FImages.push_back(image);
        }
    }
    // Listeners hear of the change even when the strip could not be cut.
    Changed();
}

void TExtGlyphs::Changed()
{
    // The page control sets this to RefreshTabs, so a glyph change resizes and repaints the tabs.
    if (FOnChanged)
        FOnChanged();
}

// ---------------------------------------------------------------- tab bar

TExtTabBar::TExtTabBar(TExtPageControl* pageControl) : QTabBar(pageControl), FPageControl(pageControl)
{
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    // With no eliding, a long caption widens its tab rather than being cut; the scroll buttons
    // reach tabs beyond the edge.
    setElideMode(Qt::ElideNone);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TExtTabBar::tabSizeHint(int index) const
{
    const TExtPageControl* pc = FPageControl;
    // A positive TabWidth gives every tab that width; otherwise the caption width decides.
    int w = pc->FTabWidth;
    if (w <= 0) {
        const QFontMetrics fm(font());
        // 12 pixels of padding around the caption: a caption 50 pixels wide gives 62, or 84 with a
        // 16-pixel glyph (16 + 6 more), before the first tab's extra 2.
        w = fm.horizontalAdvance(tabText(index)) + 12;
        if (pc->FTabGlyphs.Count() > 0)
            w += pc->FTabGlyphs.GlyphWidth() + 6;
    }
    // The first tab starts 2 pixels into the row, as the selected tab
    // grows 2 pixels to each side.
    if (index == 0)
        w += 2;
    // Every tab is as tall as the strip, the row height plus the 2 pixels the selected tab grows.
    return QSize(w, pc->StripHeight());
}

QSize TExtTabBar::minimumTabSizeHint(int index) const
{
    // Tabs never shrink below their size hint, so QTabBar scrolls rather than squeezing them.
    return tabSizeHint(index);
}

void TExtTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FPageControl->PaintTabRow(painter);
}

void TExtTabBar::mousePressEvent(QMouseEvent* event)
{
    // The veto is asked here, before QTabBar changes its current index, so CurrentTabChanged need
    // not ask again.
    const int index = tabAt(event->position().toPoint());
    if (index >= 0 && index < FPageControl->PageCount()) {
        TTabSheet* sheet = FPageControl->Pages(index);
        // A click on a disabled sheet's tab is ignored completely.
        if (!sheet->Enabled()) {
            event->accept();
            return;
        }
        // A right-button press or a press on the active page's tab falls through to QTabBar.
        if (event->button() == Qt::LeftButton && sheet != FPageControl->ActivePage()) {
            if (!FPageControl->CanChange()) {
                event->accept();
                return;
            }
            // Pressing the current tab raises no currentChanged from QTabBar, so the switch is
            // made here.
            if (index == currentIndex()) {
                // The tab is current in the row while no page is active.
                FPageControl->SwitchTo(sheet, true);
                event->accept();
                return;
            }
        }
    }
    QTabBar::mousePressEvent(event);
}

void TExtTabBar::keyPressEvent(QKeyEvent* event)
{
    // Left and Right move to the neighbouring tab, disabled or not.
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        // Other keys are ignored so that they go on to the parent widget.
        event->ignore();
        return;
    }
    const int target = currentIndex() + (event->key() == Qt::Key_Left ? -1 : 1);
    // Arrow keys are taken even at the first or last tab, so they never reach the parent.
    event->accept();
    if (target < 0 || target >= count())
        return;
    if (!FPageControl->CanChange())
        return;
    // setCurrentIndex raises currentChanged, and CurrentTabChanged switches the page and fires
    // OnChange.
    setCurrentIndex(target);
}

void TExtTabBar::wheelEvent(QWheelEvent* event)
{
    // The wheel never switches tabs here, since that would bypass OnChanging; the event goes on to
    // the parent.
    event->ignore();
}

// ---------------------------------------------------------------- page control

TExtPageControl::TExtPageControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    FTabActiveFont = font();
    FTabInactiveFont = font();
    // Any change to the glyphs, such as a new strip or spacing, resizes and repaints the tab row.
    FTabGlyphs.FOnChanged = [this] { RefreshTabs(); };
    FBar = new TExtTabBar(this);
    // QTabBar lays tabs out with its own font, so it gets the wider of the two tab fonts.
    FBar->setFont(TabSizingFont());
    // With FBar as the context, the connection ends when the bar is destroyed.
    QObject::connect(FBar, &QTabBar::currentChanged, FBar, [this](int index) { CurrentTabChanged(index); });
    LayoutTabs();
}

TExtPageControl::~TExtPageControl()
{
    // The sheets die with the widget after this body; they must neither call
    // back nor fire their events into owners that are going away.
    for (TTabSheet* sheet : FSheets) {
        sheet->FPageControl = nullptr;
        sheet->OnShow = nullptr;
        sheet->OnHide = nullptr;
    }
    FSheets.clear();
    FActivePage = nullptr;
}

int TExtPageControl::IndexOf(const TTabSheet* sheet) const
{
    auto it = std::find(FSheets.begin(), FSheets.end(), sheet);
    return it == FSheets.end() ? -1 : int(it - FSheets.begin());
}

void TExtPageControl::AddSheet(TTabSheet* sheet)
{
    // The sheet goes into the list before its tab exists, so a tab index always has a sheet at
    // that index.
    FSheets.push_back(sheet);
    updateGeometry();
    sheet->hide();
    // Adding the first tab makes QTabBar raise currentChanged; the guard keeps CurrentTabChanged
    // from switching pages and firing OnChange for it.
    ++FInternalChange;
    FBar->addTab(sheet->Caption());
    --FInternalChange;
    // The first page becomes the active one.
    if (!FActivePage) {
        FActivePage = sheet;
        ++FInternalChange;
        FBar->setCurrentIndex(IndexOf(sheet));
        --FInternalChange;
        sheet->show();
    }
    // Forced, because the control may not be visible yet.
    ReAlignTabSheets(true);
}

void TExtPageControl::RemoveSheet(TTabSheet* sheet)
{
    const int index = IndexOf(sheet);
    if (index < 0)
        return;
    // The sheet is taken out before removeTab, so the two lists again share indexes when the bar
    // changes its current tab.
    FSheets.erase(FSheets.begin() + index);
    updateGeometry();
    ++FInternalChange;
    FBar->removeTab(index);
    --FInternalChange;
    if (FActivePage == sheet) {
        const int current = FBar->currentIndex();
        // The tab QTabBar chose after the removal becomes the active page, shown without
        // OnChanging or OnChange; with no tabs left there is no active page.
        FActivePage = current >= 0 && current < PageCount() ? FSheets[size_t(current)] : nullptr;
        if (FActivePage)
            FActivePage->show();
    }
    update();
}

void TExtPageControl::SheetChanged(TTabSheet* sheet)
{
    const int index = IndexOf(sheet);
    if (index >= 0)
        FBar->setTabText(index, sheet->Caption());
    FBar->update();
}

bool TExtPageControl::CanChange()
{
    // With no OnChanging handler every change is allowed.
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TExtPageControl::CurrentTabChanged(int index)
{
    // Changes the control makes itself, and an index of -1 when the bar empties, are ignored.
    if (FInternalChange > 0 || index < 0 || index >= PageCount())
        return;
    // A click or an arrow key; the veto was asked before.
    SwitchTo(FSheets[size_t(index)], true);
}

void TExtPageControl::SwitchTo(TTabSheet* page, bool fireChange)
{
    TTabSheet* old = FActivePage;
    FActivePage = page;
    const int index = IndexOf(page);
    // Setting the bar's index under the guard keeps CurrentTabChanged from running SwitchTo a
    // second time.
    if (FBar->currentIndex() != index) {
        ++FInternalChange;
        FBar->setCurrentIndex(index);
        --FInternalChange;
    }
    // The new sheet shows before the old one hides.
    page->setGeometry(DisplayRect());
    page->show();
    if (old && old != page)
        old->hide();
    // Not forced, since the new page already has its geometry; a hidden control has its sheets
    // placed on the next forced call.
    ReAlignTabSheets(false);
    FBar->update();
    update();
    if (fireChange && OnChange)
        OnChange(this);
}

void TExtPageControl::SetActivePage(TTabSheet* page)
{
    // A null page hides the active one without asking OnChanging and without OnChange; the bar
    // keeps its current tab, which a later click on that tab handles.
    if (!page) {
        if (FActivePage) {
            TTabSheet* old = FActivePage;
            FActivePage = nullptr;
            old->hide();
            FBar->update();
            update();
        }
        return;
    }
    // A page of another control, or one already removed, is ignored.
    if (page == FActivePage || IndexOf(page) < 0)
        return;
    if (!page->Enabled())
        return;
    // While loading, the veto is skipped and no events fire.
    if (FLoading) {
        SwitchTo(page, false);
        return;
    }
    if (!CanChange())
        return;
    SwitchTo(page, true);
}

void TExtPageControl::SetTabActiveColor(TColor color)
{
    if (color == FTabActiveColor)
        return;
    FTabActiveColor = color;
    FBar->update();
    // The control repaints too: the frame's opening under the selected tab is filled with this
    // colour.
    update();
}

void TExtPageControl::SetTabInactiveColor(TColor color)
{
    if (color == FTabInactiveColor)
        return;
    FTabInactiveColor = color;
    // Only the bar repaints, since the sheet frame does not use the inactive colour.
    FBar->update();
}

void TExtPageControl::SetTabActiveFont(const QFont& font)
{
    FTabActiveFont = font;
    TabFontChanged();
}

void TExtPageControl::SetTabInactiveFont(const QFont& font)
{
    FTabInactiveFont = font;
    TabFontChanged();
}

void TExtPageControl::SetTabActiveFontColor(TColor color)
{
    FTabActiveFontColor = color;
    FBar->update();
}

void TExtPageControl::SetTabInactiveFontColor(TColor color)
{
    FTabInactiveFontColor = color;
    FBar->update();
}

QFont TExtPageControl::TabSizingFont() const
{
    const int active = QFontMetrics(FTabActiveFont).horizontalAdvance(QLatin1Char('W'));
    const int inactive = QFontMetrics(FTabInactiveFont).horizontalAdvance(QLatin1Char('W'));
    // The wider 'W' stands for the wider font, so tabs sized with it hold either caption; on a tie
    // the active font wins.
    return inactive > active ? FTabInactiveFont : FTabActiveFont;
}

void TExtPageControl::TabFontChanged()
{
    // The bar's font decides QTabBar's tab layout, so it follows the sizing font before the tabs
    // are refreshed.
    FBar->setFont(TabSizingFont());
    RefreshTabs();
}

void TExtPageControl::SetTabHeight(int height)
{
    if (height == FTabHeight)
        return;
    FTabHeight = height;
    // Reaches tabSizeHint and TabRowHeight through RefreshTabs.
    RefreshTabs();
}

void TExtPageControl::SetTabWidth(int width)
{
    if (width == FTabWidth)
        return;
    FTabWidth = width;
    RefreshTabs();
}

void TExtPageControl::SetTabPosition(TExtTabPosition position)
{
    if (position == FTabPosition)
        return;
    BeginUpdate();
    FTabPosition = position;
    // Only top and bottom exist; QTabBar's shape follows so its layout and scroll buttons match.
    FBar->setShape(position == TExtTabPosition::tabPosTop ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
    LayoutTabs();
    EndUpdate();
}

void TExtPageControl::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    update();
}

void TExtPageControl::RefreshTabs()
{
    // Setting a tab's text makes QTabBar lay the row out again.
    for (int i = 0; i < PageCount(); ++i)
        FBar->setTabText(i, FSheets[size_t(i)]->Caption());
    LayoutTabs();
    updateGeometry();
    FBar->update();
    update();
}

int TExtPageControl::TabRowHeight() const
{
    if (FTabHeight > 0)
        return FTabHeight;
    // The font height plus 8, or the glyph height plus 6 if that is more: a font 16 high gives 24,
    // and a glyph 20 high raises it to 26.
    int h = QFontMetrics(TabSizingFont()).height() + 8;
    if (FTabGlyphs.Count() > 0)
        h = std::max(h, FTabGlyphs.GlyphHeight() + 6);
    return h;
}

int TExtPageControl::StripHeight() const
{
    // 2 more pixels for the selected tab, which grows by 2 towards the sheet.
    return TabRowHeight() + 2;
}

void TExtPageControl::LayoutTabs()
{
    const int s = StripHeight();
    if (FTabPosition == TExtTabPosition::tabPosTop)
        FBar->setGeometry(0, 0, width(), s);
    else
        FBar->setGeometry(0, std::max(0, height() - s), width(), s);
    // Forced, so sheets stay in place even while the control is hidden.
    ReAlignTabSheets(true);
}

void TExtPageControl::resizeEvent(QResizeEvent*)
{
    LayoutTabs();
}

bool TExtPageControl::event(QEvent* event)
{
    // The pages are placed by the control, not by a layout: a page whose
    // minimum size changed asks its parent for a new layout this way.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

QSize TExtPageControl::minimumSizeHint() const
{
    QSize page(0, 0);
    for (const TTabSheet* sheet : FSheets)
        page = page.expandedTo(sheet->minimumSizeHint().expandedTo(sheet->minimumSize()));
    // DisplayRect: 4 pixels on either side, 6 in all above and below.
    return QSize(page.width() + 8, StripHeight() + page.height() + 6);
}

QRect TExtPageControl::GetSheetRect() const
{
    // With tabs at the top the sheet area is below the strip, otherwise above it; a control lower
    // than the strip has an empty sheet area.
    const int s = StripHeight();
    if (FTabPosition == TExtTabPosition::tabPosTop)
        return QRect(0, s, width(), std::max(0, height() - s));
    return QRect(0, 0, width(), std::max(0, height() - s));
}

QRect TExtPageControl::DisplayRect() const
{
    // Inside the 2-pixel frame, with 2 more pixels on the sides away from
    // the tabs.
    const QRect f = GetSheetRect();
    if (FTabPosition == TExtTabPosition::tabPosTop)
        return f.adjusted(4, 2, -4, -4);
    return f.adjusted(4, 4, -4, -2);
}

void TExtPageControl::ReAlignTabSheets(bool force)
{
    // A forced call places sheets even when the control is not visible.
    if (!force && !isVisible())
        return;
    const QRect d = DisplayRect();
    for (TTabSheet* sheet : FSheets)
        sheet->setGeometry(d);
    update();
}

void TExtPageControl::BeginUpdate()
{
    // Calls nest: only the first turns painting off and only the matching last EndUpdate turns it
    // on again.
    if (FUpdateCount++ == 0) {
        setUpdatesEnabled(false);
    }
}

void TExtPageControl::EndUpdate()
{
    // An EndUpdate with no open BeginUpdate does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0) {
        setUpdatesEnabled(true);
        FBar->update();
        update();
    }
}

int TExtPageControl::GetPageIndexByTabIndex(int tabIndex) const
{
    // Every page has a tab, so the search from position tabIndex upwards
    // finds it at once when it exists.
    for (int i = std::max(tabIndex, 0); i < PageCount(); ++i)
        if (i == tabIndex)
            return i;
    throw EExtPageInvalidCall(QStringToAnsi(
        QString("Function GetPageIndexByTabIndex of component %1 of class %2 was called with an invalid parameter "
                "(CurrentTabIndex = %3).")
            .arg(objectName(), QStringLiteral("TExtPageControl"))
            .arg(tabIndex)));
}

int TExtPageControl::GetTabNumber(const QPoint& point) const
{
    // Points outside the bar give -1 before tabAt, which works in the bar's coordinates.
    if (!FBar->geometry().contains(point))
        return -1;
    return FBar->tabAt(point - FBar->pos());
}

QRect TExtPageControl::GetTabRect(int index) const
{
    if (index < 0 || index >= FBar->count())
        return QRect();
    QRect r = FBar->tabRect(index);
    // The 2 extra pixels tabSizeHint gives the first tab are left out, so the tab starts where the
    // selected tab's growth leaves room.
    if (index == 0)
        r.setLeft(r.left() + 2);
    const int t = TabRowHeight();
    // With tabs at the top, items sit 2 pixels down in the strip and the selected tab grows up
    // into them; at the bottom they sit at 0 and it grows down.
    if (FTabPosition == TExtTabPosition::tabPosTop)
        r = QRect(r.left(), 2, r.width(), t);
    else
        r = QRect(r.left(), 0, r.width(), t);
    return r.translated(FBar->pos());
}

// ---------------------------------------------------------------- painting

QRect TExtPageControl::TabTextPlacement(const QRect& rect, const QPoint& offset, const QSize& text,
                                        TTabTextAlignment alignment, QPoint* blockTopLeft)
{
    // Edges as left, top, right, bottom with right and bottom exclusive.
    const int rl = rect.left() + 2, rt = rect.top() + 2;
    // With rect (0, 0, 100, 20), no offset, a caption 40 × 14 and centring: the edges are 2, 2,
    // 98, 18, the caption is lowered by (16 − 14) / 2 = 1, and tl = 2 + (96 − 40) / 2 = 30, giving
    // (30, 3, 40, 15) and a block at (30, 3).
    const int rr = rect.left() + rect.width() - 2, rb = rect.top() + rect.height() - 2;
    int tl = rl + offset.x(), tt = rt + offset.y(), tr = rr;
    const int tb = rb;
    // A caption larger than the room is clipped to it.
    const int w = std::min(text.width(), tr - tl);
    const int h = std::min(text.height(), tb - tt);
    tt += std::max(0, (tb - tt - h) / 2);
    if (alignment == TTabTextAlignment::taCenter) {
        // The offset belongs to the centred block: with a 16-pixel glyph and spacing 5 the offset
        // is 21, the caption starts at 2 + 21 + (96 − 40 − 21) / 2 = 40, and the block, where the
        // glyph goes, starts at 19.
        tl = rl + offset.x() + (rr - rl - w - offset.x()) / 2;
        tr = tl + w;
    }
    if (blockTopLeft)
        *blockTopLeft = QPoint(tl - offset.x(), tt - offset.y());
    return QRect(tl, tt, tr - tl, tb - tt);
}

QPoint TExtPageControl::TabTextOut(QPainter& painter, const QRect& rect, const QPoint& offset, const QString& text,
                                   TTabTextAlignment alignment, bool disabled)
{
    const QFontMetrics fm(painter.font());
    QPoint block;
    const QRect t = TabTextPlacement(rect, offset, QSize(fm.horizontalAdvance(text), fm.height()), alignment, &block);
    int flags = Qt::AlignTop | Qt::TextSingleLine;
    // Placement is only computed for centring; left and right captions keep the full width and are
    // aligned by the flags.
    flags |= alignment == TTabTextAlignment::taCenter         ? Qt::AlignHCenter
             : alignment == TTabTextAlignment::taRightJustify ? Qt::AlignRight
                                                              : Qt::AlignLeft;
    if (disabled) {
        // Embossed: a light copy a pixel down and right, the caption in grey
        // on it. A disabled page's tab is never the active one.
        const QPen saved = painter.pen();
        painter.setPen(ColorToQColor(clBtnHighlight));
        painter.drawText(t.translated(1, 1), flags, text);
        painter.setPen(DisabledCaptionColor(FTabInactiveColor));
        painter.drawText(t, flags, text);
        painter.setPen(saved);
    } else
        painter.drawText(t, flags, text);
    return block;
}

QColor TExtPageControl::DisabledCaptionColor(TColor fill)
{
    const double back = Luminance(ColorToQColor(fill)) + 0.05;
    QColor c = ColorToQColor(clGrayText);
    // Each step keeps 15/16 of each channel (128, 120, 112, …) until the contrast is reached;
    // integer division ends at black, so the loop always stops.
    while (back / (Luminance(c) + 0.05) < DisabledCaptionContrast && c != Qt::black)
        c = QColor(c.red() * 15 / 16, c.green() * 15 / 16, c.blue() * 15 / 16);
    return c;
}

void TExtPageControl::FillTabBG(QPainter& painter, bool active, const QRect& rect)
{
    painter.fillRect(rect, ColorToQColor(active ? FTabActiveColor : FTabInactiveColor));
}

void TExtPageControl::DrawTab(QPainter& painter, int index, bool activeTab, const QRect& rectFg, const QRect& rectBg,
                              bool disabled)
{
    // Background first, then the bevel, then the caption, so the caption is drawn over the edges.
    FillTabBG(painter, activeTab, rectBg);
    DrawTabEdges(painter, rectBg);
    DefaultDrawTab(painter, index, rectFg, disabled);
}

void TExtPageControl::DefaultDrawTab(QPainter& painter, int index, const QRect& rect, bool disabled)
{
    const QString caption = FSheets[size_t(index)]->Caption();
    const TExtGlyphs& g = FTabGlyphs;
    // A disabled tab shows only its embossed caption, never its glyph.
    if (g.Count() == 0 || disabled) {
        TabTextOut(painter, rect, QPoint(0, 0), caption, TTabTextAlignment::taCenter, disabled);
        return;
    }
    const int gw = g.GlyphWidth(), gh = g.GlyphHeight(), s = g.Spacing();
    if (g.Position() == TExtGlyphPosition::glPosLeft) {
        const QPoint block = TabTextOut(painter, rect, QPoint(gw + s, 0), caption, TTabTextAlignment::taCenter, false);
        // Pages beyond the strip's count get a caption but no glyph.
        if (index < g.Count())
            painter.drawImage(block.x(), rect.top() + (rect.height() - gh) / 2, g.Image(index));
    } else {
        // With the glyph on top, the caption is pushed down by the glyph height plus spacing, and
        // the glyph is centred horizontally above it.
        const QPoint block = TabTextOut(painter, rect, QPoint(0, gh + s), caption, TTabTextAlignment::taCenter, false);
        if (index < g.Count())
            painter.drawImage(rect.left() + (rect.width() - gw) / 2, block.y(), g.Image(index));
    }
}

void TExtPageControl::DrawTabEdges(QPainter& painter, const QRect& bg) const
{
    // The caption that follows is drawn with the pen in the tab font's
    // colour: the edge colours must not stay behind in it.
    const QPen captionPen = painter.pen();
    const int l = bg.left(), r = bg.right(), t = bg.top(), b = bg.bottom();
    auto line = [&](TColor c, int x1, int y1, int x2, int y2) {
        painter.setPen(ColorToQColor(c));
        painter.drawLine(x1, y1, x2, y2);
    };
    if (FTabPosition == TExtTabPosition::tabPosTop) {
        // Tabs at the top: light left and top edges with a cut corner, dark right edge, and the
        // bottom left open towards the sheet.
        line(clBtnHighlight, l, t + 2, l, b);
        line(clBtnHighlight, l + 1, t + 1, l + 1, t + 1);
        line(clBtnHighlight, l + 2, t, r - 2, t);
        line(cl3DLight, l + 1, t + 2, l + 1, b);
        line(cl3DLight, l + 2, t + 1, r - 2, t + 1);
        line(cl3DDkShadow, r, t + 2, r, b);
        line(cl3DDkShadow, r - 1, t + 1, r - 1, t + 1);
        line(clBtnShadow, r - 1, t + 2, r - 1, b);
    } else {
        // Tabs at the bottom mirror this: the top is open and the dark edges lie along the bottom
        // and right.
        line(clBtnHighlight, l, t, l, b - 2);
        line(clBtnHighlight, l + 1, b - 1, l + 1, b - 1);
        line(cl3DLight, l + 1, t, l + 1, b - 2);
        line(cl3DDkShadow, l + 2, b, r - 2, b);
        line(cl3DDkShadow, r, t, r, b - 2);
        line(cl3DDkShadow, r - 1, b - 1, r - 1, b - 1);
        line(clBtnShadow, r - 1, t, r - 1, b - 2);
        line(clBtnShadow, l + 2, b - 1, r - 2, b - 1);
    }
    painter.setPen(captionPen);
}

void TExtPageControl::PaintTabRow(QPainter& painter)
{
    // Parts of the strip not covered by tabs take the parent's window colour, so the row looks cut
    // out of the surrounding form.
    const QColor outside =
        parentWidget() ? parentWidget()->palette().color(QPalette::Window) : ColorToQColor(clBtnFace);
    painter.fillRect(FBar->rect(), outside);
    const int active = IndexOf(FActivePage);
    const QPoint barOrigin = FBar->pos();
    auto paintOne = [&](int i) {
        const QRect r = GetTabRect(i).translated(-barOrigin);
        // Tabs scrolled fully out of the bar are skipped.
        if (r.isEmpty() || !r.intersects(FBar->rect()))
            return;
        const bool selected = i == active;
        const bool top = FTabPosition == TExtTabPosition::tabPosTop;
        QRect fg, bg;
        if (selected) {
            // The selected tab grows 2 pixels on each side and 2 in height, starting at the
            // strip's edge, so it overlaps its neighbours.
            bg = QRect(r.left() - 2, 0, r.width() + 4, r.height() + 2);
            fg = top ? r.translated(0, -1) : r;
        } else {
            bg = r;
            // Inactive captions shift 1 pixel down with top tabs or 2 up with bottom tabs, away
            // from the sheet.
            fg = r.translated(0, top ? 1 : -2);
        }
        painter.save();
        painter.setFont(selected ? FTabActiveFont : FTabInactiveFont);
        painter.setPen(ColorToQColor(selected ? FTabActiveFontColor : FTabInactiveFontColor));
        DrawTab(painter, i, selected, fg, bg, !FSheets[size_t(i)]->Enabled());
        painter.restore();
    };
    // The active tab is painted last, so its widened background lies over its neighbours.
    for (int i = 0; i < PageCount(); ++i)
        if (i != active)
            paintOne(i);
    if (active >= 0)
        paintOne(active);
}

void TExtPageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect f = GetSheetRect();
    // A control no taller than the strip has no sheet area to paint.
    if (f.isEmpty())
        return;
    painter.fillRect(f, ColorToQColor(FColor));
    const int l = f.left(), t = f.top(), r = f.right(), b = f.bottom();
    auto line = [&](TColor c, int x1, int y1, int x2, int y2) {
        painter.setPen(ColorToQColor(c));
        painter.drawLine(x1, y1, x2, y2);
    };
    // The classic sunken-edge frame: light top and left, dark bottom and right.
    line(clBtnHighlight, l, t, r - 1, t);
    line(clBtnHighlight, l, t, l, b - 1);
    line(cl3DLight, l + 1, t + 1, r - 2, t + 1);
    line(cl3DLight, l + 1, t + 1, l + 1, b - 2);
    line(cl3DDkShadow, l, b, r, b);
    line(cl3DDkShadow, r, t, r, b);
    line(clBtnShadow, l + 1, b - 1, r - 1, b - 1);
    line(clBtnShadow, r - 1, t + 1, r - 1, b - 1);

    // The selected tab merges with the sheet: its frame edge is left open.
    const int active = IndexOf(FActivePage);
    if (active >= 0) {
        const QRect tab = GetTabRect(active);
        // The opening stays inside the 2-pixel frame corners, so the frame's ends remain drawn.
        const int x1 = std::max(tab.left(), l + 2), x2 = std::min(tab.right(), r - 2);
        // A selected tab scrolled out of the bar leaves the frame closed.
        if (x1 <= x2 && FBar->tabRect(active).intersects(FBar->rect())) {
            const QColor c = ColorToQColor(FTabActiveColor);
            if (FTabPosition == TExtTabPosition::tabPosTop)
                painter.fillRect(QRect(x1, t, x2 - x1 + 1, 2), c);
            else
                painter.fillRect(QRect(x1, b - 1, x2 - x1 + 1, 2), c);
        }
    }
}
