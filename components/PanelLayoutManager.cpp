/*
 * Holds one container and one layout manager and forwards Layout calls to the manager. Setting a
 * non-null manager lays the container out at once with offset 0; setting the container lays
 * nothing out.
 */
#include "components/PanelLayoutManager.h"

TPanelLayoutManager::TPanelLayoutManager(TComponent* owner) : TComponent(owner) {}

void TPanelLayoutManager::Layout(int offset)
{
    if (FLayoutManager)
        FLayoutManager->Layout(FPanel, offset);
}

void TPanelLayoutManager::SetPanel(QWidget* value)
{
    if (FPanel != value)
        FPanel = value;
}

void TPanelLayoutManager::SetLayoutManager(TCustomLayoutManager* value)
{
    if (FLayoutManager == value)
        return;
    FLayoutManager = value;
    if (FLayoutManager)
        Layout(0);
}
