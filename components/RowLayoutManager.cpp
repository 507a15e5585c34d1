#include "components/RowLayoutManager.h"
#include <QWidget>
#include <algorithm>

TRowLayoutManager::TRowLayoutManager(TComponent* owner) : TCustomLayoutManager(owner) {}

void TRowLayoutManager::Layout(QWidget* container, int offset)
{
    if (!container)
        return;
    int x = HMargin();
    int y = VMargin() + offset;
    int rowHeight = 0;
    int rightEdge = 0;
    int rowsHeight = 0;
    bool first = true;
    for (QWidget* child : ChildControls(container)) {
        if (Width() > 0 || Height() > 0)
            child->resize(Width() > 0 ? Width() : child->width(), Height() > 0 ? Height() : child->height());
        // A child that starts a row stays on it, however narrow the container.
        if (!first && x + child->width() + HMargin() > container->width()) {
            x = HMargin();
            y += rowHeight + VGap();
            rowsHeight += rowHeight + VGap();
            rowHeight = 0;
        }
        first = false;
        child->move(x, y);
        rowHeight = std::max(rowHeight, child->height());
        rightEdge = std::max(rightEdge, x + child->width() + HMargin());
        x += child->width() + HGap();
    }
    if (!first) {
        rowsHeight += rowHeight + VGap();
        switch (FAlignment) {
        case TLayoutAlignment::taRightJustify:
            MoveControls(container, container->width() - rightEdge, 0);
            break;
        case TLayoutAlignment::taCenter:
            MoveControls(container, (container->width() - rightEdge) / 2, 0);
            break;
        case TLayoutAlignment::taLeftJustify:
            break;
        }
    }
    // Last, as a resize handler may lay the panel out again; the height it
    // gets then is the same, so no further resize follows.
    if (FSetsPanelHeight)
        container->resize(container->width(), VMargin() + rowsHeight + VMargin());
}

int TRowLayoutManager::CalcColumns(int width)
{
    const int pitch = Width() + HMargin();
    // A cell without extent fits any number of times; one column keeps the
    // callers' row arithmetic sound.
    if (pitch <= 0)
        return 1;
    return std::max(1, (width - HMargin()) / pitch);
}

int TRowLayoutManager::CalcHeight(int count, int width)
{
    const int columns = CalcColumns(width);
    int rows = count / columns;
    if (count % columns != 0)
        ++rows;
    return rows * (HMargin() + Height()) + HMargin();
}

int TRowLayoutManager::LayoutColumns(int width) const
{
    // A row takes cells while HMargin, the cells with HGap between them and
    // HMargin fit; its first cell stays however narrow the container.
    const int pitch = Width() + HGap();
    if (pitch <= 0)
        return 1;
    return std::max(1, (width - 2 * HMargin() + HGap()) / pitch);
}

QPoint TRowLayoutManager::CellPosition(int index, int count, int width) const
{
    const int columns = LayoutColumns(width);
    const int row = index / columns;
    const int column = index % columns;
    QPoint p(HMargin() + column * (Width() + HGap()), VMargin() + row * (Height() + VGap()));
    // The widest row decides the block's alignment.
    const int widest = std::min(count, columns);
    const int rightEdge = HMargin() + widest * Width() + (widest - 1) * HGap() + HMargin();
    switch (FAlignment) {
    case TLayoutAlignment::taRightJustify:
        p.rx() += width - rightEdge;
        break;
    case TLayoutAlignment::taCenter:
        p.rx() += (width - rightEdge) / 2;
        break;
    case TLayoutAlignment::taLeftJustify:
        break;
    }
    return p;
}

int TRowLayoutManager::PanelHeight(int count, int width)
{
    if (!FSetsPanelHeight)
        return CalcHeight(count, width);
    const int columns = LayoutColumns(width);
    const int rows = (count + columns - 1) / columns;
    return VMargin() + rows * (Height() + VGap()) + VMargin();
}
