#include "app/FormTranslator.h"
#include "components/ExtPageControl.h"
#include "components/PanelController.h"
#include "platform/Translator.h"
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace {

// The text as the form wrote it: kept under a property on first use.
QString Native(QObject* object, const char* property, const QString& current)
{
    const QVariant kept = object->property(property);
    if (kept.isValid())
        return kept.toString();
    object->setProperty(property, current);
    return current;
}

QString Tr(const QString& text)
{
    if (text.isEmpty())
        return text;
    return AnsiToQString(Translate(QStringToAnsi(text)));
}

void TranslateWidget(QWidget* w)
{
    if (!w->toolTip().isEmpty() || w->property("nativeToolTip").isValid())
        w->setToolTip(Tr(Native(w, "nativeToolTip", w->toolTip())));
    if (w->isWindow() && !w->windowTitle().isEmpty())
        w->setWindowTitle(Tr(Native(w, "nativeTitle", w->windowTitle())));
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // A command's button shows the command's text; the command is
        // translated by itself.
        auto* tool = qobject_cast<QToolButton*>(w);
        if ((!tool || !tool->defaultAction()) && !button->text().isEmpty())
            button->setText(Tr(Native(w, "nativeText", button->text())));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->text().isEmpty())
            label->setText(Tr(Native(w, "nativeText", label->text())));
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        box->setTitle(Tr(Native(w, "nativeText", box->title())));
    } else if (auto* bar = qobject_cast<QToolBar*>(w)) {
        if (!bar->windowTitle().isEmpty())
            bar->setWindowTitle(Tr(Native(w, "nativeTitle", bar->windowTitle())));
    } else if (auto* sheet = dynamic_cast<TTabSheet*>(w)) {
        sheet->SetCaption(Tr(Native(w, "nativeText", sheet->Caption())));
    } else if (auto* step = dynamic_cast<TPanelController*>(w)) {
        step->SetCaption(Tr(Native(w, "nativeText", step->Caption())));
    }
}

}  // namespace

void TranslateForm(QWidget* form)
{
    TranslateWidget(form);
    for (QWidget* w : form->findChildren<QWidget*>())
        TranslateWidget(w);
    for (QAction* action : form->findChildren<QAction*>()) {
        if (!action->text().isEmpty())
            action->setText(Tr(Native(action, "nativeText", action->text())));
        if (!action->toolTip().isEmpty())
            action->setToolTip(Tr(Native(action, "nativeToolTip", action->toolTip())));
    }
}
