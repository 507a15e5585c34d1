#include "app/FormTranslator.h"
#include "app/CaptionText.h"
#include "components/ExtPageControl.h"
#include "components/PanelController.h"
#include "platform/text/Translator.h"
#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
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

// A form's text in the current language; an empty text stays empty.
QString Translated(const QString& text)
{
    return text.isEmpty() ? text : Tr(QStringToAnsi(text));
}

// A button whose caption may take two lines carries the width one line may
// take in its property "captionWidth": a wider caption breaks at the space
// that leaves the longer line shortest; a single word still too wide is
// drawn a pixel or two smaller.
QString FitCaption(QWidget* w, const QString& text)
{
    const int room = w->property("captionWidth").toInt();
    if (room <= 0)
        return text;
    // The button's own face first: an earlier language may have shrunk it.
    const QVariant face = w->property("captionFont");
    if (face.isValid())
        w->setFont(face.value<QFont>());
    else
        w->setProperty("captionFont", w->font());
    const QFontMetrics fm(w->font());
    if (CaptionWidth(fm, text) <= room)
        return text;
    QString fitted = text;
    qsizetype best = -1;
    int bestWidth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char(' '))
            continue;
        const int wider = std::max(CaptionWidth(fm, text.left(i)), CaptionWidth(fm, text.mid(i + 1)));
        if (best < 0 || wider < bestWidth) {
            best = i;
            bestWidth = wider;
        }
    }
    if (best >= 0)
        fitted = text.left(best) + QLatin1Char('\n') + text.mid(best + 1);
    QFont font = w->font();
    while (font.pixelSize() > 9) {
        int widest = 0;
        for (const QString& line : fitted.split(QLatin1Char('\n')))
            widest = std::max(widest, CaptionWidth(QFontMetrics(font), line));
        if (widest <= room)
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    if (font != w->font())
        w->setFont(font);
    return fitted;
}

void TranslateWidget(QWidget* w)
{
    if (!w->toolTip().isEmpty() || w->property("nativeToolTip").isValid())
        w->setToolTip(Translated(Native(w, "nativeToolTip", w->toolTip())));
    if (w->isWindow() && !w->windowTitle().isEmpty())
        w->setWindowTitle(Translated(Native(w, "nativeTitle", w->windowTitle())));
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // A command's button shows the command's text; the command is
        // translated by itself.
        auto* tool = qobject_cast<QToolButton*>(w);
        if ((!tool || !tool->defaultAction()) && !button->text().isEmpty())
            button->setText(FitCaption(w, Translated(Native(w, "nativeText", button->text()))));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->text().isEmpty())
            label->setText(Translated(Native(w, "nativeText", label->text())));
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        box->setTitle(Translated(Native(w, "nativeText", box->title())));
    } else if (auto* bar = qobject_cast<QToolBar*>(w)) {
        if (!bar->windowTitle().isEmpty())
            bar->setWindowTitle(Translated(Native(w, "nativeTitle", bar->windowTitle())));
    } else if (auto* sheet = dynamic_cast<TTabSheet*>(w)) {
        sheet->SetCaption(Translated(Native(w, "nativeText", sheet->Caption())));
    } else if (auto* step = dynamic_cast<TPanelController*>(w)) {
        step->SetCaption(Translated(Native(w, "nativeText", step->Caption())));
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
            action->setText(Translated(Native(action, "nativeText", action->text())));
        if (!action->toolTip().isEmpty())
            action->setToolTip(Translated(Native(action, "nativeToolTip", action->toolTip())));
    }
}
