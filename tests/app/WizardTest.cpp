// The wizard: preselection, rescaling the working label, the sample texts,
// finishing, and what it frees.
#include "app/ButtonBar.h"
#include "app/DesignerPage.h"
#include "app/Wizard.h"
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
#include <QAbstractButton>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for its life; empty unsets it.
class TScopedEnv {
public:
    // Remembers whether the variable was set and its old value before changing it; a value whose
    // first character is the terminator (an empty string) unsets the variable instead of setting
    // it to nothing. The value must not be null, since it is dereferenced.
    TScopedEnv(const char* name, const char* value)
        : FName(name), FHad(qEnvironmentVariableIsSet(name)), FSaved(qgetenv(name))
    {
        *value ? qputenv(name, value) : qunsetenv(name);
    }
    // Puts back the old value, or unsets the variable if it was not set before, so each test case
    // leaves the environment as it found it.
    ~TScopedEnv() { FHad ? qputenv(FName, FSaved) : qunsetenv(FName); }

private:
    // The caller's pointer is kept as is, not copied, so the name must outlive this object; every
    // use here passes a literal.
    const char* FName;
    bool FHad;
    // The previous value; it is meaningful only when FHad is true.
    QByteArray FSaved;
};

// Maps the first checked of the four label buttons to its face index in the set (button 1 to face
// 3, and so on), or -1 when none is checked.
int Checked(const TWizard& w)
{
    static const int faces[4] = {0, 3, 6, 7};
    for (int i = 0; i < 4; ++i)
        if (w.LabelButtons[size_t(i)]->isChecked())
            return faces[i];
    return -1;
}

}  // namespace

TEST(Wizard, SampleTextsOfTheFourFaces)
{
    TMainFormFixture f;
    f.Form().SetNotebookPage(QStringLiteral("WizardPage"));
    TWizard& w = f.Form().Wizard();
    ASSERT_NE(w.FSampleSet, nullptr);
    struct Face {
        int index;
        double titleLeft, titleTop, dateLeft, dateTop;
    };
    // Faces 0 and 3 share one layout; faces 6 and 7 each have their own title and date positions.
    for (const Face face : {Face{0, 44.916, 13.353, 50.525, 93.557}, Face{3, 44.916, 13.353, 50.525, 93.557},
                            Face{6, 45.969, 13.666, 51.709, 95.750}, Face{7, 56.145, 13.353, 63.157, 93.557}}) {
        TModel* m = w.FSampleSet->GetFace(face.index);
        // Every sample face holds six texts; index 0 is the title, 2 the track list and 3 the date
        // position checked below.
        ASSERT_EQ(m->GetTextCount(), 6) << face.index;
        EXPECT_NEAR(m->GetText(0)->GetLeft(), face.titleLeft, 1e-3);
        EXPECT_NEAR(m->GetText(0)->GetTop(), face.titleTop, 1e-3);
        EXPECT_NEAR(m->GetText(3)->GetLeft(), face.dateLeft, 1e-3);
        EXPECT_NEAR(m->GetText(3)->GetTop(), face.dateTop, 1e-3);
        EXPECT_EQ(TextLines(m->GetText(0)), std::vector<std::string>{"CD Title"});
        EXPECT_EQ(m->GetText(0)->GetFontName(), "Arial");
        EXPECT_EQ(m->GetText(0)->GetFontSize(), 16);
        EXPECT_EQ(m->GetText(2)->Lines().Count(), 7);
        EXPECT_EQ(m->GetText(2)->Lines()[0], "Track  #1");
    }
}

TEST(Wizard, PreselectionTable)
{
    struct Case {
        const char* what;
        std::vector<int> filled;
        int current;
        int chosen;  // -1: nothing
    };
    const Case cases[] = {
        {"CD 1 filled and current: CD 2", {0}, 0, 3},
        {"empty set with the tray card current", {}, 7, 7},
        {"a spine current: the first empty", {}, 1, 0},
        {"all four filled: nothing", {0, 3, 6, 7}, 0, -1},
    };
    // Each case builds a fresh fixture, so no filled face or choice carries over into the next
    // case.
    for (const Case& c : cases) {
        TMainFormFixture f;
        for (int i : c.filled)
            FillBackground(f.Doc().LabelSet()->GetFace(i));
        f.Form().SetCurrentLabel(c.current);
        f.Form().SetNotebookPage(QStringLiteral("WizardPage"));
        TWizard& w = f.Form().Wizard();
        EXPECT_EQ(Checked(w), c.chosen) << c.what;
        EXPECT_EQ(w.FWizardChoice, c.chosen) << c.what;
        // The Next button is enabled exactly when a face was preselected.
        EXPECT_EQ(w.WizardSelectLabelNextButton->isEnabled(), c.chosen >= 0) << c.what;
        if (c.chosen < 0) {
            // Finishing without a choice changes nothing.
            w.WizardToDesignerButtonClick();
            EXPECT_EQ(f.Form().NotebookPage().toStdString(), "WizardPage") << c.what;
        }
    }
}

TEST(Wizard, AChangeOfLabelStretchesTheWorkAndTakesThatFacesSamples)
{
    TMainFormFixture f;
    f.Form().SetNotebookPage(QStringLiteral("WizardPage"));
    TWizard& w = f.Form().Wizard();
    w.WizardSelectLabelCD1ButtonClick();
    w.WizardTextAddTitleButtonClick();
    TTextObject* title = w.FWizardTexts[0];
    ASSERT_NE(title, nullptr);
    const double left = title->GetLeft(), top = title->GetTop();
    // Switching from CD 1 to the tray card stretches the work horizontally by 160 / 128 and leaves
    // tops alone. For example, a title at left 44.916 moves to 44.916 × 1.25 = 56.145, which is
    // the tray card's own sample title position.
    w.WizardSelectLabelTrayCardButtonClick();
    // The title stays the same object, now text 0 of the current model; it is moved, not copied.
    EXPECT_EQ(f.Doc().CurrentModel()->GetText(0), title);
    EXPECT_NEAR(title->GetLeft(), left * 160 / 128, 1e-9);
    EXPECT_NEAR(title->GetTop(), top, 1e-9);
    // A text added after the change takes its position from the tray card's samples, not from CD
    // 1's.
    w.WizardTextAddSubTitleButtonClick();
    EXPECT_NEAR(w.FWizardTexts[1]->GetLeft(), 68.650, 1e-3);
    EXPECT_NEAR(w.FWizardTexts[1]->GetTop(), 26.051, 1e-3);
    EXPECT_EQ(w.FWizardChoice, 7);
}

TEST(Wizard, TextButtonsToggleTheSameObject)
{
    TMainFormFixture f;
    TMainFormServices unused;
    f.Form().SetNotebookPage(QStringLiteral("WizardPage"));
    TWizard& w = f.Form().Wizard();
    // A fixed clock, so the date text can be compared exactly.
    w.Now = [] { return QDateTime(QDate(2001, 1, 31), QTime(10, 0)); };
    // Qt's default locale says French; the interface reads English.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TScopedEnv language("LANGUAGE", "en_US");
    TModel* face = f.Doc().CurrentModel();
    w.WizardTextAddDateButtonClick();
    TTextObject* date = w.FWizardTexts[4];
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(TextLines(date), std::vector<std::string>{"January 31, 2001"});
    // The button's imageIndex is 0 while its text is on the label and 1 while it is off.
    EXPECT_EQ(w.TextButtons[4]->property("imageIndex").toInt(), 0);
    w.WizardTextAddDateButtonClick();  // off
    EXPECT_FALSE(face->ContainsText(date));
    EXPECT_EQ(w.TextButtons[4]->property("imageIndex").toInt(), 1);
    // Turning the text back on reuses the object kept in slot 4, with its text unchanged, rather
    // than making a new one.
    w.WizardTextAddDateButtonClick();  // the same object back, with its text
    EXPECT_EQ(w.FWizardTexts[4], date);
    EXPECT_TRUE(face->ContainsText(date));
    EXPECT_EQ(TextLines(date), std::vector<std::string>{"January 31, 2001"});
    // "Contents (R)" is the sample's seven lines from "Track #8".
    w.WizardTextAddContentsLeftButtonClick();
    // This button fills slot 3, with seven lines starting from the sample's "Track #8".
    TTextObject* contents = w.FWizardTexts[3];
    ASSERT_EQ(contents->Lines().Count(), 7);
    EXPECT_EQ(contents->Lines()[0], "Track #8");
    EXPECT_EQ(contents->Lines()[6], "Track #14");
    EXPECT_NEAR(contents->GetLeft(), 90.769, 1e-3);
    // Resets Qt's default locale so that later tests see the system one.
    QLocale::setDefault(QLocale::system());
}

TEST(Wizard, TheDateIsWrittenInTheInterfaceLanguage)
{
    struct Case {
        const char* language;
        const char* lcAll;
        const char* shown;
    };
    // LANGUAGE goes first, as it does for the dictionary; a language without
    // a column reads English.
    const Case cases[] = {
        {"de:en", "en_US.UTF-8", "Januar 31, 2001"},
        {"", "fr_FR.UTF-8", "janvier 31, 2001"},
        {"ja", "ja_JP.UTF-8", "January 31, 2001"},
        {"", "C.UTF-8", "January 31, 2001"},
    };
    for (const Case& c : cases) {
        // Both variables are set before the fixture is built. Objects are destroyed in reverse
        // order, so the fixture goes first and then both variables are restored, all before the
        // next case.
        TScopedEnv language("LANGUAGE", c.language);
        TScopedEnv all("LC_ALL", c.lcAll);
        TMainFormFixture f;
        f.Form().SetNotebookPage(QStringLiteral("WizardPage"));
        TWizard& w = f.Form().Wizard();
        // A fixed clock, as above, so that only the month name changes between cases.
        w.Now = [] { return QDateTime(QDate(2001, 1, 31), QTime(10, 0)); };
        w.WizardTextAddDateButtonClick();
        ASSERT_NE(w.FWizardTexts[4], nullptr);
        EXPECT_EQ(QString::fromStdString(TextLines(w.FWizardTexts[4]).at(0)), QString::fromUtf8(c.shown)) << c.language;
    }
}

TEST(Wizard, FinishAndPrintFillsTheChosenFace)
{
    TMainFormFixture f;
    FillBackground(f.Doc().LabelSet()->GetCD1());
    // The modified flag is cleared here so that the check at the end shows finishing is what sets
    // it.
    f.Doc().LabelSet()->SetModified(false);
    f.Form().SetNotebookPage(QStringLiteral("WizardPage"));
    TWizard& w = f.Form().Wizard();
    // With CD 1 filled, preselection picks face 3, as in the preselection table.
    ASSERT_EQ(w.FWizardChoice, 3);
    w.WizardTextAddTitleButtonClick();
    // Finishing copies the one title onto face 3, makes that face current, checks its designer
    // button and opens the print page.
    w.WizardPrintWizardButtonClick();
    TModel* cd2 = f.Doc().LabelSet()->GetCD2();
    EXPECT_EQ(cd2->GetTextCount(), 1);
    EXPECT_EQ(f.Form().CurrentLabelIndex(), 3);
    EXPECT_TRUE(f.Form().Designer().FaceButtons[3]->isChecked());
    EXPECT_EQ(f.Form().NotebookPage().toStdString(), "PrintPage");
    EXPECT_TRUE(f.Doc().LabelSet()->IsModified());
}

TEST(Wizard, LendsTheEditorsControlsAndTakesThemBack)
{
    TMainFormFixture f;
    f.Form().SetNotebookPage(QStringLiteral("WizardPage"));
    TWizard& w = f.Form().Wizard();
    TDesignerPage& d = f.Form().Designer();
    // While the wizard page is shown, the designer's label view, backgrounds scroll box and text
    // memo are reparented into the wizard's panels.
    EXPECT_EQ(d.LabelView->parentWidget(), w.WizardLabelViewPanel);
    EXPECT_EQ(d.Backgrounds.ScrollBox->parentWidget(), w.WizardBackgroundsScrollBoxPanel);
    EXPECT_EQ(d.TextMemo->parentWidget(), w.WizardTitleTextMemoPanel);
    // Texts on and off the label, one dropped off the view by the editor,
    // then a restart and back to the designer: every object freed once (the
    // sanitizer stage runs this with leak detection).
    w.WizardTextAddTitleButtonClick();
    w.WizardTextAddDateButtonClick();
    w.WizardTextAddCopyrightNoticeButtonClick();
    // Turning the date off takes it off the label; only its slot keeps it.
    w.WizardTextAddDateButtonClick();  // off the label, kept by its slot
    TModel* working = f.Doc().WizardModel();
    TTextObject* copyright = w.FWizardTexts[5];
    f.Doc().Remove(working, copyright);
    EXPECT_EQ(w.FWizardTexts[5], nullptr);
    f.Form().SetNotebookPage(QStringLiteral("MainPage"));
    // Leaving and coming back restarts the wizard, which clears every slot.
    f.Form().SetNotebookPage(QStringLiteral("WizardPage"));
    EXPECT_EQ(w.FWizardTexts[0], nullptr);
    w.WizardTextAddSubTitleButtonClick();
    // The second click turns the subtitle off again, so it ends off the label and held only by its
    // slot.
    w.WizardTextAddSubTitleButtonClick();
    f.Form().SetNotebookPage(QStringLiteral("MainPage"));
    EXPECT_EQ(d.LabelView->parentWidget(), d.LabelViewPanel);
    // Going back to the designer returns the borrowed controls and drops the working model; every
    // slot must be empty afterwards.
    EXPECT_EQ(f.Doc().WizardModel(), nullptr);
    for (TTextObject* slot : w.FWizardTexts)
        EXPECT_EQ(slot, nullptr);
}

TEST(Wizard, CloneComponentCopiesThroughTheStream)
{
    TMainFormFixture f;
    auto text = std::make_unique<TTextObject>(nullptr);
    TStringList lines;
    lines.Add("Copy me");
    text->SetLines(lines);
    text->SetLeft(12.5);
    // The copy must be a distinct object of the same class that carries over both the lines and
    // the position.
    std::unique_ptr<TComponent> copy = TWizard::CloneComponent(text.get());
    auto* t = dynamic_cast<TTextObject*>(copy.get());
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t, text.get());
    EXPECT_EQ(TextLines(t), std::vector<std::string>{"Copy me"});
    EXPECT_DOUBLE_EQ(t->GetLeft(), 12.5);
    // A null component gives a null copy rather than throwing.
    EXPECT_EQ(TWizard::CloneComponent(nullptr), nullptr);
}
