#pragma once
// The drawing surface of the label editor and the print preview. It paints
// nothing itself: every paint request goes to OnPaint, whose handler draws
// on Canvas; the view never erases, so pixels a handler leaves undrawn keep
// their previous content. Canvas is a lasting object: its font, pen, brush
// and mapping stay between paints and can be used for measuring and hit
// tests at any time. Mouse and key input go to the event fields unchanged;
// arrow keys stay with the view (they do not move the focus).
#include "platform/drawing/Canvas.h"
#include "platform/streams/Component.h"
#include "platform/application/DragManager.h"
#include "platform/application/Events.h"
#include <QImage>
#include <QWidget>

class TLabelView : public QWidget, public TComponent, public TControlEvents, public TDragControl {
    Q_OBJECT
public:
    explicit TLabelView(QWidget* parent = nullptr);

    TCanvas* Canvas() { return &FCanvas; }
    // What the canvas holds: the view's pixels as last painted.
    const QImage& Image() const { return FImage; }

    // Runs for every paint request.
    virtual void Paint();
    // Clears the canvas to white.
    void Clear();

    TNotifyEvent OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QImage FImage;
    TCanvas FCanvas;
};
