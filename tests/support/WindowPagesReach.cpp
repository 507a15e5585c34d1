/*
 * Visits each page of the main window in turn and collects the controls a user cannot reach there,
 * each prefixed with where it was found. The designer is checked with every properties tab, then
 * the print page through the caller's callback, then every wizard step. The window ends on the
 * designer's page.
 */
#include "support/WindowPagesReach.h"
#include "app/DesignerPage.h"
#include "app/MainForm.h"
#include "app/Wizard.h"
#include "components/ExtPageControl.h"
#include "support/ReachableControls.h"
#include <QStackedWidget>

QStringList UnreachableOnEachPage(TMainForm& form,
                                  const std::function<void(const TNoteUnreachable& note)>& openEachPrintStep)
{
    QStringList found;
    // note captures found by reference, so the notes the print-step callback makes land in the
    // same list.
    const TNoteUnreachable note = [&](const QString& where) {
        for (const QString& name : UnreachableControls(form))
            found << where + QStringLiteral(": ") + name;
    };
    TDesignerPage& d = form.Designer();
    form.SetNotebookPage(QStringLiteral("MainPage"));
    // The current-design sheet is made active first so that the properties tabs are on screen.
    d.MainPageControl->SetActivePage(d.MainCurrentDesignTabSheet);
    for (TTabSheet* tab : {d.BackgroundTabSheet, d.ClipartTabSheet, d.TextTabSheet}) {
        d.PropertiesPageControl->SetActivePage(tab);
        note(tab->objectName());
    }
    form.SetNotebookPage(QStringLiteral("PrintPage"));
    openEachPrintStep(note);
    form.SetNotebookPage(QStringLiteral("WizardPage"));
    QStackedWidget* steps = form.Wizard().WizardNotebook;
    for (int i = 0; i < steps->count(); ++i) {
        // Every wizard step is opened by index, from 0 to count() - 1.
        steps->setCurrentIndex(i);
        note(QStringLiteral("WizardPage %1").arg(i));
    }
    // Returns to the designer so later checks start from the window's main page.
    form.SetNotebookPage(QStringLiteral("MainPage"));
    return found;
}
