// The label editor: view geometry, hit order, drag and drop-off, keys, the
// status readout and the text panel.
#include "app/ButtonBar.h"
#include "app/CopyDesign.h"
#include "app/DesignerPage.h"
#include "app/LabelEditor.h"
#include "app/TextTools.h"
#include "components/ExtPageControl.h"
#include "components/LabelView.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/text/StringList.h"
#include "support/DocumentObjects.h"
#include "support/MainFormFixture.h"
#include "support/WidgetInput.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

class LabelEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        D().LabelView->resize(500, 400);
        f.Form().SetNotebookPage(QStringLiteral("MainPage"));
    }
    TDesignerPage& D() { return f.Form().Designer(); }
    TLabelEditor& E() { return f.Form().Editor(); }
    TModel* Face() { return f.Doc().CurrentModel(); }
    // The view pixel of a label point.
    QPoint Px(double x, double y)
    {
        const auto g = E().ViewGeometry();
        return QPoint(int(g.Origin.X + x * g.Scale + 0.5), int(g.Origin.Y + y * g.Scale + 0.5));
    }
    TClipartObject* AddClipart(double l, double t, double r, double b, QRgb colour = qRgb(0, 0, 255))
    {
        auto* c = new TClipartObject(nullptr);
        c->SetBitmap(FilledBitmap(4, 4, colour).get());
        c->SetLeft(l);
        c->SetTop(t);
        c->SetRight(r);
        c->SetBottom(b);
        Face()->AddClipart(c);
        return c;
    }
    TTextObject* AddText(double l, double t, const char* line)
    {
        auto* text = new TTextObject(nullptr);
        TStringList lines;
        lines.Add(line);
        text->SetLines(lines);
        text->SetLeft(l);
        text->SetTop(t);
        Face()->AddText(text);
        return text;
    }
    // A right-button press as the X11 window system gives it: the press,
    // then at once the request for the view's menu, which opens and takes
    // the release for itself.
    void RightPress(QPoint p)
    {
        MousePress(D().LabelView, Qt::RightButton, p);
        QContextMenuEvent request(QContextMenuEvent::Mouse, p, D().LabelView->mapToGlobal(p));
        QApplication::sendEvent(D().LabelView, &request);
    }
    void Click(QPoint p)
    {
        E().LabelViewMouseDown(p.x(), p.y());
        E().LabelViewMouseUp(p.x(), p.y());
    }

    TMainFormFixture f;
};

}  // namespace

TEST_F(LabelEditorTest, GeometryOfTheWorkedExample)
{
    // A 128 mm face in a 500 x 400 view with a 20 pixel margin.
    const auto g = E().ViewGeometry();
    ASSERT_DOUBLE_EQ(Face()->GetTemplate()->GetWidth(), 128.0);
    EXPECT_DOUBLE_EQ(g.Scale, 2.8125);
    EXPECT_DOUBLE_EQ(g.Origin.X, 70.0);
    EXPECT_DOUBLE_EQ(g.Origin.Y, 20.0);
    const TMmPoint p = E().ToMm(70 + 45, 20 + 90);
    EXPECT_DOUBLE_EQ(p.X, 16.0);
    EXPECT_DOUBLE_EQ(p.Y, 32.0);
}

TEST_F(LabelEditorTest, HitOrderTextsThenLaterClipartsThenBackground)
{
    TClipartObject* lower = AddClipart(10, 10, 60, 60);
    TClipartObject* upper = AddClipart(40, 40, 90, 90);
    // Overlap of the two cliparts: the one added later.
    Click(Px(50, 50));
    EXPECT_TRUE(upper->IsSelected());
    EXPECT_FALSE(lower->IsSelected());
    EXPECT_EQ(D().PropertiesPageControl->ActivePage(), D().ClipartTabSheet);
    // A text over a clipart wins and brings up the Text tab.
    TTextObject* text = AddText(12, 12, "Hello");
    E().LabelViewPaint();
    const TMmRect b = text->GetOuterBounds();
    Click(Px((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
    EXPECT_TRUE(text->IsSelected());
    EXPECT_FALSE(lower->IsSelected());
    EXPECT_EQ(D().PropertiesPageControl->ActivePage(), D().TextTabSheet);
    EXPECT_EQ(D().TextMemo->toPlainText(), QStringLiteral("Hello"));
    // An empty background is never hit: a press there selects nothing.
    Click(Px(120, 120));
    EXPECT_EQ(f.Doc().SelectedObject(), nullptr);
    // A background with a picture is.
    Face()->GetBackground()->SetBitmap(FilledBitmap(8, 8, qRgb(255, 0, 0)).get());
    Click(Px(120, 120));
    EXPECT_EQ(f.Doc().SelectedObject(), Face()->GetBackground());
    EXPECT_EQ(D().PropertiesPageControl->ActivePage(), D().BackgroundTabSheet);
}

TEST_F(LabelEditorTest, DragMovesByTheMouseInMillimetresAndMarksModified)
{
    TClipartObject* c = AddClipart(10, 10, 30, 30);
    f.Doc().LabelSet()->SetModified(false);
    const QPoint from = Px(20, 20);
    E().LabelViewMouseDown(from.x(), from.y());
    E().LabelViewMouseMove(from.x() + 45, from.y() + 90);
    EXPECT_DOUBLE_EQ(c->FDragOffset.X, 16.0);
    EXPECT_DOUBLE_EQ(c->GetLeft(), 26.0);
    E().LabelViewMouseUp(from.x() + 45, from.y() + 90);
    EXPECT_DOUBLE_EQ(c->GetLeft(), 26.0);
    EXPECT_DOUBLE_EQ(c->GetTop(), 42.0);
    EXPECT_DOUBLE_EQ(c->GetRight(), 46.0);
    EXPECT_DOUBLE_EQ(c->FDragOffset.X, 0.0);
    EXPECT_TRUE(f.Doc().LabelSet()->IsModified());
    EXPECT_EQ(f.Doc().CurrentObject(), nullptr);
}

TEST_F(LabelEditorTest, DropOffTheViewDeletes)
{
    struct Case {
        const char* what;
        int dx;  // pixels moved right
        bool gone;
    };
    // The view is 500 pixels wide; the clipart starts near the left edge.
    for (const Case c : {Case{"partly visible stays", 300, false}, Case{"wholly outside goes", 700, true}}) {
        TClipartObject* clip = AddClipart(0, 10, 30, 30);
        f.Doc().LabelSet()->SetModified(false);
        const QPoint from = Px(15, 20);
        E().LabelViewMouseDown(from.x(), from.y());
        E().LabelViewMouseMove(from.x() + c.dx, from.y());
        E().LabelViewMouseUp(from.x() + c.dx, from.y());
        EXPECT_EQ(Face()->IndexOfClipart(clip) < 0, c.gone) << c.what;
        EXPECT_TRUE(f.Doc().LabelSet()->IsModified()) << c.what;
        EXPECT_EQ(f.Doc().CurrentObject(), nullptr) << c.what;
        if (!c.gone)
            Face()->RemoveClipart(clip), delete clip;
    }
    // A text dropped off is removed and the Text tab is emptied.
    TTextObject* text = AddText(20, 20, "Gone");
    E().LabelViewPaint();  // the text measures itself as it is drawn
    const TMmRect b = text->GetOuterBounds();
    const QPoint from = Px((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    E().LabelViewMouseDown(from.x(), from.y());
    ASSERT_EQ(f.Doc().CurrentObject(), text);
    // The drag repaints as it goes, and the text measures itself where it is.
    E().LabelViewMouseMove(from.x() + 900, from.y());
    E().LabelViewPaint();
    E().LabelViewMouseUp(from.x() + 900, from.y());
    EXPECT_EQ(Face()->GetTextCount(), 0);
    EXPECT_TRUE(D().TextMemo->toPlainText().isEmpty());
    EXPECT_FALSE(D().TextMemo->isEnabled());
    // The background dropped off keeps its object but loses its picture.
    Face()->GetBackground()->SetBitmap(FilledBitmap(8, 8, qRgb(255, 0, 0)).get());
    const QPoint mid = Px(64, 64);
    E().LabelViewMouseDown(mid.x(), mid.y());
    E().LabelViewMouseUp(mid.x() + 2000, mid.y());
    EXPECT_TRUE(Face()->GetBackground()->IsEmpty());
}

TEST_F(LabelEditorTest, KeyTable)
{
    TClipartObject* clip = AddClipart(10, 10, 30, 30);
    TTextObject* text = AddText(60, 60, "T");
    struct Case {
        const char* what;
        TGraphicObject* selected;
        unsigned short key;
        TShiftState shift;
        double left;  // the clipart's Left afterwards
        bool consumed;
    };
    const Case cases[] = {
        {"clipart left", clip, VK_LEFT, 0, 9.9, true},
        {"clipart ctrl+right", clip, VK_RIGHT, ssCtrl, 10.9, true},
        {"text left goes to the focused control", text, VK_LEFT, 0, 10.9, false},
        {"nothing selected", nullptr, VK_RIGHT, 0, 10.9, false},
    };
    for (const Case& c : cases) {
        f.Doc().Select(c.selected);
        unsigned short key = c.key;
        E().FormKeyDown(key, c.shift);
        EXPECT_NEAR(clip->GetLeft(), c.left, 1e-9) << c.what;
        EXPECT_NEAR(clip->GetRight() - clip->GetLeft(), 20.0, 1e-9) << c.what;
        EXPECT_EQ(key == 0, c.consumed) << c.what;
    }
    // Up and Down move vertically.
    f.Doc().Select(clip);
    unsigned short down = VK_DOWN;
    E().FormKeyDown(down, 0);
    EXPECT_NEAR(clip->GetTop(), 10.1, 1e-9);
    // Delete with the background selected empties it and leaves nothing
    // selected; the key goes on.
    Face()->GetBackground()->SetBitmap(FilledBitmap(8, 8, qRgb(255, 0, 0)).get());
    f.Doc().Select(Face()->GetBackground());
    unsigned short del = VK_DELETE;
    E().FormKeyDown(del, 0);
    EXPECT_EQ(del, VK_DELETE);
    EXPECT_TRUE(Face()->GetBackground()->IsEmpty());
    EXPECT_EQ(f.Doc().SelectedObject(), nullptr);
    // Away from the designer page no key does anything.
    f.Form().SetNotebookPage(QStringLiteral("PrintPage"));
    f.Doc().Select(clip);
    unsigned short left = VK_LEFT;
    E().FormKeyDown(left, 0);
    EXPECT_EQ(left, VK_LEFT);
    EXPECT_NEAR(clip->GetLeft(), 10.9, 1e-9);
}

TEST_F(LabelEditorTest, ClipboardKeysRunTheCommandsEvenFromTheMemo)
{
    int copies = 0, pastes = 0, cuts = 0;
    QObject::connect(&E(), &TLabelEditor::copyRequested, [&] { ++copies; });
    QObject::connect(&E(), &TLabelEditor::pasteRequested, [&] { ++pastes; });
    QObject::connect(&E(), &TLabelEditor::cutRequested, [&] { ++cuts; });
    for (unsigned short k : {'C', 'V', 'X'}) {
        unsigned short key = k;
        E().FormKeyDown(key, ssCtrl);
        EXPECT_EQ(key, 0);
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(pastes, 1);
    EXPECT_EQ(cuts, 1);
}

TEST_F(LabelEditorTest, DeletingTheDraggedClipartEndsTheDragSafely)
{
    TClipartObject* clip = AddClipart(10, 10, 30, 30);
    const QPoint from = Px(20, 20);
    E().LabelViewMouseDown(from.x(), from.y());
    E().LabelViewMouseMove(from.x() + 5, from.y());
    unsigned short del = VK_DELETE;
    E().FormKeyDown(del, 0);
    EXPECT_EQ(f.Doc().CurrentObject(), nullptr);
    EXPECT_EQ(Face()->GetClipartCount(), 0);
    // The rest of the drag touches nothing (the sanitizer stage would see it).
    E().LabelViewMouseMove(from.x() + 9, from.y());
    E().LabelViewMouseUp(from.x() + 9, from.y());
    (void)clip;
}

// The view's menu takes the release of the press that opened it: the drag
// that press began must not go on without a button held.
TEST_F(LabelEditorTest, ARightPressLeavesNoDragBehindTheMenu)
{
    TClipartObject* c = AddClipart(10, 10, 30, 30);
    QMenu* menu = f.Form().CopyDesign().LabelViewPopupMenu;
    RightPress(Px(20, 20));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(c->IsSelected());  // the right press selects like a left one
    EXPECT_EQ(f.Doc().CurrentObject(), nullptr);
    menu->hide();
    MouseMove(D().LabelView, Px(60, 70));
    EXPECT_DOUBLE_EQ(c->GetLeft(), 10.0);
    EXPECT_DOUBLE_EQ(c->GetTop(), 10.0);

    // The set as saved has the clipart where it was.
    const QString path = f.Folder() + QStringLiteral("after-menu.tvd");
    f.Doc().LabelSet()->SaveToFile(path.toStdString());
    TModelSet saved;
    ASSERT_EQ(saved.LoadFromFile(path.toStdString()), loComplete);
    ASSERT_EQ(saved.GetFace(0)->GetClipartCount(), 1);
    EXPECT_DOUBLE_EQ(saved.GetFace(0)->GetClipart(0)->GetLeft(), 10.0);
    EXPECT_DOUBLE_EQ(saved.GetFace(0)->GetClipart(0)->GetTop(), 10.0);

    // The next drag starts from the stored place.
    const QPoint from = Px(20, 20);
    E().LabelViewMouseDown(from.x(), from.y());
    E().LabelViewMouseMove(from.x() + 45, from.y());
    E().LabelViewMouseUp(from.x() + 45, from.y());
    EXPECT_DOUBLE_EQ(c->GetLeft(), 26.0);
    EXPECT_DOUBLE_EQ(c->GetTop(), 10.0);
}

// Copying a design from the menu replaces the face's background object
// (and with Replace frees its texts and cliparts): the object the right
// press took must not be touched afterwards (the sanitizer stage sees it).
TEST_F(LabelEditorTest, CopyDesignFromTheMenuLeavesNoFreedObjectPressed)
{
    for (const char* button : {"AddButton", "ReplaceButton"}) {
        SCOPED_TRACE(button);
        TModelSet* set = f.Doc().LabelSet();
        set->GetJewelFront()->GetBackground()->SetBitmap(FilledBitmap(16, 16, qRgb(200, 0, 0)).get());
        f.Form().SetCurrentLabel(7);
        Face()->GetBackground()->SetBitmap(FilledBitmap(16, 16, qRgb(0, 200, 0)).get());
        AddClipart(10, 10, 30, 30);
        for (const QPoint p : {Px(60, 60), Px(20, 20)}) {
            RightPress(p);
            f.Dialogs.dialogAnswers << TMainFormFixture::Click(QString::fromLatin1(button));
            f.Form().CopyDesign().CopyDesignFromJewelFrontMenu->trigger();
            f.Form().CopyDesign().LabelViewPopupMenu->hide();
            EXPECT_EQ(f.Doc().CurrentObject(), nullptr);
            MouseMove(D().LabelView, p + QPoint(40, 30));
            E().LabelViewMouseUp(p.x() + 40, p.y() + 30);
        }
        EXPECT_EQ(Face()->GetBackground()->GetBitmap()->Canvas()->GetPixel(1, 1), TColor(0x0000C8));
    }
}

TEST_F(LabelEditorTest, ReadoutTable)
{
    struct Case {
        double value;
        const char* shown;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Values beyond the 64-bit range of hundredths saturate with their sign.
    for (const Case c : {Case{12.349, "12.34"}, Case{-0.004, "0"}, Case{40, "40"}, Case{-3.5, "-3.5"},
                         Case{1e300, "9.22337203685478e+16"}, Case{-1e300, "-9.22337203685478e+16"},
                         Case{inf, "9.22337203685478e+16"}, Case{-inf, "-9.22337203685478e+16"},
                         Case{std::nan(""), "0"}, Case{-92233720368547758.0, "-9.22337203685478e+16"}})
        EXPECT_EQ(TLabelEditor::PositionText(c.value).toStdString(), c.shown) << c.value;
    E().ShowPositionInfo(nullptr, TMmPoint(5000000, 1));
    EXPECT_EQ(f.Form().MousePositionXLabel->text().toStdString(), "-");
    EXPECT_EQ(f.Form().MousePositionYLabel->text().toStdString(), "-");
    EXPECT_EQ(f.Form().ObjectDimensionWidthLabel->text().toStdString(), "-");
    TClipartObject* clip = AddClipart(1.5, 2.25, 31.5, 42.25);
    E().ShowPositionInfo(clip, TMmPoint(3, 4));
    EXPECT_EQ(f.Form().MousePositionXLabel->text().toStdString(), "3");
    EXPECT_EQ(f.Form().ObjectDimensionXLabel->text().toStdString(), "1.5");
    EXPECT_EQ(f.Form().ObjectDimensionYLabel->text().toStdString(), "2.25");
    EXPECT_EQ(f.Form().ObjectDimensionWidthLabel->text().toStdString(), "30");
    EXPECT_EQ(f.Form().ObjectDimensionHeightLabel->text().toStdString(), "40");
}

TEST_F(LabelEditorTest, TheReadoutShowsAStraightTextsMeasuredSizeAndACircularTextsBox)
{
    const auto shows = [&](double left, double top, double width, double height) {
        EXPECT_EQ(f.Form().ObjectDimensionXLabel->text(), TLabelEditor::PositionText(left));
        EXPECT_EQ(f.Form().ObjectDimensionYLabel->text(), TLabelEditor::PositionText(top));
        EXPECT_EQ(f.Form().ObjectDimensionWidthLabel->text(), TLabelEditor::PositionText(width));
        EXPECT_EQ(f.Form().ObjectDimensionHeightLabel->text(), TLabelEditor::PositionText(height));
    };
    // A new text, as the New Text button makes it, then typed and made
    // larger: the readout follows what the view measured each time.
    f.Form().TextTools().TextNewTextButtonClick();
    auto* text = dynamic_cast<TTextObject*>(f.Doc().SelectedObject());
    ASSERT_NE(text, nullptr);
    D().TextMemo->setPlainText(QStringLiteral("Summer songs for the long drive home"));
    E().LabelViewPaint();
    const double wide = text->GetMeasuredRight() - text->GetLeft();
    const double tall = text->GetMeasuredBottom() - text->GetTop();
    ASSERT_GT(wide, 3 * tall);
    shows(text->GetLeft(), text->GetTop(), wide, tall);
    f.Form().TextTools().TextGrowButtonClick();
    f.Form().TextTools().TextGrowButtonClick();
    E().LabelViewPaint();
    EXPECT_GT(text->GetMeasuredBottom() - text->GetTop(), tall);
    shows(text->GetLeft(), text->GetTop(), text->GetMeasuredRight() - text->GetLeft(),
          text->GetMeasuredBottom() - text->GetTop());

    // A circular text is placed by its box.
    TTextObject* circle = AddText(20, 30, "Round and round");
    circle->SetCircleText(true);
    circle->SetRight(70);
    circle->SetBottom(80);
    f.Doc().Select(circle);
    E().LabelViewPaint();
    shows(20, 30, 50, 50);
}

TEST_F(LabelEditorTest, TextPanelFollowsTheTextWithoutMarkingIt)
{
    TTextObject* text = AddText(20, 20, "One");
    text->Lines().Add("Two");
    text->SetCircleText(true);
    text->SetModified(false);
    E().ShowTextProperties(text);
    EXPECT_EQ(D().TextMemo->toPlainText(), QStringLiteral("One\nTwo"));
    EXPECT_FALSE(text->IsModified());
    EXPECT_TRUE(D().TextBoldButton->isEnabled());
    EXPECT_TRUE(D().TextCircleTextButton->isChecked());
    EXPECT_FALSE(D().TextCircleTextToolbar->isHidden());
    E().ShowTextProperties(nullptr);
    EXPECT_TRUE(D().TextMemo->toPlainText().isEmpty());
    EXPECT_FALSE(D().TextMemo->isEnabled());
    EXPECT_FALSE(D().TextCenterButton->isEnabled());
    EXPECT_TRUE(D().TextCircleTextToolbar->isHidden());
}

TEST_F(LabelEditorTest, FaceButtonsSwitchFacesOnlyOnAChange)
{
    int changes = 0;
    QObject::connect(&f.Doc(), &TDocument::faceChanged, [&] { ++changes; });
    D().PropertiesPageControl->SetActivePage(D().TextTabSheet);
    D().MainPageControl->SetActivePage(D().MainCurrentDesignTabSheet);
    D().FaceButtons[0]->click();
    EXPECT_EQ(changes, 0);
    D().FaceButtons[7]->click();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.Form().CurrentLabelIndex(), 7);
    EXPECT_EQ(f.Doc().CurrentModel(), f.Doc().LabelSet()->GetTrayCard());
    EXPECT_EQ(f.Form().NotebookPage(), QStringLiteral("MainPage"));
}

TEST_F(LabelEditorTest, PaintDrawsTheFaceIntoTheOffscreenBitmap)
{
    AddClipart(0, 0, 128, 128, qRgb(255, 0, 0))->SetTransparent(false);
    E().LabelViewPaint();
    const QImage& image = f.Form().Editor().PaintBitmap().Image();
    ASSERT_EQ(image.size(), QSize(500, 400));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));                        // margin stays white
    EXPECT_EQ(image.pixel(250, 200) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);  // the clipart, opaque
}
