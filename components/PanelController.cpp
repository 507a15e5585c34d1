/*
 * A collapsible step: a tab strip with a bevelled button and a centred caption, and an owned child
 * panel shown below it when expanded. Clicking the button calls SetExpanded, which may be vetoed
 * by OnChangeExpanding, then AdjustControls sizes the controller and the panel. FAdjusting keeps
 * resizeEvent from reading those self-made resizes back as new settings. Outside a layout, a
 * resize from elsewhere turns the new height into the panel height or the tab height; inside a
 * layout it changes no setting. Render draws everything, either straight to the widget or through
 * a pixmap first.
 */
#include "components/PanelController.h"

#include "platform/ChangeField.h"
#include <QFrame>
#include <QLayout>
#include <algorithm>
#include <functional>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {
// A horizontal or vertical line that leaves out its end point.
void LineToExclusive(QPainter& p, int x1, int y1, int x2, int y2)
{
    // Example: from (5,2) to (9,2) dx is 1, so pixels 5 to 8 are drawn and (9,2) is left out.
    const int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0;
    const int dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
    if (dx == 0 && dy == 0)
        return;
    p.drawLine(x1, y1, x2 - dx, y2 - dy);
}

// A one-pixel frame over left..right-1, top..bottom-1.
void FrameRect(QPainter& p, int l, int t, int r, int b, TColor color)
{
    if (r <= l || b <= t)
        return;
    p.setPen(ColorToQColor(color));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline of QRect(x, y, w, h) covers x to x + w, so both sizes lose 1: l 0 and r
    // 10 cover pixels 0 to 9.
    p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
}
}

TPanelController::TPanelController(QWidget* parent) : QWidget(parent)
{
    for (TColor& c : FTextColors)
        c = clWindowText;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A new controller starts collapsed, as high as its tab.
    resize(100, FTabHeight);
}

TPanelController::~TPanelController() = default;

template <typename T>
void TPanelController::SetAndRepaint(T& field, T value)
{
    if (ChangeField(field, value))
        update();
}

void TPanelController::SetPanel(QWidget* panel)
{
    if (panel == FPanel)
        return;
    // The controller owns its panel, so the old one is destroyed; QPointer makes data() null if
    // the old panel is already gone, and deleting null does nothing.
    delete FPanel.data();
    FPanel = panel;
    if (panel) {
        panel->setParent(this);
        if (auto* frame = qobject_cast<QFrame*>(panel))
            frame->setFrameShape(QFrame::NoFrame);
        panel->show();
    }
    AdjustControls();
    update();
}

TColor TPanelController::PanelColor() const
{
    if (FPanel)
        return QColorToColor(FPanel->palette().color(QPalette::Window));
    return FColor;
}

void TPanelController::SetPanelColor(TColor color)
{
    // The colour is resolved to RGB before the comparison, so a system colour naming the current
    // panel colour changes nothing.
    if (!FPanel || ColorToRGB(color) == PanelColor())
        return;
    QPalette pal = FPanel->palette();
    pal.setColor(QPalette::Window, ColorToQColor(color));
    FPanel->setPalette(pal);
    // Without autofill the panel would not fill its background with the new Window colour.
    FPanel->setAutoFillBackground(true);
    FPanel->update();
}

void TPanelController::SetExpanded(bool value)
{
    // Without a panel there is nothing to show, so the state stays as it is.
    if (value == FExpanded || !FPanel)
        return;
    // The handler can veto by clearing allow; while loading it is not asked.
    if (!FLoading && OnChangeExpanding) {
        bool allow = true;
        OnChangeExpanding(this, allow);
        if (!allow)
            return;
    }
    FExpanded = value;
    AdjustControls();
    update();
    // The notification comes after the new size and placement are in place.
    if (OnChangeExpanded)
        OnChangeExpanded(this);
}

void TPanelController::SetTabHeight(int value)
{
    SetAndAdjust(FTabHeight, value);
}

void TPanelController::SetPanelHeight(int value)
{
    SetAndAdjust(FPanelHeight, value);
}

void TPanelController::SetMargin(int value)
{
    SetAndAdjust(FMargin, value);
}

void TPanelController::SetAndAdjust(int& field, int value)
{
    if (!ChangeField(field, value))
        return;
    AdjustControls();
    update();
}

void TPanelController::SetButtonHMargin(int value)
{
    SetAndRepaint(FButtonHMargin, value);
}
void TPanelController::SetButtonVMargin(int value)
{
    SetAndRepaint(FButtonVMargin, value);
}
void TPanelController::SetColor(TColor value)
{
    SetAndRepaint(FColor, value);
}
void TPanelController::SetButtonColor(TColor value)
{
    SetAndRepaint(FButtonColor, value);
}
void TPanelController::SetBevelColor(TColor value)
{
    SetAndRepaint(FBevelColor, value);
}
void TPanelController::SetBevelShadowColor(TColor value)
{
    SetAndRepaint(FBevelShadowColor, value);
}
void TPanelController::SetDown(bool value)
{
    SetAndRepaint(FDown, value);
}
void TPanelController::SetDoubleBuffer(bool value)
{
    SetAndRepaint(FDoubleBuffer, value);
}
void TPanelController::SetCaption(const QString& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    // The caption's width is part of sizeHint, so the layout is told to ask again.
    updateGeometry();
    update();
}
void TPanelController::SetTextColor(TTextState state, TColor value)
{
    SetAndRepaint(FTextColors[state], value);
}
void TPanelController::SetMouseOver(bool value)
{
    SetAndRepaint(FMouseOver, value);
}
void TPanelController::SetMousePressed(bool value)
{
    SetAndRepaint(FMousePressed, value);
}

QRect TPanelController::GetButtonRect() const
{
    // Example: width 200, margin 4, button margins 6 and 3, tab height 24 give left 10, top 3,
    // right 190 and bottom 21, which is QRect(10, 3, 180, 18).
    const int l = FMargin + FButtonHMargin, t = FButtonVMargin;
    const int r = width() - FMargin - FButtonHMargin, b = FTabHeight - FButtonVMargin;
    return QRect(l, t, r - l, b - t);
}

int TPanelController::LaidOutHeight() const
{
    if (!FPanel)
        return FTabHeight;
    // When expanded, a margin's height stays free below the panel.
    return FExpanded ? FTabHeight + FPanelHeight + FMargin : FTabHeight;
}

QSize TPanelController::sizeHint() const
{
    const int caption = QFontMetrics(font()).horizontalAdvance(FCaption);
    // The width is the caption plus the margins on both sides plus 8 pixels, and never less than
    // 100.
    return QSize(std::max(100, caption + 2 * (FMargin + FButtonHMargin) + 8), LaidOutHeight());
}

QSize TPanelController::minimumSizeHint() const
{
    // A layout may narrow the step, but never squeeze it: the height is
    // what the step needs, and a scroll area around it scrolls.
    return QSize(std::max(0, 2 * (FMargin + FButtonHMargin) + 2), LaidOutHeight());
}

bool TPanelController::PlacedByLayout() const
{
    const QWidget* parent = parentWidget();
    if (!parent || !parent->layout())
        return false;
    // The controller may sit in a layout nested in the parent's layout.
    const std::function<bool(const QLayout*)> holds = [&](const QLayout* layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == this)
                return true;
            if (const QLayout* inner = item->layout(); inner && holds(inner))
                return true;
        }
        return false;
    };
    return holds(parent->layout());
}

void TPanelController::PlacePanel(int panelHeight)
{
    // The panel starts just below the tab and is inset by the margin on each side; a negative
    // height is clamped to 0.
    FPanel->setGeometry(FMargin, FTabHeight, width() - 2 * FMargin, std::max(0, panelHeight));
}

void TPanelController::AdjustControls()
{
    if (!FPanel)
        return;
    // resizeEvent returns at once while this flag is set.
    FAdjusting = true;
    if (FExpanded) {
        resize(width(), FTabHeight + FPanelHeight + FMargin);
        PlacePanel(FPanelHeight);
    } else {
        // A collapsed panel is squashed to zero height, not hidden.
        FPanel->resize(FPanel->width(), 0);
        resize(width(), FTabHeight);
    }
    FAdjusting = false;
    // The height hint follows the expanded state, so the layout is told it has changed.
    updateGeometry();
}

void TPanelController::resizeEvent(QResizeEvent*)
{
    if (!FPanel || FAdjusting)
        return;
    if (PlacedByLayout()) {
        // A layout's size is not a new setting: the heights stay, and a
        // step squeezed by a container that has no room shows its panel
        // cut off rather than shrunk.
        if (FExpanded)
            PlacePanel(FPanelHeight);
        return;
    }
    if (FExpanded) {
        // Example: height 150, tab 24 and margin 4 give a panel height of 122.
        FPanelHeight = height() - FTabHeight - FMargin;
        PlacePanel(FPanelHeight);
    } else
        SetTabHeight(height());
}

TColor TPanelController::GetCurrentFontColor() const
{
    // A colour of 0 counts as unset, and that state falls back to the colour chosen before it.
    auto set = [this](TTextState s) { return FTextColors[s] != 0; };
    TColor c = FTextColors[tsNormal];
    // In each branch pressed wins over mouse over, and mouse over wins over the state's base
    // colour.
    if (isEnabled() && !FDown) {
        if (FMouseOver && set(tsMouseOver))
            c = FTextColors[tsMouseOver];
        if (FMousePressed && set(tsMousePressed))
            return FTextColors[tsMousePressed];
        return c;
    }
    if (isEnabled()) {
        if (set(tsDown))
            c = FTextColors[tsDown];
        if (FMouseOver && set(tsDownMouseOver))
            c = FTextColors[tsDownMouseOver];
        if (FMousePressed && set(tsDownMousePressed))
            return FTextColors[tsDownMousePressed];
        return c;
    }
    // Disabled: the disabled colour, or the down-disabled colour when the tab is down.
    if (set(tsDisabled))
        c = FTextColors[tsDisabled];
    if (FDown && set(tsDownDisabled))
        return FTextColors[tsDownDisabled];
    return c;
}

void TPanelController::paintEvent(QPaintEvent*)
{
    if (FDoubleBuffer) {
        QPixmap buffer(size());
        {
            QPainter bp(&buffer);
            // The painter has to finish with the pixmap before the pixmap is copied to the widget.
            Render(bp);
        }
        QPainter p(this);
        p.drawPixmap(0, 0, buffer);
    } else {
        QPainter p(this);
        Render(p);
    }
}

void TPanelController::DrawBevels(QPainter& p, const QRect& f)
{
    const int l = f.left(), t = f.top(), r = f.left() + f.width(), b = f.top() + f.height();
    // The shadow frame sits one pixel lower and further right and is drawn first, so the light
    // frame covers it where they overlap.
    FrameRect(p, l + 1, t + 1, r + 1, b + 1, FBevelShadowColor);
    FrameRect(p, l, t, r, b, FBevelColor);
}

void TPanelController::DrawButtonBevels(QPainter& p, int l, int t, int r, int b)
{
    // While pressed, the light and dark colours swap, so the raised button looks sunken.
    const TColor light = FMousePressed ? FBevelShadowColor : FBevelColor;
    const TColor dark = FMousePressed ? FBevelColor : FBevelShadowColor;
    p.setPen(ColorToQColor(light));
    // The bevel is two pixels wide: the outer lines run along the edges and the inner lines one
    // pixel inside them.
    LineToExclusive(p, l, b, l, t);
    LineToExclusive(p, l, t, r, t);
    LineToExclusive(p, l + 1, b - 1, l + 1, t + 1);
    LineToExclusive(p, l + 1, t + 1, r - 1, t + 1);
    p.setPen(ColorToQColor(dark));
    LineToExclusive(p, r, t, r, b);
    LineToExclusive(p, r, b, l, b);
    LineToExclusive(p, r - 1, t + 1, r - 1, b - 1);
    LineToExclusive(p, r - 1, b - 1, l + 1, b - 1);
}

void TPanelController::Render(QPainter& p)
{
    const int w = width(), h = height();
    const int m = FMargin, t = FTabHeight;
    p.fillRect(0, 0, w, h, ColorToQColor(FColor));

    // The frame: around the panel when expanded, a thin band across the
    // middle of the tab when collapsed.
    int fl = m / 2, fr = w - m / 2, ft, fb;
    if (FExpanded) {
        ft = t / 2 - 1;
        fb = h - m / 2 + 1;
    } else {
        // Example: tab height 24 gives a band from 8 to 16 around the tab's middle line.
        ft = t / 2 - t / 8 - 1;
        fb = t / 2 + t / 8 + 1;
    }
    DrawBevels(p, QRect(fl, ft, fr - fl, fb - ft));

    const QRect button = GetButtonRect();
    p.fillRect(button, ColorToQColor(FButtonColor));
    DrawButtonBevels(p, button.left(), button.top(), button.left() + button.width(), button.top() + button.height());

    // The caption is centred on the whole width, over the button.
    p.setFont(font());
    p.setPen(ColorToQColor(GetCurrentFontColor()));
    const QFontMetrics fm(font());
    const int x = (w - fm.horizontalAdvance(FCaption)) / 2;
    // The caption is centred vertically in the tab, not in the whole control.
    const int y = (t - fm.height()) / 2;
    p.drawText(x, y + fm.ascent(), FCaption);
}

void TPanelController::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, ButtonFromQt(event->button()), ShiftFromQt(event->modifiers(), event->buttons()), pos.x(),
                    pos.y());
    // Only a press on the button toggles and shows the pressed look; elsewhere only OnMouseDown
    // runs.
    if (GetButtonRect().contains(pos)) {
        SetExpanded(!FExpanded);
        SetMousePressed(true);
    }
    update();
    event->accept();
}

void TPanelController::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(this, ButtonFromQt(event->button()), ShiftFromQt(event->modifiers(), event->buttons()), pos.x(),
                  pos.y());
    // OnClick fires for a left-button release anywhere inside the control, not just on the button.
    if (event->button() == Qt::LeftButton && rect().contains(pos) && OnClick)
        OnClick(this);
    SetMousePressed(false);
    event->accept();
}

void TPanelController::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(this, ShiftFromQt(event->modifiers(), event->buttons()), pos.x(), pos.y());
    // Moves only set the hover flag; it is cleared when the mouse leaves the control.
    if (GetButtonRect().contains(pos))
        SetMouseOver(true);
}

void TPanelController::leaveEvent(QEvent*)
{
    SetMouseOver(false);
    update();
}
