/*
 * Reads and sets the notebook's current page by the pages' object names.
 */
#include "app/NotebookPages.h"
#include <QStackedWidget>

QString TNotebookPages::Current() const
{
    QWidget* page = FNotebook->currentWidget();
    return page ? page->objectName() : QString();
}

void TNotebookPages::Show(const QString& name) const
{
    // Only direct children of the notebook count; a nested widget of the same name is ignored.
    if (QWidget* page = FNotebook->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        FNotebook->setCurrentWidget(page);
}
