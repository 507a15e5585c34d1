// The wizard of the single edition works on faces of its own edition: a
// clipart copied from the designer's CD 1 into the working face through the
// label view's popup finishes onto the chosen face, and the title is drawn
// at the size the designer draws it after Finish.
#include "app/CopyDesign.h"
#include "app/DesignerPage.h"
#include "app/LabelEditor.h"
#include "app/ProgramFolder.h"
#include "app/Wizard.h"
#include "components/LabelView.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Colors.h"
#include "single-edition/SingleEditionProfile.h"
#include "support/EventWait.h"
#include "support/SingleMainFormFixture.h"
#include <QApplication>
#include <QLabel>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

void ClickFinish(TSingleMainForm& form)
{
    auto* finish = form.findChild<QPushButton*>(QStringLiteral("WizardToDesignerButton"));
    ASSERT_NE(finish, nullptr);
    finish->click();
}

// The label view drawn at a fixed size.
QImage ViewImage(TSingleMainForm& form)
{
    TLabelView* view = form.Designer().LabelView;
    view->resize(500, 400);
    return view->grab().toImage();
}

// Height in millimetres of the text's ink: the rows of the view inside
// the text's box (a little wider) that hold a pixel of its colour.
double InkHeight(TSingleMainForm& form, const QImage& image, const TTextObject* text)
{
    const auto g = form.Editor().ViewGeometry();
    const int left = int(g.Origin.X + text->GetLeft() * g.Scale) - 4;
    const int right = int(g.Origin.X + text->GetMeasuredRight() * g.Scale) + 4;
    const int top = int(g.Origin.Y + text->GetTop() * g.Scale) - 4;
    const int bottom = int(g.Origin.Y + text->GetMeasuredBottom() * g.Scale) + 4;
    const QColor ink = ColorToQColor(text->GetFontColor());
    int first = -1, last = -1;
    for (int y = std::max(0, top); y <= std::min(image.height() - 1, bottom); ++y)
        for (int x = std::max(0, left); x <= std::min(image.width() - 1, right); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) <
                60) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    return first < 0 ? 0 : (last - first + 1) / g.Scale;
}

}  // namespace

TEST(SingleWizard, ADesignerClipartCopiedThroughThePopupFinishesOntoTheChosenFace)
{
    TSingleMainFormFixture f;
    QTemporaryDir dir;
    const QString red = dir.filePath(QStringLiteral("red.png"));
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(QColor(220, 20, 20));
    ASSERT_TRUE(picture.save(red));
    f.Form().SetCurrentLabel(0);
    ASSERT_TRUE(f.Form().AddClipartImage(PathToAnsi(red)));

    f.Form().SetNotebookPage(QStringLiteral("WizardPage"));
    TWizard& w = f.Form().Wizard();
    w.LabelButtons[3]->click();  // the tray card
    TModel* working = f.Doc().WizardModel();
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(&working->GetRules(), &SingleEditionRules());
    TCopyDesign& copy = f.Form().CopyDesign();
    copy.LabelViewPopupMenuPopup();
    ASSERT_TRUE(copy.CopyDesignFromCD1Menu->isEnabled());
    copy.CopyDesignFromCD1Menu->trigger();
    ASSERT_EQ(working->GetClipartCount(), 1);

    ClickFinish(f.Form());
    EXPECT_EQ(f.Form().NotebookPage(), "MainPage");
    TModel* tray = f.Doc().LabelSet()->GetTrayCard();
    EXPECT_EQ(f.Form().CurrentModel(), tray);
    ASSERT_EQ(tray->GetClipartCount(), 1);
    const TBitmap* bitmap = tray->GetClipart(0)->GetBitmap();
    ASSERT_FALSE(bitmap->Empty());
    const QColor centre = bitmap->Image().pixelColor(bitmap->Width() / 2, bitmap->Height() / 2);
    EXPECT_NEAR(centre.red(), 220, 12);
    EXPECT_NEAR(centre.green(), 20, 12);
    EXPECT_NEAR(centre.blue(), 20, 12);
    EXPECT_EQ(f.Doc().LabelSet()->GetCD1()->GetClipartCount(), 1);
    EXPECT_TRUE(f.Doc().LabelSet()->IsModified());
}

TEST(SingleWizard, TheTitleKeepsItsSizeThroughFinish)
{
    TSingleMainFormFixture f;
    f.Form().SetNotebookPage(QStringLiteral("WizardPage"));
    TWizard& w = f.Form().Wizard();
    w.LabelButtons[3]->click();
    w.TextButtons[0]->click();  // the title
    TModel* working = f.Doc().WizardModel();
    ASSERT_EQ(working->GetTextCount(), 1);
    f.Doc().Select(nullptr);
    const QImage inWizard = ViewImage(f.Form());
    const TTextObject* title = working->GetText(0);
    const double wizardWidth = title->GetMeasuredRight() - title->GetLeft();
    const double wizardInk = InkHeight(f.Form(), inWizard, title);

    ClickFinish(f.Form());
    TModel* tray = f.Doc().LabelSet()->GetTrayCard();
    ASSERT_EQ(tray->GetTextCount(), 1);
    const TTextObject* finished = tray->GetText(0);
    f.Doc().Select(nullptr);
    const QImage inDesigner = ViewImage(f.Form());
    const double designerInk = InkHeight(f.Form(), inDesigner, finished);
    const QString artefacts = QStringLiteral(TAVRUNE_ARTEFACTS);
    QDir().mkpath(artefacts);
    inWizard.save(artefacts + "/SingleWizardTitle.png");
    inDesigner.save(artefacts + "/SingleWizardTitleFinished.png");

    // The same height on the face, within a pixel of either view.
    EXPECT_GT(wizardInk, 2);
    EXPECT_NEAR(designerInk, wizardInk, 0.5);
    EXPECT_NEAR(finished->GetMeasuredRight() - finished->GetLeft(), wizardWidth, 0.3);
}

// The readout of a new Title shows the size the view measures when it draws
// it, not the unmeasured edges of a text never drawn, without a mouse move.
TEST(SingleWizard, ANewTitleShowsItsMeasuredSizeAtOnce)
{
    TSingleMainFormFixture f;
    TSingleMainForm& form = f.Form();
    form.FFirstShow = false;
    form.resize(900, 700);
    form.show();
    form.SetNotebookPage(QStringLiteral("WizardPage"));
    TWizard& w = form.Wizard();
    w.LabelButtons[0]->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !form.Editor().PaintBitmap().Empty(); }, 5000));
    w.TextButtons[0]->click();  // the title
    const TTextObject* title = w.FWizardTexts[0];
    ASSERT_NE(title, nullptr);
    // Drawn, the text knows its size.
    ASSERT_TRUE(ProcessEventsUntil([&] { return title->GetMeasuredBottom() < 100; }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(form.ObjectDimensionWidthLabel->text().toStdString(),
              TLabelEditor::PositionText(title->GetMeasuredRight() - title->GetLeft()).toStdString());
    EXPECT_EQ(form.ObjectDimensionHeightLabel->text().toStdString(),
              TLabelEditor::PositionText(title->GetMeasuredBottom() - title->GetTop()).toStdString());
}
