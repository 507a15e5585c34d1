/*
 * A paint surface that keeps a white RGB32 image with a canvas bound to it. Each paint first lets
 * OnPaint draw on the canvas, then copies the damaged area of the image to the screen. A resize
 * replaces the image's pixels in place, so the canvas keeps working on the same QImage member.
 */
#include "components/LabelView.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// FImage is declared before FCanvas, so it exists when the canvas is bound to it.
TLabelView::TLabelView(QWidget* parent) : QWidget(parent), FImage(32, 32, QImage::Format_RGB32), FCanvas(&FImage)
{
    // The view is never erased: the paint handler covers it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // Tab gives the view focus, so the key handlers receive input.
    setFocusPolicy(Qt::TabFocus);
    FImage.fill(Qt::white);
    resize(32, 32);
}

void TLabelView::Paint()
{
    if (OnPaint)
        OnPaint(this);
}

void TLabelView::Clear()
{
    FCanvas.Pen.Style = psClear;
    FCanvas.Brush.Color = clWhite;
    FCanvas.Brush.Style = bsSolid;
    FCanvas.FillRect(TRect{0, 0, width() + 1, height() + 1});
}

void TLabelView::paintEvent(QPaintEvent* event)
{
    Paint();
    QPainter painter(this);
    // Only the damaged rectangle is copied from the image.
    painter.drawImage(event->rect().topLeft(), FImage, event->rect());
}

void TLabelView::resizeEvent(QResizeEvent* event)
{
    // The canvas keeps the pixels that stay inside; the image object (and so
    // the canvas on it) stays the same.
    const QSize size = event->size().expandedTo(QSize(1, 1));
    if (size != FImage.size())
        FImage = FImage.copy(0, 0, size.width(), size.height());
    QWidget::resizeEvent(event);
}

void TLabelView::mousePressEvent(QMouseEvent* event)
{
    DispatchMousePress(this, event);
}

void TLabelView::mouseDoubleClickEvent(QMouseEvent* event)
{
    DispatchMouseDoubleClick(this, event);
}

void TLabelView::mouseMoveEvent(QMouseEvent* event)
{
    DispatchMouseMove(this, event);
}

void TLabelView::mouseReleaseEvent(QMouseEvent* event)
{
    DispatchMouseRelease(this, event, rect());
}

void TLabelView::keyPressEvent(QKeyEvent* event)
{
    DispatchKeyPress(this, event);
}

void TLabelView::keyReleaseEvent(QKeyEvent* event)
{
    DispatchKeyRelease(this, event);
}
