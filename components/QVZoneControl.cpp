/*
 * Lays out a stack of step areas with header tabs and paints the tabs. Areas register themselves
 * with the control when they are constructed and unregister when they are destroyed. The control
 * keeps them in two lists: creation order, which decides which area counts as open, and tab order,
 * which places the tabs. Opening an area sets the Active flags, which fire the areas' OnShow and
 * OnHide. ResizeZones then gives every area the zone between the upper and lower tabs and shows
 * only the open one. Painting and resizing call ResizeZones again, so geometry always follows the
 * current tab height and size.
 */
#include "components/QVZoneControl.h"
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Lines of width w inside r: topLeft colour on the top and left edges,
// bottomRight on the bottom and right ones.
void Frame3D(QPainter& p, TRect r, const QColor& topLeft, const QColor& bottomRight, int w)
{
    for (int k = 0; k < w; ++k) {
        // Each pass draws a one-pixel ring k pixels in from the edge. Right and Bottom lie one
        // past the last pixel, hence the - 1.
        const int l = r.Left + k, t = r.Top + k, rr = r.Right - 1 - k, b = r.Bottom - 1 - k;
        // Rings that would turn inside out in a narrow rectangle are not drawn.
        if (rr < l || b < t)
            break;
        p.fillRect(QRect(QPoint(l, t), QPoint(rr, t)), topLeft);
        p.fillRect(QRect(QPoint(l, t), QPoint(l, b)), topLeft);
        p.fillRect(QRect(QPoint(l, b), QPoint(rr, b)), bottomRight);
        p.fillRect(QRect(QPoint(rr, t), QPoint(rr, b)), bottomRight);
    }
}

QRect ToQRect(const TRect& r)
{
    // TRect's exclusive right and bottom edges become QRect's width and height.
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

}  // namespace

TQVZoneControl::TQVZoneControl(QWidget* parent) : QWidget(parent)
{
    setGeometry(10, 10, 50, 100);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TQVZoneControl::~TQVZoneControl()
{
    // The areas are children and go with the control; they must not report
    // back while it is half destroyed.
    for (TQVZoneArea* area : FAreas)
        area->FControl = nullptr;
}

void TQVZoneControl::SetFrameWidth(int value)
{
    // The unsigned cast makes negative widths large as well, so one test keeps the range 0 to 10.
    if (unsigned(value) > 10u || value == FFrameWidth)
        return;
    FFrameWidth = value;
    update();
}

void TQVZoneControl::SetTabColor(const QColor& value)
{
    if (value == FTabColor)
        return;
    FTabColor = value;
    update();
}

void TQVZoneControl::SetTabHeight(int value)
{
    if (unsigned(value) > 50u || value == FTabHeight)
        return;
    FTabHeight = value;
    // Tab height decides both the zone and the minimum size, so the areas move and the layout is
    // asked again.
    ResizeZones();
    updateGeometry();
    update();
}

void TQVZoneControl::SetTabTextColor(const QColor& value)
{
    FTabTextColor = value;
    update();
}

void TQVZoneControl::SetColor(const QColor& value)
{
    FColor = value;
    update();
}

TQVZoneArea* TQVZoneControl::GetActiveZone() const
{
    // When several flags are set, the area added last wins.
    for (auto it = FAreas.rbegin(); it != FAreas.rend(); ++it)
        if ((*it)->Active())
            return *it;
    return nullptr;
}

void TQVZoneControl::SetActiveZone(TQVZoneArea* area)
{
    for (auto it = FAreas.rbegin(); it != FAreas.rend(); ++it)
        (*it)->SetActive(*it == area);
    // OnShow and OnHide have already fired for each changed flag by the time the areas are placed.
    ResizeZones();
    update();
}

int TQVZoneControl::ActiveTabIndex() const
{
    TQVZoneArea* active = GetActiveZone();
    // With no area open, tabs are placed as if the first tab were open.
    return active ? active->GetTabIndex() : 0;
}

TRect TQVZoneControl::GetTabRect(int i) const
{
    const int n = GetZACount();
    if (i < 0 || i > n - 1)
        return {};
    const int a = ActiveTabIndex();
    const int T = FTabHeight;
    // Tabs up to the open one stack from the top, and the rest stack from the bottom. With 3 tabs,
    // T = 14, height 100 and tab 0 open, the tops are 1, 71 and 85.
    const int top = i <= a ? i * T + 1 : height() - T * (n - i) - 1;
    return Rect(2, top, width() - 2, top + T - 1);
}

TRect TQVZoneControl::GetZoneRect() const
{
    const int n = GetZACount();
    const int a = ActiveTabIndex();
    if (a < 0 || a > n - 1)
        return {};
    const int T = FTabHeight;
    // The zone runs from under the open tab to the first bottom tab. In the example above, that is
    // 14 to 71.
    return Rect(1, (a + 1) * T, width() - 2, height() - std::max(0, n - a - 1) * T - 1);
}

TQVZoneArea* TQVZoneControl::GetZAAtPos(const QPoint& pt) const
{
    TQVZoneArea* found = nullptr;
    for (TQVZoneArea* area : FAreas) {
        const TRect r = GetTabRect(area->GetTabIndex());
        // The test is half-open on each axis, and a later area that also matches replaces an
        // earlier one.
        if (pt.x() >= r.Left && pt.x() < r.Right && pt.y() >= r.Top && pt.y() < r.Bottom)
            found = area;
    }
    return found;
}

void TQVZoneControl::ClickAtPos(const QPoint& pt)
{
    TQVZoneArea* area = GetZAAtPos(pt);
    if (!area || area == GetActiveZone())
        return;
    Changer(area);
}

void TQVZoneControl::Changer(TQVZoneArea* target)
{
    bool allowChange = true;
    // A handler sets allowChange to false to keep the current step.
    if (OnChanging)
        OnChanging(this, target, allowChange);
    if (!allowChange)
        return;
    SetActiveZone(target);
    // The target comes to the front only if it really ended up as the open area. A null target
    // closes all areas, and OnChange still fires.
    if (target && target->Active() && target == GetActiveZone())
        target->raise();
    else if (target)
        target->lower();
    if (OnChange)
        OnChange(this);
}

void TQVZoneControl::ResizeZones()
{
    const TRect zone = GetZoneRect();
    TQVZoneArea* active = GetActiveZone();
    for (TQVZoneArea* area : FAreas) {
        area->setGeometry(ToQRect(zone));
        area->setVisible(area == active);
    }
}

void TQVZoneControl::paintEvent(QPaintEvent*)
{
    // Areas are placed again before painting, so the tabs drawn match where the areas lie.
    ResizeZones();
    QPainter p(this);
    p.setFont(font());
    const TRect client = Rect(0, 0, width(), height());
    // The whole widget takes the tab colour when it has no child widgets, and the control colour
    // otherwise.
    p.fillRect(rect(), findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty() ? FTabColor : FColor);
    const QColor highlight = palette().color(QPalette::Light);
    // A black top-left and a light bottom-right edge make the frame look sunken. The tabs get the
    // reverse, so they look raised.
    Frame3D(p, client, Qt::black, highlight, FFrameWidth);
    const QFontMetrics metrics(p.font());
    for (auto it = FAreas.rbegin(); it != FAreas.rend(); ++it) {
        TQVZoneArea* area = *it;
        const TRect tab = GetTabRect(area->GetTabIndex());
        p.fillRect(ToQRect(tab), FTabColor);
        const QString caption = area->Caption();
        const int textWidth = metrics.horizontalAdvance(caption);
        const int textHeight = metrics.height();
        // Captions are centred across the control width less 3, and vertically within the tab.
        const int x = (width() - 3 - textWidth) / 2;
        const int y = tab.Top + (FTabHeight - textHeight) / 2;
        // The caption is written on the tab colour, opaque.
        p.fillRect(QRect(x, y, textWidth, textHeight), FTabColor);
        p.setPen(FTabTextColor);
        p.drawText(QPoint(x, y + metrics.ascent()), caption);
        Frame3D(p, tab, highlight, Qt::black, 1);
    }
}

void TQVZoneControl::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // A press that does not bring focus does not switch steps.
    if (!hasFocus())
        return;
    ClickAtPos(event->position().toPoint());
}

void TQVZoneControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResizeZones();
}

bool TQVZoneControl::event(QEvent* event)
{
    // The areas are placed by the control, not by a layout: an area whose
    // minimum size changed asks its parent for a new layout this way.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

QSize TQVZoneControl::minimumSizeHint() const
{
    QSize area(0, 0);
    for (const TQVZoneArea* a : FAreas)
        area = area.expandedTo(a->minimumSizeHint().expandedTo(a->minimumSize()));
    // The zone lies 1 pixel in from the left and 2 from the right, and
    // takes the height the tabs leave but 1 pixel.
    return QSize(area.width() + 3, GetZACount() * FTabHeight + area.height() + 1);
}

void TQVZoneControl::AddArea(TQVZoneArea* area)
{
    // An area joins the end of both lists and becomes the open one.
    FAreas.push_back(area);
    FTabOrder.push_back(area);
    SetActiveZone(area);
    updateGeometry();
}

void TQVZoneControl::RemoveArea(TQVZoneArea* area)
{
    FAreas.erase(std::remove(FAreas.begin(), FAreas.end(), area), FAreas.end());
    FTabOrder.erase(std::remove(FTabOrder.begin(), FTabOrder.end(), area), FTabOrder.end());
    // After a removal, the first remaining area in creation order opens.
    SetActiveZone(FAreas.empty() ? nullptr : FAreas.front());
    updateGeometry();
}

void TQVZoneControl::MoveArea(TQVZoneArea* area, int index)
{
    FTabOrder.erase(std::remove(FTabOrder.begin(), FTabOrder.end(), area), FTabOrder.end());
    // The index is not checked here. SetTabIndex limits it to the areas.
    FTabOrder.insert(FTabOrder.begin() + index, area);
    // Moving a tab can change which tabs sit above the open one, so the areas are placed again.
    ResizeZones();
    update();
}

// ---------------------------------------------------------------- area

TQVZoneArea::TQVZoneArea(TQVZoneControl* parent) : QWidget(parent), FControl(parent)
{
    setGeometry(10, 10, 10, 10);
    setContentsMargins(1, 1, 1, 1);
    // An area made without a control stays unregistered, and its tab index is -1.
    if (FControl)
        FControl->AddArea(this);
}

TQVZoneArea::~TQVZoneArea()
{
    // FControl is null when the control's destructor has already run, so a dying control is not
    // called.
    if (FControl)
        FControl->RemoveArea(this);
}

void TQVZoneArea::SetActive(bool value)
{
    if (value == FActive)
        return;
    FActive = value;
    // The callbacks fire only on an actual change.
    if (FActive && OnShow)
        OnShow(this);
    if (!FActive && OnHide)
        OnHide(this);
}

void TQVZoneArea::SetCaption(const QString& value)
{
    FCaption = value;
    // The caption is drawn by the control on the tab, so the control repaints, not the area.
    if (FControl)
        FControl->update();
}

void TQVZoneArea::SetColor(const QColor& value)
{
    FColor = value;
    update();
}

int TQVZoneArea::GetTabIndex() const
{
    if (!FControl)
        return -1;
    const auto& order = FControl->FTabOrder;
    const auto it = std::find(order.begin(), order.end(), this);
    // An area missing from the tab order reports -1.
    return it == order.end() ? -1 : int(it - order.begin());
}

void TQVZoneArea::SetTabIndex(int value)
{
    if (!FControl || value < 0 || value > FControl->GetZACount() - 1)
        return;
    FControl->MoveArea(this, value);
}

void TQVZoneArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FColor);
}
