// Every control of the designer's window stays within reach whatever size
// the window is made: a window manager keeps it at its minimum size, where
// every page shows all its controls and a label view of at least
// 220 x 220 pixels; made smaller all the same (no window manager), the
// window scrolls to each of them.
#include "app/DesignerPage.h"
#include "app/PrintPage.h"
#include "components/LabelView.h"
#include "components/PanelController.h"
#include "support/MainFormFixture.h"
#include "support/ReachableControls.h"
#include "support/WindowPagesReach.h"
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// What cannot be reached on each page of the window, the print page with
// each of its steps open.
QStringList UnreachableOnTheDesignersPages(TMainForm& form)
{
    return UnreachableOnEachPage(form, [&](const TNoteUnreachable& note) {
        TPrintPage& print = form.PrintPage();
        for (TPanelController* step : {print.PrintCalibratePanelController, print.PrintSelectPanelController,
                                       print.PrintPrintPanelController, print.PaperTypePanelController}) {
            if (!step->isVisible())
                continue;
            step->SetExpanded(true);
            EXPECT_TRUE(step->Expanded()) << step->objectName().toStdString();
            note(step->objectName());
        }
    });
}

QSize ViewSize(TMainForm& form)
{
    form.SetNotebookPage(QStringLiteral("MainPage"));
    SettleLayout();
    return form.Designer().LabelView->size();
}

}  // namespace

TEST(WindowReach, AtItsMinimumSizeTheDesignerShowsEveryControlAndAUsableLabelView)
{
    TMainFormFixture f;
    // A face with something on it, so that every print step opens.
    f.EditCurrentFace();
    f.Form().show();
    SettleLayout();
    // What a window manager does with a request for 200 x 150.
    f.Form().resize(200, 150);
    SettleLayout();
    EXPECT_EQ(f.Form().size(), f.Form().minimumSize());
    const QSize view = ViewSize(f.Form());
    EXPECT_GE(view.width(), 220);
    EXPECT_GE(view.height(), 220);
    EXPECT_EQ(UnreachableOnTheDesignersPages(f.Form()).join(QLatin1Char('\n')).toStdString(), "");
    // Nothing of the window needs scrolling at that size.
    if (auto* box = f.Form().findChild<QScrollArea*>(QStringLiteral("MainScrollBox"))) {
        EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
    }
}

TEST(WindowReach, MadeSmallerThanItsMinimumTheDesignerScrollsToEveryControl)
{
    TMainFormFixture f;
    f.EditCurrentFace();
    f.Form().show();
    SettleLayout();
    // What the window system does without a window manager.
    f.Form().windowHandle()->resize(200, 150);
    SettleLayout();
    ASSERT_EQ(f.Form().size(), QSize(200, 150));
    const QSize view = ViewSize(f.Form());
    EXPECT_GE(view.width(), 220);
    EXPECT_GE(view.height(), 220);
    EXPECT_EQ(UnreachableOnTheDesignersPages(f.Form()).join(QLatin1Char('\n')).toStdString(), "");
}
