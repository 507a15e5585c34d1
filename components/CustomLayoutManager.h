#pragma once
// Base of the layout managers that place the child controls of a container:
// the spacing, an optional forced cell size and the layout operations.
#include "platform/streams/Component.h"
#include <QObject>

class QWidget;

class TCustomLayoutManager : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TCustomLayoutManager(TComponent* owner = nullptr);

    // Places the container's children; offset is added to the first row's top.
    virtual void Layout(QWidget* container, int offset);
    // The height that count cells need in a container of that width.
    virtual int CalcHeight(int count, int width);
    // The number of columns that fit into a container of that width.
    virtual int CalcColumns(int width);

    // Adds dx to the left and dy to the top of every child of the container.
    void MoveControls(QWidget* container, int dx, int dy);

    // The setters store the value only; nothing is laid out again.
    int HGap() const { return FHGap; }
    void SetHGap(int value) { FHGap = value; }
    int VGap() const { return FVGap; }
    void SetVGap(int value) { FVGap = value; }
    int HMargin() const { return FHMargin; }
    void SetHMargin(int value) { FHMargin = value; }
    int VMargin() const { return FVMargin; }
    void SetVMargin(int value) { FVMargin = value; }
    // When above 0, every child is given this width / height.
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    int Height() const { return FHeight; }
    void SetHeight(int value) { FHeight = value; }

protected:
    // The container's child controls, in child order.
    static QList<QWidget*> ChildControls(QWidget* container);

private:
    int FHGap = 5;
    int FVGap = 5;
    int FHMargin = 5;
    int FVMargin = 5;
    int FWidth = 0;
    int FHeight = 0;
};
