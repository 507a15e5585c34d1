#pragma once
// A row of flat tool buttons: the toolbars of the designer's tabs and of
// its top dock. Unlike a dockable toolbar it has no extension menu or
// handle, which keeps building the window cheap.
#include <QToolButton>
#include <QWidget>

class QAction;
class QHBoxLayout;

class TButtonBar : public QWidget {
public:
    TButtonBar(QWidget* parent, const QString& name, const QString& title = QString());

    void SetButtonStyle(Qt::ToolButtonStyle style) { FStyle = style; }
    // A button that runs action and shows its text, icon and hint.
    QToolButton* AddAction(QAction* action, const QString& buttonName);
    // A button of its own; the bar takes it.
    QToolButton* AddButton(const QString& name, const QString& caption, const QString& hint, bool checkable = false,
                           bool repeat = false);
    // Any other control, in the row.
    void AddWidget(QWidget* widget);
    void AddSeparator();

private:
    QHBoxLayout* FLayout;
    Qt::ToolButtonStyle FStyle = Qt::ToolButtonTextOnly;
};
