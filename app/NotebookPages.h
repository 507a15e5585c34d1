#pragma once
// The window's notebook ("MainNotebook") as the features see it: which page
// shows, by name, and showing another. Switching pages runs the frame's
// page handlers, which are connected to the notebook itself.
#include <QString>

class QStackedWidget;

class TNotebookPages {
public:
    explicit TNotebookPages(QStackedWidget* notebook) : FNotebook(notebook) {}

    // The name of the page that shows ("MainPage", "PrintPage", "WizardPage").
    QString Current() const;
    // Shows the page of that name; an unknown name changes nothing.
    void Show(const QString& name) const;

private:
    QStackedWidget* FNotebook;
};
