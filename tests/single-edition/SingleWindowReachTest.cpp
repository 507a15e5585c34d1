// Every control of the single edition's window stays within reach whatever
// size the window is made: at its minimum size every page shows all its
// controls and each step of the print page its buttons; made smaller all
// the same (no window manager), the window scrolls to each of them, Print
// of Step 3 among them.
#include "app/DesignerPage.h"
#include "app/Wizard.h"
#include "components/ExtPageControl.h"
#include "components/LabelView.h"
#include "components/QVZoneControl.h"
#include "model/Model.h"
#include "model/TextObject.h"
#include "single-edition/SinglePrintPage.h"
#include "support/ReachableControls.h"
#include "support/SingleMainFormFixture.h"
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A window whose CD 1 holds a text, so that every step of the print page
// opens.
struct TReachWindow {
    TReachWindow()
    {
        auto* text = new TTextObject(nullptr);
        text->Lines().Add("x");
        f.Doc().CurrentModel()->AddText(text);
        f.Doc().Edited();
        f.Form().show();
        SettleLayout();
    }
    TSingleMainFormFixture f;
};

// What cannot be reached on each page: the designer with each properties
// tab, each step of the print page and each step of the wizard.
QStringList UnreachableOnTheSingleEditionsPages(TSingleMainForm& form)
{
    QStringList found;
    auto note = [&](const QString& where) {
        for (const QString& name : UnreachableControls(form))
            found << where + QStringLiteral(": ") + name;
    };
    TDesignerPage& d = form.Designer();
    form.SetNotebookPage(QStringLiteral("MainPage"));
    d.MainPageControl->SetActivePage(d.MainCurrentDesignTabSheet);
    for (TTabSheet* tab : {d.BackgroundTabSheet, d.ClipartTabSheet, d.TextTabSheet}) {
        d.PropertiesPageControl->SetActivePage(tab);
        note(tab->objectName());
    }
    form.SetNotebookPage(QStringLiteral("PrintPage"));
    TSinglePrintPage& print = form.SinglePrintPage();
    for (TQVZoneArea* step : print.PrintZoneControl->TabOrder()) {
        print.PrintZoneControl->Changer(step);
        EXPECT_EQ(print.PrintZoneControl->GetActiveZone(), step);
        note(step->objectName());
    }
    form.SetNotebookPage(QStringLiteral("WizardPage"));
    QStackedWidget* steps = form.Wizard().WizardNotebook;
    for (int i = 0; i < steps->count(); ++i) {
        steps->setCurrentIndex(i);
        note(QStringLiteral("WizardPage %1").arg(i));
    }
    form.SetNotebookPage(QStringLiteral("MainPage"));
    return found;
}

// Step 3 open, the step's Print button can be brought into view and a
// click on its middle hits it.
bool PrintOfStep3CanBeClicked(TSingleMainForm& form)
{
    form.SetNotebookPage(QStringLiteral("PrintPage"));
    TSinglePrintPage& print = form.SinglePrintPage();
    print.PrintZoneControl->Changer(print.PrintZoneAreaPrint);
    SettleLayout();
    QToolButton* button = print.PrintPrintButton;
    return button->isVisible() && ControlReachable(form, button) &&
           form.childAt(button->mapTo(&form, button->rect().center())) == button;
}

}  // namespace

TEST(SingleWindowReach, AtItsMinimumSizeEveryStepShowsItsButtons)
{
    TReachWindow w;
    TSingleMainForm& form = w.f.Form();
    form.resize(200, 150);
    SettleLayout();
    EXPECT_EQ(form.size(), form.minimumSize());
    EXPECT_EQ(UnreachableOnTheSingleEditionsPages(form).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_TRUE(PrintOfStep3CanBeClicked(form));
    if (auto* box = form.findChild<QScrollArea*>(QStringLiteral("MainScrollBox"))) {
        EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
    }
}

TEST(SingleWindowReach, MadeSmallerThanItsMinimumTheWindowScrollsToEveryStepsButtons)
{
    TReachWindow w;
    TSingleMainForm& form = w.f.Form();
    form.windowHandle()->resize(200, 150);
    SettleLayout();
    ASSERT_EQ(form.size(), QSize(200, 150));
    EXPECT_EQ(UnreachableOnTheSingleEditionsPages(form).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_TRUE(PrintOfStep3CanBeClicked(form));
    const QSize view = form.Designer().LabelView->size();
    EXPECT_GE(view.width(), 220);
    EXPECT_GE(view.height(), 220);
}
