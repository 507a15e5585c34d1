// The Text tab: the memo as the text's editor, font, colour and size,
// style, alignment and rotation, new texts and centring, deleting, and
// circular text with its start angle and radius.
#include "app/ButtonBar.h"
#include "app/DesignerPage.h"
#include "app/LabelEditor.h"
#include "app/MemoLines.h"
#include "app/TextTools.h"
#include "app/Wizard.h"
#include "components/PlusSpinEdit.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "model/TextObject.h"
#include "platform/application/DialogService.h"
#include "platform/text/StringList.h"
#include "support/MainFormFixture.h"
#include "support/WidgetInput.h"
#include "support/DocumentObjects.h"
#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace {

// A text with the lines, added to the current face and selected alone
// through the document: the text panel follows.
TTextObject* AddSelectedText(TDocument& document, std::initializer_list<const char*> lines)
{
    // The text is created without a parent; its lines are filled before it joins the current face,
    // and Select then makes it the document's selection.
    auto* text = new TTextObject(nullptr);
    for (const char* line : lines)
        text->Lines().Add(line);
    document.CurrentModel()->AddText(text);
    document.Select(text);
    return text;
}

// Shared setup for the text tests: short accessors into the main form, plus Repaints, which counts
// the document's contentChanged signals so a test can check that a handler asked for a repaint.
struct Fixture {
    TMainFormFixture f;
    TMainForm& Form() { return f.Form(); }
    TDesignerPage& D() { return f.Form().Designer(); }
    TTextTools& Tools() { return f.Form().TextTools(); }
    TModelSet* Set() { return f.Form().LabelSet(); }
    TModel* Face() { return f.Doc().CurrentModel(); }
    // Selects a text as a click on it does, then forgets every flag.
    TTextObject* Selected(std::initializer_list<const char*> lines = {"Hello", "World"})
    {
        TTextObject* text = AddSelectedText(f.Doc(), lines);
        // Clearing the flag after adding and selecting means a test sees only the modification its
        // own action makes.
        Set()->SetModified(false);
        return text;
    }
    int Repaints = 0;
    Fixture()
    {
        QObject::connect(&f.Doc(), &TDocument::contentChanged, [this] { ++Repaints; });
    }
};

TEST(TextTools, MemoTextFollowsTheStringListLineRules)
{
    struct Case {
        QString Text;
        std::vector<AnsiString> Lines;
    };
    // Empty text gives no lines; a trailing newline adds no empty line; a lone newline gives one
    // empty line; CR, CRLF and LF all split; a letter outside ASCII is converted into the design's
    // single-byte form.
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("one"), {"one"}},
        {QStringLiteral("one\n"), {"one"}},
        {QStringLiteral("\n"), {""}},
        {QStringLiteral("a\r\nb\rc\nd"), {"a", "b", "c", "d"}},
        {QStringLiteral("a\n\nb"), {"a", "", "b"}},
        {QString::fromUtf8("caf\xc3\xa9"), {"caf\xe9"}},
    };
    for (const Case& c : cases) {
        TStringList lines;
        // The stale line checks that TextToLines replaces the list's contents instead of appending
        // to them.
        lines.Add("stale");
        TTextTools::TextToLines(c.Text, lines);
        std::vector<AnsiString> got;
        for (int i = 0; i < lines.Count(); ++i)
            got.push_back(lines[i]);
        EXPECT_EQ(got, c.Lines) << c.Text.toStdString();
    }
}

TEST(TextTools, TheMemoIsTheSelectedTextsEditor)
{
    Fixture x;
    TTextObject* text = AddSelectedText(x.f.Doc(), {"Hello", "World"});
    x.Set()->SetModified(false);
    // Filling the memo changes nothing.
    x.Form().Editor().ShowTextProperties(text);
    EXPECT_EQ(x.D().TextMemo->toPlainText(), QStringLiteral("Hello\nWorld"));
    EXPECT_FALSE(x.Set()->IsModified());
    EXPECT_EQ(TextLines(text), (std::vector<AnsiString>{"Hello", "World"}));

    // Typing goes straight into the text.
    x.D().TextMemo->moveCursor(QTextCursor::End);
    // The caret is at the end, so the letter joins the last line: "World" becomes "Worldx".
    x.D().TextMemo->insertPlainText(QStringLiteral("x"));
    EXPECT_EQ(TextLines(text), (std::vector<AnsiString>{"Hello", "Worldx"}));
    EXPECT_TRUE(x.Set()->IsModified());

    // A line break typed at the end adds no line yet.
    x.D().TextMemo->insertPlainText(QStringLiteral("\n"));
    // The memo now ends in a newline, but by string-list rules a trailing line break gives no
    // empty last line, so the text keeps two lines.
    EXPECT_EQ(TextLines(text).size(), 2u);

    // A cleared memo leaves a text without lines, not one empty line.
    x.D().TextMemo->clear();
    EXPECT_EQ(text->Lines().Count(), 0);
    // A text without lines is expected to have nothing to hit, even at its own top-left corner.
    EXPECT_FALSE(text->HitTest(TMmPoint(text->GetLeft(), text->GetTop())));

    // While the panel is being filled the memo's changes are not edits.
    TTextObject other(nullptr);
    other.Lines().Add("ignored");
    // Showing another text fills the memo from it; the memo's change must not write into the
    // selected text, which keeps its zero lines.
    x.Form().Editor().ShowTextProperties(&other);
    ASSERT_EQ(x.D().TextMemo->toPlainText(), QStringLiteral("ignored"));
    EXPECT_EQ(text->Lines().Count(), 0);
    x.Form().Editor().ShowTextProperties(text);

    // Without a selected text the memo edits nothing.
    x.f.Doc().Deselect(text);
    // With the text deselected, a change of the memo has no text to go into.
    x.D().TextMemo->setPlainText(QStringLiteral("nobody"));
    EXPECT_EQ(text->Lines().Count(), 0);
}

TEST(TextTools, GrowAndShrinkStepOnePointWithTheHeightAtNinetySixDpi)
{
    struct Case {
        int Size;
        bool Grow;
        int NewSize, NewHeight;
    };
    // The height follows -(size*96)/72 with integer division truncating toward zero: 17 gives
    // -1632/72 = -22, 15 gives -20, 73 gives -7008/72 = -97, and 1 gives -96/72 = -1.
    const Case cases[] = {{16, true, 17, -22}, {16, false, 15, -20}, {72, true, 73, -97}, {2, false, 1, -1}};
    for (const Case& c : cases) {
        Fixture x;
        TTextObject* text = x.Selected();
        text->SetFontSize(c.Size);
        // Sets the height that matches the size, so each case starts from a consistent font.
        text->SetFontHeight(-(c.Size * 96) / 72);
        if (c.Grow)
            x.Tools().TextGrowButtonClick();
        else
            x.Tools().TextShrinkButtonClick();
        EXPECT_EQ(text->GetFontSize(), c.NewSize) << c.Size;
        EXPECT_EQ(text->GetFontHeight(), c.NewHeight) << c.Size;
        // The memo's own font stays at 12 points whatever size the text has.
        EXPECT_EQ(x.D().TextMemo->font().pointSize(), 12);
    }

    // A 1-point text does not shrink, but the view repaints and the
    // readout shows the object.
    Fixture x;
    TTextObject* text = x.Selected();
    text->SetFontSize(1);
    text->SetFontHeight(-1);
    text->SetLeft(12.5);
    x.Set()->SetModified(false);
    // Both readouts get known values first, so the checks below show the handler reset the mouse
    // readout to "-" and wrote the object's left edge, 12.5, into the dimension readout.
    x.Form().MousePositionXLabel->setText(QStringLiteral("7"));
    x.Form().ObjectDimensionXLabel->setText(QStringLiteral("?"));
    const int before = x.Repaints;
    x.Tools().TextShrinkButtonClick();
    EXPECT_EQ(text->GetFontSize(), 1);
    EXPECT_EQ(text->GetFontHeight(), -1);
    EXPECT_FALSE(x.Set()->IsModified());
    // Exactly one repaint, although nothing changed and the set stays unmodified.
    EXPECT_EQ(x.Repaints, before + 1);
    EXPECT_EQ(x.Form().MousePositionXLabel->text(), QStringLiteral("-"));
    EXPECT_EQ(x.Form().ObjectDimensionXLabel->text(), QStringLiteral("12.5"));
}

TEST(TextTools, RotateStepsToTheNextQuarterTurn)
{
    // Angles are in tenths of a degree: each step goes to the next multiple of 900 above, so 450
    // becomes 900, and 2700 and 3150 both wrap to 0 instead of 3600.
    const std::pair<int, int> steps[] = {{0, 900},   {900, 1800}, {1800, 2700}, {2700, 0},
                                         {450, 900}, {3150, 0},   {-450, 900},  {-2000, -900}};
    Fixture x;
    TTextObject* text = x.Selected();
    for (const auto& [from, to] : steps) {
        text->SetRotation(from);
        // The button is pressed down first so the check below shows the handler lets it up again.
        x.D().TextRotateButton->setDown(true);
        x.Tools().TextRotateButtonClick();
        EXPECT_EQ(text->GetRotation(), to) << from;
        EXPECT_FALSE(x.D().TextRotateButton->isDown());
    }
}

TEST(TextTools, NewTextIsCentredOnTheFaceAndMovedOffAnIdenticalOne)
{
    struct Case {
        int Face;
        double Corner;
    };
    // Face 0 expects a new text's top-left corner at 39 mm on both axes, face 6 at 40.5 mm; the
    // second new text is expected at that corner plus 2 mm.
    for (const Case& c : {Case{0, 39.0}, Case{6, 40.5}}) {
        Fixture x;
        x.Form().SetCurrentLabel(c.Face);
        x.Set()->SetModified(false);
        x.Tools().TextNewTextButtonClick();
        TModel* face = x.Face();
        ASSERT_EQ(face->GetTextCount(), 1);
        TTextObject* first = face->GetText(0);
        EXPECT_EQ(first->GetLeft(), c.Corner);
        EXPECT_EQ(first->GetTop(), c.Corner);
        EXPECT_EQ(TextLines(first), (std::vector<AnsiString>{"Your text here..."}));
        EXPECT_EQ(x.Form().SelectedObject(), first);
        EXPECT_TRUE(x.Set()->IsModified());
        // The memo holds the placeholder, all selected, so typing replaces it.
        const QTextCursor cursor = x.D().TextMemo->textCursor();
        EXPECT_EQ(cursor.selectedText(), QStringLiteral("Your text here..."));

        // A second one, while the first keeps its measured extent, is moved
        // 2 mm right and down; only the new one stays selected.
        x.Tools().TextNewTextButtonClick();
        ASSERT_EQ(face->GetTextCount(), 2);
        EXPECT_EQ(face->GetText(1)->GetLeft(), c.Corner + 2);
        EXPECT_EQ(face->GetText(1)->GetTop(), c.Corner + 2);
        EXPECT_FALSE(first->IsSelected());
        EXPECT_EQ(x.Form().SelectedObject(), face->GetText(1));
    }
}

TEST(TextTools, CentreAndCircularTextPlacement)
{
    Fixture x;
    TTextObject* text = x.Selected({"Centre me"});
    TTemplate* layout = x.Face()->GetTemplate();
    x.Tools().TextCenterButtonClick();
    const double width = text->GetMeasuredRight() - text->GetLeft();
    const double height = text->GetMeasuredBottom() - text->GetTop();
    EXPECT_GT(width, 0);
    // Horizontally the text is centred on the template: left = (template width - text width) / 2.
    // Vertically its top sits a quarter of its height above the middle.
    EXPECT_NEAR(text->GetLeft(), (layout->GetWidth() - width) / 2, 1e-9);
    EXPECT_NEAR(text->GetTop(), layout->GetHeight() / 2 - height / 4, 1e-9);

    // Straight to circular: the trim box of the disc, with the toolbar shown.
    x.Tools().TextCircleTextButtonClick();
    EXPECT_TRUE(text->GetCircleText());
    // Circular text takes a box from 5 to 123 mm on both axes.
    EXPECT_EQ(text->GetBounds().Left, 5);
    EXPECT_EQ(text->GetTop(), 5);
    EXPECT_EQ(text->GetRight(), 123);
    EXPECT_EQ(text->GetBottom(), 123);
    EXPECT_FALSE(x.D().TextCircleTextToolbar->isHidden());

    // Radius steps keep the centre: 0.5 mm on each side.
    x.Tools().TextShrinkRadiusButtonClick();
    EXPECT_EQ(text->GetLeft(), 5.5);
    EXPECT_EQ(text->GetTop(), 5.5);
    EXPECT_EQ(text->GetRight(), 122.5);
    EXPECT_EQ(text->GetBottom(), 122.5);
    x.Tools().TextGrowRadiusButtonClick();
    x.Tools().TextGrowRadiusButtonClick();
    EXPECT_EQ(text->GetLeft(), 4.5);
    EXPECT_EQ(text->GetRight(), 123.5);

    // Back to straight: centred again, toolbar hidden.
    x.Tools().TextCircleTextButtonClick();
    EXPECT_FALSE(text->GetCircleText());
    // Leaving circular mode centres the text horizontally again, by the same formula as the Centre
    // button.
    EXPECT_NEAR(text->GetLeft(), (layout->GetWidth() - (text->GetMeasuredRight() - text->GetLeft())) / 2, 1e-9);
    EXPECT_TRUE(x.D().TextCircleTextToolbar->isHidden());

    // Radius buttons leave straight text alone.
    const double left = text->GetLeft();
    // With straight text the radius handler must leave the position unchanged.
    x.Tools().TextShrinkRadiusButtonClick();
    EXPECT_EQ(text->GetLeft(), left);

    // A spine is narrower than 50 mm: the circle gets a 50 mm wide box.
    Fixture spine;
    // Face 1 is the spine: the circle's box is expected to be 0 to 50 mm wide and 0 to 123 mm
    // tall.
    spine.Form().SetCurrentLabel(1);
    TTextObject* onSpine = spine.Selected({"Spine"});
    spine.Tools().TextCircleTextButtonClick();
    EXPECT_EQ(onSpine->GetLeft(), 0);
    EXPECT_EQ(onSpine->GetTop(), 0);
    EXPECT_EQ(onSpine->GetRight(), 50);
    EXPECT_EQ(onSpine->GetBottom(), 123);
}

TEST(TextTools, StartAngleWrapsAndTheSpinEditFollows)
{
    struct Case {
        double From;
        std::function<void(TTextTools&)> Click;
        double To;
    };
    // Each result wraps into [0, 360): 355 + 10 gives 5, 0 - 1 gives 359, 5 - 10 gives 355, 359 +
    // 1 gives 0, and 90 - 450 = -360 gives 0.
    const Case cases[] = {
        {355, [](TTextTools& t) { t.TextIncreaseStartAngle10Click(); }, 5},
        {0, [](TTextTools& t) { t.TextDecreaseStartAngleClick(); }, 359},
        {5, [](TTextTools& t) { t.TextDecreaseStartAngle10Click(); }, 355},
        {359, [](TTextTools& t) { t.TextIncreaseStartAngleClick(); }, 0},
        {90, [](TTextTools& t) { t.ChangeStartAngle(-450); }, 0},
    };
    for (const Case& c : cases) {
        Fixture x;
        TTextObject* text = x.Selected();
        x.Tools().TextCircleTextButtonClick();
        text->SetCircleTextStartAngleDeg(c.From);
        x.Set()->SetModified(false);
        c.Click(x.Tools());
        const double got = text->GetCircleTextStartAngleDeg();
        // Adding 0.5 before fmod and subtracting it after turns a result just below 360 into one
        // just below 0, so a wrap to 0 compares right: 359.9999 gives 0.4999 - 0.5 = -0.0001.
        EXPECT_NEAR(std::fmod(got + 0.5, 360.0) - 0.5, c.To, 1e-6) << c.From;
        // The spin edit need only be within 0.051 of the stored angle, not equal to it.
        EXPECT_NEAR(x.D().CircleTextStartAngleSpinEdit->Value(), got, 0.051) << c.From;
        EXPECT_GE(got, 0);
        EXPECT_LT(got, 360);
        EXPECT_TRUE(x.Set()->IsModified());
    }

    // The spin edit itself sets the angle.
    Fixture x;
    TTextObject* text = x.Selected();
    x.Tools().TextCircleTextButtonClick();
    // Setting the spin edit's value is expected to reach the text without any button click.
    x.D().CircleTextStartAngleSpinEdit->setfValue(42);
    EXPECT_NEAR(text->GetCircleTextStartAngleDeg(), 42, 1e-9);
}

TEST(TextTools, NothingSelectedDisablesTheEditorAndTheHandlersChangeNothing)
{
    Fixture x;
    TTextObject* text = x.Selected({"Quiet"});
    x.f.Doc().Deselect(text);
    TDesignerPage& d = x.D();
    // With no text selected, every one of these editing widgets must be disabled; only New Text
    // stays enabled, since it needs no selection.
    const QWidget* disabled[] = {d.TextShrinkButton,
                                 d.TextGrowButton,
                                 d.TextCenterButton,
                                 d.TextFontButton,
                                 d.TextColorButton,
                                 d.TextLeftJustifyButton,
                                 d.TextCenterJustifyButton,
                                 d.TextRightJustifyButton,
                                 d.TextDeleteTextButton,
                                 d.TextBoldButton,
                                 d.TextItalicButton,
                                 d.TextUnderlineButton,
                                 d.TextMemo,
                                 d.TextRotateButton,
                                 d.TextCircleTextButton};
    for (const QWidget* w : disabled)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(d.TextNewTextButton->isEnabled());
    EXPECT_TRUE(d.TextCircleTextToolbar->isHidden());

    x.Set()->SetModified(false);
    // Answers are queued for both choosers, so a chooser shown by mistake would take them and
    // change the text; the final check shows neither was offered.
    x.f.Dialogs.fontAnswers << QFont(QStringLiteral("Courier"), 30);
    x.f.Dialogs.colorAnswers << QColor(Qt::red);
    TTextTools& t = x.Tools();
    // The wizard's style buttons stay enabled and call these; a pressed one
    // springs back up.
    QToolButton* wizardBoldButton = x.Form().Wizard().WizardTextBoldButton;
    wizardBoldButton->click();
    const bool wizardBold = wizardBoldButton->isChecked();
    // Each handler is called directly, as the wizard's buttons can call them; none may change the
    // unselected text or mark the set.
    for (auto handler :
         {&TTextTools::TextBoldButtonClick, &TTextTools::TextItalicButtonClick, &TTextTools::TextUnderlineButtonClick,
          &TTextTools::TextFontButtonClick, &TTextTools::TextColorButtonClick, &TTextTools::TextGrowButtonClick,
          &TTextTools::TextShrinkButtonClick, &TTextTools::TextRotateButtonClick,
          &TTextTools::TextLeftJustifyButtonClick, &TTextTools::TextCircleTextButtonClick,
          &TTextTools::TextIncreaseStartAngle10Click, &TTextTools::TextDeleteTextButtonClick,
          &TTextTools::TextClearTextButtonClick, &TTextTools::TextCenterButtonClick})
        (t.*handler)();
    EXPECT_FALSE(wizardBold);
    EXPECT_FALSE(x.Set()->IsModified());
    EXPECT_EQ(x.Face()->GetTextCount(), 1);
    // No style bits and size 16 are the new text's values, unchanged by any handler above.
    EXPECT_EQ(text->GetFontStyle().Bits(), 0);
    EXPECT_EQ(text->GetFontSize(), 16);
    EXPECT_EQ(TextLines(text), (std::vector<AnsiString>{"Quiet"}));
    // No chooser was even offered.
    EXPECT_TRUE(x.f.Dialogs.shown.isEmpty());
}

TEST(TextTools, EveryEditMarksTheSetModified)
{
    struct Case {
        const char* Name;
        std::function<void(Fixture&, TTextObject*)> Prepare;  // may be empty
        std::function<void(Fixture&)> Run;
        bool Modified;
    };
    // Prepares the cases that need circular text: it turns circular mode on, then clears the flag
    // so only the case's own action counts.
    auto circular = [](Fixture& x, TTextObject*) {
        x.Tools().TextCircleTextButtonClick();
        x.Set()->SetModified(false);
    };
    // Wraps a pointer to a handler of TTextTools into a Run callback that calls it on the
    // fixture's tools.
    auto run = [](void (TTextTools::*h)()) { return [h](Fixture& x) { (x.Tools().*h)(); }; };
    // A case expects no modification when nothing changes: the memo is refilled with the same
    // text, a chooser is cancelled with no answer queued, left alignment is already set, or the
    // spin edit handler runs on an unchanged angle.
    const Case cases[] = {
        {"memo typing", {}, [](Fixture& x) { x.D().TextMemo->insertPlainText(QStringLiteral("!")); }, true},
        {"memo refilled alike",
         {},
         [](Fixture& x) { x.D().TextMemo->setPlainText(QStringLiteral("Hello\nWorld")); },
         false},
        {"font chosen",
         [](Fixture& x, TTextObject*) { x.f.Dialogs.fontAnswers << QFont(QStringLiteral("Courier"), 20); },
         run(&TTextTools::TextFontButtonClick), true},
        {"font cancelled", {}, run(&TTextTools::TextFontButtonClick), false},
        {"colour chosen", [](Fixture& x, TTextObject*) { x.f.Dialogs.colorAnswers << QColor(0, 0, 255); },
         run(&TTextTools::TextColorButtonClick), true},
        {"colour cancelled", {}, run(&TTextTools::TextColorButtonClick), false},
        {"grow", {}, run(&TTextTools::TextGrowButtonClick), true},
        {"shrink", {}, run(&TTextTools::TextShrinkButtonClick), true},
        {"bold", {}, run(&TTextTools::TextBoldButtonClick), true},
        {"italic", {}, run(&TTextTools::TextItalicButtonClick), true},
        {"underline", {}, run(&TTextTools::TextUnderlineButtonClick), true},
        {"left justify (already left)", {}, run(&TTextTools::TextLeftJustifyButtonClick), false},
        {"centre justify", {}, run(&TTextTools::TextCenterJustifyButtonClick), true},
        {"right justify", {}, run(&TTextTools::TextRightJustifyButtonClick), true},
        {"rotate", {}, run(&TTextTools::TextRotateButtonClick), true},
        {"new text", {}, run(&TTextTools::TextNewTextButtonClick), true},
        {"centre on label", {}, run(&TTextTools::TextCenterButtonClick), true},
        {"delete", {}, run(&TTextTools::TextDeleteTextButtonClick), true},
        {"clear text", {}, run(&TTextTools::TextClearTextButtonClick), true},
        {"clear all texts", {}, run(&TTextTools::TextClearAllTextsButtonClick), true},
        {"circular on", {}, run(&TTextTools::TextCircleTextButtonClick), true},
        {"circular off", circular, run(&TTextTools::TextCircleTextButtonClick), true},
        {"inward / outward", circular, run(&TTextTools::TextCircleTextOutwardButtonClick), true},
        {"start angle +1", circular, run(&TTextTools::TextIncreaseStartAngleClick), true},
        {"start angle +10", circular, run(&TTextTools::TextIncreaseStartAngle10Click), true},
        {"start angle -1", circular, run(&TTextTools::TextDecreaseStartAngleClick), true},
        {"start angle -10", circular, run(&TTextTools::TextDecreaseStartAngle10Click), true},
        {"spin edit to another angle", circular, [](Fixture& x) { x.D().CircleTextStartAngleSpinEdit->setfValue(33); },
         true},
        {"spin edit, same angle", circular, run(&TTextTools::CircleTextStartAngleSpinEditChange), false},
        {"shrink radius", circular, run(&TTextTools::TextShrinkRadiusButtonClick), true},
        {"grow radius", circular, run(&TTextTools::TextGrowRadiusButtonClick), true},
    };
    for (const Case& c : cases) {
        Fixture x;
        TTextObject* text = x.Selected();
        // The caret goes to the end so that memo typing appends instead of inserting at the start.
        x.D().TextMemo->moveCursor(QTextCursor::End);
        if (c.Prepare)
            c.Prepare(x, text);
        c.Run(x);
        EXPECT_EQ(x.Set()->IsModified(), c.Modified) << c.Name;
    }
}

TEST(TextTools, FontAndColourChoosersStartFromTheTextAndKeepWhatTheyDoNotOffer)
{
    Fixture x;
    TTextObject* text = x.Selected();
    text->SetFontName("Arial");
    text->SetFontColor(RGB(10, 20, 30));
    text->GetFontStyle().Include(fsItalic);
    QFont chosen(QStringLiteral("DejaVu Serif"), 24);
    chosen.setBold(true);
    chosen.setUnderline(true);
    x.f.Dialogs.fontAnswers << chosen;
    // The memo's unsaved lines go into the text first.
    {
        // The blocker keeps this memo change from reaching the text, leaving the memo with lines
        // the text does not hold; the font handler is expected to copy them into the text first.
        const QSignalBlocker quiet(x.D().TextMemo);
        x.D().TextMemo->setPlainText(QStringLiteral("From\nmemo"));
    }
    x.Tools().TextFontButtonClick();
    ASSERT_EQ(x.f.Dialogs.fontsOffered.size(), 1);
    // The chooser is offered the face "Arial" resolves to here.
    EXPECT_EQ(x.f.Dialogs.fontsOffered[0].family(), QFontInfo(QFont(QStringLiteral("Arial"))).family());
    // The chooser is offered the text's own size and italic style, with the family resolved on
    // this machine.
    EXPECT_EQ(x.f.Dialogs.fontsOffered[0].pointSize(), 16);
    EXPECT_TRUE(x.f.Dialogs.fontsOffered[0].italic());
    EXPECT_EQ(text->GetFontName(), "DejaVu Serif");
    EXPECT_EQ(text->GetFontSize(), 24);
    // The height follows the chosen size at 96 dpi: -(24*96)/72 = -32.
    EXPECT_EQ(text->GetFontHeight(), -32);
    EXPECT_EQ(text->GetFontColor(), RGB(10, 20, 30));
    EXPECT_TRUE(text->GetFontStyle().Contains(fsBold));
    // The style comes wholly from the chooser: italic, which the chosen font lacks, goes, while
    // bold and underline are taken on; the colour, which the chooser doesn't offer, stays.
    EXPECT_FALSE(text->GetFontStyle().Contains(fsItalic));
    EXPECT_TRUE(text->GetFontStyle().Contains(fsUnderline));
    EXPECT_EQ(TextLines(text), (std::vector<AnsiString>{"From", "memo"}));

    x.f.Dialogs.colorAnswers << QColor(200, 100, 50);
    x.Tools().TextColorButtonClick();
    ASSERT_EQ(x.f.Dialogs.colorsOffered.size(), 1);
    EXPECT_EQ(x.f.Dialogs.colorsOffered[0], QColor(10, 20, 30));
    EXPECT_EQ(text->GetFontColor(), RGB(200, 100, 50));
}

TEST(TextTools, StylesAlignmentAndDirectionShowOnTheButtons)
{
    Fixture x;
    TTextObject* text = x.Selected();
    x.Tools().TextBoldButtonClick();
    x.Tools().TextUnderlineButtonClick();
    EXPECT_TRUE(text->GetFontStyle().Contains(fsBold));
    EXPECT_TRUE(text->GetFontStyle().Contains(fsUnderline));
    EXPECT_TRUE(x.D().TextBoldButton->isChecked());
    EXPECT_FALSE(x.D().TextItalicButton->isChecked());
    EXPECT_TRUE(x.D().TextUnderlineButton->isChecked());
    // A second Bold click removes the bold style and releases the button again.
    x.Tools().TextBoldButtonClick();
    EXPECT_FALSE(text->GetFontStyle().Contains(fsBold));
    EXPECT_FALSE(x.D().TextBoldButton->isChecked());

    x.Tools().TextRightJustifyButtonClick();
    EXPECT_EQ(text->GetAlignment(), taRightJustify);
    x.Tools().TextCenterJustifyButtonClick();
    EXPECT_EQ(text->GetAlignment(), taCenter);

    x.Tools().TextCircleTextButtonClick();
    // Outward is a toggle, and its button's check state follows the text.
    x.Tools().TextCircleTextOutwardButtonClick();
    EXPECT_TRUE(text->GetCircleTextOutward());
    EXPECT_TRUE(x.D().TextCircleTextOutwardButton->isChecked());
    x.Tools().TextCircleTextOutwardButtonClick();
    EXPECT_FALSE(text->GetCircleTextOutward());
    EXPECT_FALSE(x.D().TextCircleTextOutwardButton->isChecked());
}

TEST(TextTools, DeletingAndClearingGoThroughTheOneRemovalPath)
{
    Fixture x;
    std::vector<TGraphicObject*> removed;
    // Records every object removed through the document; returning false is part of the listener's
    // contract with the document, which the test leaves as is.
    x.f.Doc().AddRemovalListener([&](TGraphicObject* o) {
        removed.push_back(o);
        return false;
    });
    TTextObject* keep = AddSelectedText(x.f.Doc(), {"Keep"});
    TTextObject* text = x.Selected({"Gone"});
    // The deleted text is made the current object, so the check after the delete shows the current
    // object is cleared along with it.
    x.f.Doc().SetCurrentObject(text);
    x.Tools().TextDeleteTextButtonClick();
    EXPECT_EQ(removed, (std::vector<TGraphicObject*>{text}));
    EXPECT_EQ(x.f.Doc().CurrentObject(), nullptr);
    ASSERT_EQ(x.Face()->GetTextCount(), 1);
    EXPECT_EQ(x.Face()->GetText(0), keep);
    EXPECT_FALSE(x.D().TextMemo->isEnabled());
    EXPECT_TRUE(x.D().TextMemo->toPlainText().isEmpty());

    // A text that is not on the current face is not removed.
    TTextObject stray(nullptr);
    // A text that is not on the current face reaches no removal listener.
    x.Tools().DeleteTextObject(&stray);
    EXPECT_EQ(removed.size(), 1u);

    // Clear text keeps the object, without lines.
    x.f.Doc().Select(keep);
    x.Tools().TextClearTextButtonClick();
    EXPECT_EQ(x.Face()->GetTextCount(), 1);
    EXPECT_EQ(keep->Lines().Count(), 0);
    EXPECT_TRUE(x.D().TextMemo->toPlainText().isEmpty());

    // Clear all removes and frees every text of the face.
    AddSelectedText(x.f.Doc(), {"Another"});
    x.f.Doc().SetCurrentObject(keep);
    x.Set()->SetModified(false);
    removed.clear();
    // The two texts, keep and the one added just above, both pass through the removal listener;
    // the current object is cleared and the set is marked modified.
    x.Tools().TextClearAllTextsButtonClick();
    EXPECT_EQ(x.Face()->GetTextCount(), 0);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(x.f.Doc().CurrentObject(), nullptr);
    EXPECT_TRUE(x.Set()->IsModified());
}

}  // namespace

// Letters the design file's code page lacks are transliterated on the way
// into the label, and the memo shows what the label holds: what the user
// sees is what is saved and printed.
TEST(TextTools, TypedLettersOutsideTheCodePageAreTransliteratedAlike)
{
    Fixture x;
    TTextObject* text = x.Selected({"Hi"});
    QPlainTextEdit* memo = x.D().TextMemo;
    // Selecting everything first makes the typed name replace "Hi" instead of joining it.
    memo->selectAll();
    memo->insertPlainText(QString::fromUtf8("Dvořák żółw"));
    memo->insertPlainText(QStringLiteral("!"));
    // The bytes the label is expected to hold, in the design's single-byte code page, compared
    // exactly.
    const AnsiString held = "Dvor\xe1k z\xf3lw!";
    EXPECT_EQ(TextLines(text), (std::vector<AnsiString>{held}));
    // The memo is rewritten to show what the label holds, so a letter the code page lacks shows
    // here in its transliterated form.
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("Dvorák zólw!"));
    // The caret stayed after what was typed.
    EXPECT_EQ(memo->textCursor().position(), memo->toPlainText().size());
    // A letter typed in the middle keeps the caret behind it.
    QTextCursor caret = memo->textCursor();
    // The caret sits after the first letter; the inserted letter is transliterated as well, and
    // the caret ends after it, at 2.
    caret.setPosition(1);
    memo->setTextCursor(caret);
    memo->insertPlainText(QString::fromUtf8("ě"));
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("Devorák zólw!"));
    EXPECT_EQ(memo->textCursor().position(), 2);
    EXPECT_EQ(TextLines(text), (std::vector<AnsiString>{"Devor\xe1k z\xf3lw!"}));

    QTemporaryDir folder;
    const AnsiString path = QStringToAnsi(folder.filePath(QStringLiteral("letters.tvd")));
    ASSERT_TRUE(x.Form().SaveLabelSet(path));
    TModelSet reread;
    ASSERT_EQ(reread.LoadFromFile(path), loComplete);
    // The reread set has only indexes, so the current face's index is found by walking the saved
    // set until it returns the same face.
    int face = 0;
    while (x.Set()->GetFace(face) != x.Face())
        ++face;
    ASSERT_EQ(reread.GetFace(face)->GetTextCount(), 1);
    EXPECT_EQ(TextLines(reread.GetFace(face)->GetText(0)), TextLines(text));
}

namespace {

// The lines the memo's whole text gives, split as a string list splits it.
std::vector<AnsiString> LinesOfMemo(QPlainTextEdit* memo)
{
    TStringList lines;
    TTextTools::TextToLines(memo->toPlainText(), lines);
    std::vector<AnsiString> out;
    for (int i = 0; i < lines.Count(); ++i)
        out.push_back(lines[i]);
    return out;
}

void PutCaret(QPlainTextEdit* memo, int position, int anchor = -1)
{
    // The anchor is set first and the position second with KeepAnchor; a negative anchor leaves a
    // bare caret at position, otherwise the text from anchor to position is selected.
    QTextCursor caret(memo->document());
    caret.setPosition(anchor < 0 ? position : anchor);
    caret.setPosition(position, QTextCursor::KeepAnchor);
    memo->setTextCursor(caret);
}

}  // namespace

// A key typed in a long text converts the line it changed, not the text:
// only a text the memo has just been filled with is converted whole, once.
TEST(TextTools, AKeyInALongTextConvertsOnlyTheLinesItChanged)
{
    Fixture x;
    std::vector<std::string> content;
    for (int i = 0; i < 20000; ++i)
        content.push_back("Line " + std::to_string(i) + " of a long text");
    auto* text = new TTextObject(nullptr);
    for (const std::string& line : content)
        text->Lines().Add(line);
    x.Face()->AddText(text);
    x.f.Doc().Select(text);
    x.Set()->SetModified(false);
    QPlainTextEdit* memo = x.D().TextMemo;
    const TMemoLines& follow = x.Tools().MemoLines();
    // characterCount counts one separator per block, including the last, so subtracting blockCount
    // leaves the letters of the lines alone: "ab\ncd" counts 6 characters in 2 blocks, which gives
    // 4.
    const int64_t whole = memo->document()->characterCount() - memo->document()->blockCount();

    // The first key after the memo was filled converts the text once.
    PutCaret(memo, memo->document()->findBlockByNumber(100).position());
    int64_t before = follow.ConvertedCharacters();
    memo->insertPlainText(QStringLiteral("x"));
    // The first key after filling converts every letter once, plus the typed x.
    EXPECT_EQ(follow.ConvertedCharacters() - before, whole + 1);
    EXPECT_EQ(text->Lines()[100], "xLine 100 of a long text");
    EXPECT_TRUE(x.Set()->IsModified());

    struct Case {
        const char* Name;
        std::function<void()> Edit;
        int64_t Converted;  // characters of the lines the edit left
    };
    const Case cases[] = {
        {"a letter", [&] { memo->insertPlainText(QStringLiteral("y")); }, int64_t(strlen("xyLine 100 of a long text"))},
        {"a line break", [&] { memo->insertPlainText(QStringLiteral("\n")); },
         int64_t(strlen("xy") + strlen("Line 100 of a long text"))},
        {"a line joined again", [&] { memo->textCursor().deletePreviousChar(); },
         int64_t(strlen("xyLine 100 of a long text"))},
        {"three lines replaced by one",
         [&] {
             const int start = memo->document()->findBlockByNumber(5000).position();
             const int end = memo->document()->findBlockByNumber(5003).position();
             PutCaret(memo, end, start);
             memo->insertPlainText(QStringLiteral("joined "));
         },
         int64_t(strlen("joined Line 5003 of a long text"))},
        {"a pasted line break at the end",
         [&] {
             memo->moveCursor(QTextCursor::End);
             memo->insertPlainText(QStringLiteral("\nlast"));
         },
         int64_t(strlen("Line 19999 of a long text") + strlen("last"))},
    };
    for (const Case& c : cases) {
        before = follow.ConvertedCharacters();
        c.Edit();
        EXPECT_EQ(follow.ConvertedCharacters() - before, c.Converted) << c.Name;
        EXPECT_EQ(TextLines(text), LinesOfMemo(memo)) << c.Name;
    }

    // Nothing changed, nothing converted, and the text stays as it was.
    x.Set()->SetModified(false);
    const uint64_t revision = text->Lines().Revision();
    before = follow.ConvertedCharacters();
    // Calling the change handler without a change must convert nothing and leave the lines'
    // revision, and with it the text, untouched.
    x.Tools().TextMemoChange();
    EXPECT_EQ(follow.ConvertedCharacters(), before);
    EXPECT_EQ(text->Lines().Revision(), revision);
    EXPECT_FALSE(x.Set()->IsModified());

    // Lines changed elsewhere are not trusted: the next key converts all.
    text->Lines().SetString(0, "changed");
    before = follow.ConvertedCharacters();
    memo->insertPlainText(QStringLiteral("z"));
    EXPECT_EQ(follow.ConvertedCharacters() - before,
              memo->document()->characterCount() - memo->document()->blockCount());
    EXPECT_EQ(TextLines(text), LinesOfMemo(memo));
}

// Whatever is typed, pasted, deleted or undone, the text's lines are those
// of the memo's whole text split as a string list splits it.
TEST(TextTools, TheLinesAlwaysFollowTheWholeMemo)
{
    Fixture x;
    TTextObject* text = x.Selected({"Alpha", "Beta", "Gamma", "", "Delta"});
    QPlainTextEdit* memo = x.D().TextMemo;
    const QString pieces[] = {
        QStringLiteral("a"),
        QStringLiteral("\n"),
        QStringLiteral("two\nlines"),
        QStringLiteral("x\r\ny\rz"),
        QString(QChar(QChar::LineSeparator)),
        QStringLiteral("soft") + QChar(QChar::LineSeparator) + QStringLiteral("break\n"),
        QString(QChar(QChar::Nbsp)),
        QString::fromUtf8("\xc5\x99\xc3\xa9"),               // r with caron, e acute
        QString::fromUtf8("e\xcc\x81"),                      // e and a combining acute
        QString::fromUtf8("\xf0\x9f\x98\x80 \xe4\xb8\xad"),  // an emoji and a CJK letter
        QStringLiteral("\n\n"),
    };
    // A fixed seed makes the 400 random edits the same on every run, so a failing step can be
    // found again.
    std::mt19937 random(7);
    for (int step = 0; step < 400; ++step) {
        // The length leaves out the final separator; caret positions run from 0 to length.
        const int length = memo->document()->characterCount() - 1;
        const int at = int(random() % unsigned(length + 1));
        // Three of six choices insert a piece; the others delete up to 11 characters, undo or
        // redo, and after each step the text must match the memo.
        switch (random() % 6) {
        case 0:
        case 1:
        case 2:
            PutCaret(memo, at);
            memo->insertPlainText(pieces[random() % std::size(pieces)]);
            break;
        case 3:
            // The end of the deletion is clamped to the text's length.
            PutCaret(memo, std::min(length, at + int(random() % 12)), at);
            memo->textCursor().removeSelectedText();
            break;
        case 4:
            memo->undo();
            break;
        default:
            memo->redo();
            break;
        }
        ASSERT_EQ(TextLines(text), LinesOfMemo(memo)) << "step " << step;
        // Halfway through, the memo is cleared, retyped and refilled from the text, and the random
        // edits then go on against the refilled memo.
        if (step == 200) {
            // A cleared memo and a memo refilled from the text follow too.
            memo->clear();
            ASSERT_EQ(text->Lines().Count(), 0);
            memo->insertPlainText(QStringLiteral("again\nfrom the start"));
            x.Form().Editor().ShowTextProperties(text);
        }
    }
    // A NUL ends the text, wherever it stands, until it is gone again.
    memo->setPlainText(QStringLiteral("one\ntwo\nthree"));
    PutCaret(memo, 5);
    // Position 5 lies after "one\nt", so the NUL cuts the text there, leaving "one" and "t";
    // deleting it and typing "!" gives back three lines, with "t!wo" in the middle.
    memo->insertPlainText(QString(QChar(u'\0')));
    EXPECT_EQ(TextLines(text), (std::vector<AnsiString>{"one", "t"}));
    memo->textCursor().deletePreviousChar();
    memo->insertPlainText(QStringLiteral("!"));
    EXPECT_EQ(TextLines(text), (std::vector<AnsiString>{"one", "t!wo", "three"}));
}

namespace {

// Runs the real font chooser (not the scripted one) for the Font button:
// as it opens, records the font it preselected, then presses OK or, when
// pick is given, selects that family first.
struct TRealFontChooser {
    QFont Preselected;
    bool Seen = false;

    void Run(Fixture& x, const QString& pick = QString())
    {
        // Without a dialog service the Font handler opens the real QFontDialog; the fixture's
        // scripted service is restored once the handler returns.
        SetDialogService(nullptr);
        // The dialog runs modally inside TextFontButtonClick, so a 10 ms timer, serviced by the
        // dialog's own event loop, finds it and acts on it.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The timer stops at once, so the dialog is handled a single time.
            poll.stop();
            Seen = true;
            Preselected = dialog->currentFont();
            if (!pick.isEmpty()) {
                QFont other = dialog->currentFont();
                other.setFamily(pick);
                dialog->setCurrentFont(other);
            }
            // Accepting the dialog is pressing OK.
            dialog->accept();
        });
        poll.start();
        x.Tools().TextFontButtonClick();
        SetDialogService(&x.f.Dialogs);
    }

    // Clicks, as a user does, the entries of the chooser's lists (families,
    // styles, sizes) that read as given, one after the other, then OK.
    void Click(Fixture& x, const QStringList& entries)
    {
        SetDialogService(nullptr);
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            Seen = true;
            for (const QString& entry : entries)
                EXPECT_TRUE(ClickEntry(*dialog, entry)) << entry.toStdString();
            dialog->accept();
        });
        poll.start();
        x.Tools().TextFontButtonClick();
        SetDialogService(&x.f.Dialogs);
    }

    static bool ClickEntry(QFontDialog& dialog, const QString& entry)
    {
        // Searches every list in the chooser for the first row that reads as entry, scrolls it
        // into view so the click lands on it, and clicks its centre; returns false when no list
        // has such a row.
        for (QListView* list : dialog.findChildren<QListView*>()) {
            const QAbstractItemModel* model = list->model();
            for (int row = 0; model && row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                if (index.data().toString() != entry)
                    continue;
                list->scrollTo(index);
                MouseClick(list->viewport(), Qt::LeftButton, list->visualRect(index).center());
                return true;
            }
        }
        return false;
    }
};

}  // namespace

TEST(TextTools, TheRealFontChooserStartsAtTheDrawnFaceAndOkKeepsTheFont)
{
    struct Case {
        const char* Name;
        int Size;
        uint8_t Style;  // bits of fsBold, fsItalic, fsUnderline
    };
    const Case cases[] = {
        {"Arial", 16, 0},
        {"Times New Roman", 12, 1 << fsBold},
        {"Courier New", 20, 1 << fsItalic},
        {"Arial", 9, (1 << fsBold) | (1 << fsItalic) | (1 << fsUnderline)},
        {"DejaVu Sans", 14, 0},
        {"Liberation Serif", 30, 1 << fsItalic},
        // Listed twice, by two foundries, with "Roman" for its upright style.
        {"C059", 16, 0},
        {"Nimbus Sans", 11, 1 << fsBold},
    };
    for (const Case& c : cases) {
        Fixture x;
        TTextObject* text = x.Selected();
        text->SetFontName(c.Name);
        // A scratch font at 96 dpi takes the text's font, gets the case's size and style, and is
        // assigned back, so the text's height matches its size before the chooser opens.
        TFont scratch;
        scratch.SetPixelsPerInch(96);
        text->AssignToFont(scratch);
        scratch.SetSize(c.Size);
        scratch.SetStyle(TFontStyles::FromBits(c.Style));
        text->AssignFromFont(scratch);
        text->SetFontStyle(TFontStyles::FromBits(c.Style));
        // The height is recorded to show that OK without changes keeps it exactly.
        const int height = text->GetFontHeight();
        x.Set()->SetModified(false);

        // The face the text draws with.
        const QFontInfo drawn(LogFontToQFont(scratch.LogFont()));
        TRealFontChooser chooser;
        chooser.Run(x);
        ASSERT_TRUE(chooser.Seen) << c.Name;
        // Families listed by two foundries carry the foundry's name.
        auto family = [](const QString& name) { return name.section(QStringLiteral(" ["), 0, 0); };
        EXPECT_EQ(family(chooser.Preselected.family()), family(drawn.family())) << c.Name;
        EXPECT_EQ(chooser.Preselected.bold(), drawn.bold()) << c.Name;
        EXPECT_EQ(chooser.Preselected.italic(), drawn.italic()) << c.Name;
        EXPECT_EQ(chooser.Preselected.pointSize(), c.Size) << c.Name;

        // OK without changes keeps the stored name (not the resolved face), size, height and
        // style, and doesn't mark the set modified.
        EXPECT_EQ(text->GetFontName(), c.Name);
        EXPECT_EQ(text->GetFontSize(), c.Size) << c.Name;
        EXPECT_EQ(text->GetFontHeight(), height) << c.Name;
        EXPECT_EQ(text->GetFontStyle().Bits(), c.Style) << c.Name;
        EXPECT_FALSE(x.Set()->IsModified()) << c.Name;
    }
}

// The real chooser changes only what the user picks in it: another family
// keeps the text upright and of normal width (Qt's chooser would take the
// first style of a family that lacks the style shown, "Condensed Italic"
// for DejaVu Serif), and the style buttons show the text's style at once.
TEST(TextTools, TheRealFontChooserChangesOnlyWhatTheUserPicked)
{
    struct Case {
        const char* Name;
        QStringList Clicks;
        const char* Family;
        bool Italic;
    };
    // Each case clicks entries in the chooser's lists; the expected family and italic flag are
    // what the text must hold afterwards, with bold off in every case.
    const Case cases[] = {
        {"another family", {QStringLiteral("DejaVu Serif")}, "DejaVu Serif", false},
        {"the italic style", {QStringLiteral("Italic")}, "Arial", true},
        {"another family, then italic",
         {QStringLiteral("DejaVu Serif"), QStringLiteral("Italic")},
         "DejaVu Serif",
         true},
    };
    for (const Case& c : cases) {
        Fixture x;
        TTextObject* text = x.Selected();
        ASSERT_EQ(text->GetFontName(), "Arial");
        ASSERT_FALSE(text->GetFontStyle().Contains(fsItalic));
        const int size = text->GetFontSize();
        TRealFontChooser chooser;
        chooser.Click(x, c.Clicks);
        ASSERT_TRUE(chooser.Seen) << c.Name;
        EXPECT_EQ(text->GetFontName(), c.Family) << c.Name;
        EXPECT_EQ(text->GetFontSize(), size) << c.Name;
        EXPECT_EQ(text->GetFontStyle().Contains(fsItalic), c.Italic) << c.Name;
        EXPECT_FALSE(text->GetFontStyle().Contains(fsBold)) << c.Name;
        TFont font;
        text->AssignToFont(font);
        const QFontInfo drawn(LogFontToQFont(font.LogFont()));
        // The face drawn must not be a condensed one, whatever style Qt's chooser had fallen back
        // on.
        EXPECT_FALSE(drawn.styleName().contains(QStringLiteral("Condensed"))) << c.Name;
        EXPECT_EQ(x.D().TextItalicButton->isChecked(), c.Italic) << c.Name;
        EXPECT_FALSE(x.D().TextBoldButton->isChecked()) << c.Name;
    }
}

TEST(TextTools, AnotherFamilyFromTheRealChooserIsStoredWithoutItsFoundry)
{
    // The chooser lists "C059 [urw]" and "C059 [UKWN]".
    for (const char* family : {"C059", "DejaVu Serif"}) {
        Fixture x;
        TTextObject* text = x.Selected();
        TRealFontChooser chooser;
        // Picks the family by name in the real chooser and presses OK; the text must store the
        // bare family name, keep its size of 16 and mark the set modified.
        chooser.Run(x, QString::fromLatin1(family));
        ASSERT_TRUE(chooser.Seen);
        EXPECT_EQ(text->GetFontName(), family);
        EXPECT_EQ(text->GetFontSize(), 16);
        EXPECT_TRUE(x.Set()->IsModified());
    }
}
