// Every control of the single edition's window stays within reach whatever
// size the window is made: at its minimum size every page shows all its
// controls and each step of the print page its buttons; made smaller all
// the same (no window manager), the window scrolls to each of them, Print
// of Step 3 among them.
#include "app/DesignerPage.h"
#include "components/LabelView.h"
#include "components/QVZoneControl.h"
#include "model/Model.h"
#include "model/TextObject.h"
#include "single-edition/SinglePrintPage.h"
#include "support/ReachableControls.h"
#include "support/SingleMainFormFixture.h"
#include "support/WindowPagesReach.h"
#include <QScrollArea>
#include <QScrollBar>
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

// What cannot be reached on each page, the print page with each of its
// steps open.
QStringList UnreachableOnTheSingleEditionsPages(TSingleMainForm& form)
{
    return UnreachableOnEachPage(form, [&](const TNoteUnreachable& note) {
        TSinglePrintPage& print = form.SinglePrintPage();
        for (TQVZoneArea* step : print.PrintZoneControl->TabOrder()) {
            print.PrintZoneControl->Changer(step);
            EXPECT_EQ(print.PrintZoneControl->GetActiveZone(), step);
            note(step->objectName());
        }
    });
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
