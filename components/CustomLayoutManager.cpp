/*
 * Gives the layout base's virtual operations do-nothing defaults (no placing, zero height and zero
 * columns) and shifts a container's child controls by an offset.
 */
#include "components/CustomLayoutManager.h"
#include <QWidget>

TCustomLayoutManager::TCustomLayoutManager(TComponent* owner) : TComponent(owner) {}

void TCustomLayoutManager::Layout(QWidget*, int) {}

int TCustomLayoutManager::CalcHeight(int, int)
{
    return 0;
}

int TCustomLayoutManager::CalcColumns(int)
{
    return 0;
}

void TCustomLayoutManager::MoveControls(QWidget* container, int dx, int dy)
{
    if (!container)
        return;
    for (QWidget* child : ChildControls(container))
        child->move(child->x() + dx, child->y() + dy);
}

QList<QWidget*> TCustomLayoutManager::ChildControls(QWidget* container)
{
    QList<QWidget*> result;
    for (QObject* child : container->children()) {
        // Child widgets that are windows of their own are skipped, so only controls embedded in
        // the container are moved.
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            result.append(static_cast<QWidget*>(child));
    }
    return result;
}
