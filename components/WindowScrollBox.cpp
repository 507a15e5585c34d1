#include "components/WindowScrollBox.h"
#include <QKeyEvent>
#include <QStyle>

TWindowScrollBox::TWindowScrollBox(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The content is sized here, never below its minimum: the scroll
    // area's own sizing would give a page whose texts wrap the height it
    // prefers and scroll it at sizes where it fits.
    setWidgetResizable(false);
    setWidget(content);
    FitContent();
}

QSize TWindowScrollBox::MinimumContentSize() const
{
    const QWidget* content = widget();
    return content ? content->minimumSizeHint().expandedTo(content->minimumSize()) : QSize(0, 0);
}

QSize TWindowScrollBox::minimumSizeHint() const
{
    return widget() ? MinimumContentSize() : QScrollArea::minimumSizeHint();
}

void TWindowScrollBox::FitContent()
{
    QWidget* content = widget();
    if (!content)
        return;
    const QSize minimum = MinimumContentSize();
    QSize room = maximumViewportSize();
    // A side that does not fit needs a scroll bar, which takes room from
    // the other side.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool wide = minimum.width() > room.width(), high = minimum.height() > room.height();
    high = high || (wide && minimum.height() > room.height() - bar);
    wide = wide || (high && minimum.width() > room.width() - bar);
    if (high)
        room.rwidth() -= bar;
    if (wide)
        room.rheight() -= bar;
    content->resize(room.expandedTo(minimum));
}

void TWindowScrollBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    FitContent();
}

void TWindowScrollBox::keyPressEvent(QKeyEvent* event)
{
    // Arrow and page keys no control took go on to the window, as they
    // would without the box.
    event->ignore();
}

bool TWindowScrollBox::viewportEvent(QEvent* event)
{
    // The content's minimum size changed (a page filled, a step opened):
    // the content and the window's minimum follow.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        FitContent();
    }
    return QScrollArea::viewportEvent(event);
}
