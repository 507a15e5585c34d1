// Every caption of the designer's forms fits the control that shows it, in
// each of the eleven languages of the interface, with the form font the
// program uses (the Liberation faces standing in for the forms' names), push
// buttons with 8 pixels of room on each side; every pictured button shows its
// picture whole; and the main window keeps its size of 800 x 600.
#include "app/DesignerPage.h"
#include "app/FormStyle.h"
#include "app/MainForm.h"
#include "app/PrintPage.h"
#include "app/Wizard.h"
#include "components/ExtPageControl.h"
#include "components/PanelController.h"
#include "support/MainFormFixture.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct TLanguage {
    int Id;
    const char* Name;
};
const TLanguage Languages[] = {
    {LANG_ENGLISH, "English"}, {LANG_DUTCH, "Dutch"},           {LANG_FRENCH, "French"},   {LANG_GERMAN, "German"},
    {LANG_ITALIAN, "Italian"}, {LANG_PORTUGUESE, "Portuguese"}, {LANG_SPANISH, "Spanish"}, {LANG_POLISH, "Polish"},
    {LANG_SWEDISH, "Swedish"}, {LANG_NORWEGIAN, "Norwegian"},   {LANG_DANISH, "Danish"},
};

// The program's form font and look.
void UseProgramLook()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    QApplication::setFont(formFont);
    TFormStyle::Install(*qApp, true);
}

// A caption as it is drawn: without its accelerator marks, line by line.
int TextWidth(const QFontMetrics& fm, QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// What does not fit in the widgets now shown inside top, one line each.
QStringList Overflows(QWidget* top)
{
    QStringList found;
    auto report = [&](QWidget* w, const QString& text, int need, int room) {
        found << QStringLiteral("%1 \"%2\": needs %3, has %4").arg(w->objectName(), text).arg(need).arg(room);
    };
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->width() <= 0)
            continue;
        const QFontMetrics fm(w->font());
        if (auto* tool = qobject_cast<QToolButton*>(w)) {
            // An icon-only button shows its picture whole: it is as wide as
            // the picture and the style's frame around it (its size hint).
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) {
                if (tool->sizeHint().width() > w->width())
                    report(w, QStringLiteral("(picture)"), tool->sizeHint().width(), w->width());
                continue;
            }
            // An icon-only button shows its caption when it has no icon.
            if (tool->text().isEmpty())
                continue;
            int need = TextWidth(fm, tool->text()) + 8;
            if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
                need += tool->iconSize().width() + 4;
            if (need > w->width())
                report(w, tool->text(), need, w->width());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            if (w->sizeHint().width() > w->width())
                report(w, static_cast<QAbstractButton*>(w)->text(), w->sizeHint().width(), w->width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            const int need = TextWidth(fm, button->text()) + 16;
            if (need > w->width())
                report(w, button->text(), need, w->width());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || !label->pixmap().isNull())
                continue;
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                const int need = label->heightForWidth(label->width());
                if (need > label->height())
                    report(w, label->text(), need, label->height());
            } else if (TextWidth(fm, label->text()) > room.width()) {
                report(w, label->text(), TextWidth(fm, label->text()), room.width());
            }
        } else if (auto* pages = dynamic_cast<TExtPageControl*>(w)) {
            // A tab's caption in the wider of its two faces (active, inactive).
            const QFontMetrics activeFm(pages->TabActiveFont()), inactiveFm(pages->TabInactiveFont());
            for (int i = 0; i < pages->PageCount(); ++i) {
                const QString caption = pages->Pages(i)->Caption().trimmed();
                const int need = std::max(TextWidth(activeFm, caption), TextWidth(inactiveFm, caption)) + 4;
                const QRect tab = pages->GetTabRect(i);
                if (!caption.isEmpty() && need > tab.width())
                    report(w, caption, need, tab.width());
            }
        } else if (auto* step = dynamic_cast<TPanelController*>(w)) {
            const QFontMetrics stepFm(step->font());
            const int need = TextWidth(stepFm, step->Caption()) + 2 * 10;
            if (need > w->width())
                report(w, step->Caption(), need, w->width());
        }
    }
    return found;
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

}  // namespace

TEST(CaptionFit, EveryCaptionOfEveryFormFitsInEveryLanguage)
{
    UseProgramLook();
    for (const TLanguage& language : Languages) {
        for (bool distribution : {false, true}) {
            SCOPED_TRACE(std::string(language.Name) + (distribution ? " (Letter edition)" : " (A4 edition)"));
            TMainFormFixture f({}, distribution, nullptr, language.Id);
            TMainForm& form = f.Form();
            form.show();
            Settle();
            EXPECT_EQ(form.size(), QSize(800, 600));

            EXPECT_LE(form.minimumSizeHint().width(), 800);

            // The designer with each properties tab.
            form.SetNotebookPage(QStringLiteral("MainPage"));
            TExtPageControl* tabs = form.Designer().PropertiesPageControl;
            for (int i = 0; i < tabs->PageCount(); ++i) {
                tabs->SetActivePage(tabs->Pages(i));
                Settle();
                for (const QString& line : Overflows(&form))
                    ADD_FAILURE() << "designer, tab " << i << ": " << line.toStdString();
            }
            // The print page with every step open.
            form.SetNotebookPage(QStringLiteral("PrintPage"));
            for (QWidget* w : form.PrintPageWidget()->findChildren<QWidget*>())
                if (auto* step = dynamic_cast<TPanelController*>(w))
                    step->SetExpanded(true);
            Settle();
            for (const QString& line : Overflows(&form))
                ADD_FAILURE() << "print page: " << line.toStdString();
            // Each page of the wizard.
            form.SetNotebookPage(QStringLiteral("WizardPage"));
            QStackedWidget* wizard = form.Wizard().WizardNotebook;
            for (int i = 0; i < wizard->count(); ++i) {
                wizard->setCurrentIndex(i);
                Settle();
                for (const QString& line : Overflows(&form))
                    ADD_FAILURE() << "wizard page " << i << ": " << line.toStdString();
            }
            form.hide();

            // The question dialogs.
            for (QDialog* dialog : form.findChildren<QDialog*>()) {
                dialog->show();
                Settle();
                for (const QString& line : Overflows(dialog))
                    ADD_FAILURE() << dialog->objectName().toStdString() << ": " << line.toStdString();
                dialog->hide();
            }
        }
    }
}
