#include "app/ButtonBar.h"
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>

TButtonBar::TButtonBar(QWidget* parent, const QString& name, const QString& title) : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(2, 1, 2, 1);
    FLayout->setSpacing(1);
    FLayout->addStretch(1);
}

QToolButton* TButtonBar::AddAction(QAction* action, const QString& buttonName)
{
    auto* button = new QToolButton(this);
    button->setObjectName(buttonName);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setToolButtonStyle(FStyle);
    AddWidget(button);
    return button;
}

QToolButton* TButtonBar::AddButton(const QString& name, const QString& caption, const QString& hint, bool checkable,
                                   bool repeat)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setCheckable(checkable);
    button->setAutoRepeat(repeat);
    button->setAutoRaise(true);
    button->setToolButtonStyle(FStyle);
    AddWidget(button);
    return button;
}

void TButtonBar::AddWidget(QWidget* widget)
{
    // Before the closing stretch: the row stays left-aligned.
    FLayout->insertWidget(FLayout->count() - 1, widget);
}

void TButtonBar::AddSeparator()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    AddWidget(line);
}
