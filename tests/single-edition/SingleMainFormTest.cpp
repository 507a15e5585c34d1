// The single edition's main window beside the main program's: its caption,
// faces and commands, the start-up question asked once, the idle rule over
// four faces, the file commands with its own words (and the main program's
// safety: failed saves and unreadable designs reported, the set kept,
// overwriting confirmed), centring a text, help beside the program, and
// the printer offsets kept in its settings.
#include "app/HelpPages.h"
#include "app/DesignerPage.h"
#include "app/ReplaceAddForm.h"
#include "app/LabelEditor.h"
#include "app/StartUpForm.h"
#include "components/ExtPageControl.h"
#include "components/LabelView.h"
#include "app/TextTools.h"
#include "app/CopyDesign.h"
#include "app/Wizard.h"
#include "components/PlusSpinEdit.h"
#include "components/QVZoneControl.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/text/StringList.h"
#include "single-edition/SinglePrintPage.h"
#include "single-edition/TextObject.h"
#include "support/DialogsShown.h"
#include "support/DocumentObjects.h"
#include "support/SampleDesign.h"
#include "support/SingleMainFormFixture.h"
#include "support/SingleSampleDesign.h"
#include "support/WidgetInput.h"
#include "support/TestFiles.h"
#include <QAction>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QDir>
#include <gtest/gtest.h>

namespace {

// Converts a QString to the AnsiString that the form's path methods take and that GetFileName
// returns, going through std::string.
AnsiString A(const QString& s)
{
    return s.toStdString();
}

// Builds a queued answer for the fixture's modal dialogs. When a dialog is shown, the answer
// clicks the child button with this object name and returns the dialog's result, so the caller
// gets whatever that button's slot set. If no button has that name, nothing is clicked and the
// dialog's current result is returned.
std::function<int(QDialog&)> Click(const QString& name)
{
    return [name](QDialog& dialog) {
        if (auto* button = dialog.findChild<QAbstractButton*>(name))
            button->click();
        return dialog.result();
    };
}

// Makes a face non-empty by handing it a new single edition text with one line. The face's AddText
// takes the pointer, so nothing here deletes it.
void AddText(TModel* face, const char* line)
{
    auto* text = new single::TTextObject();
    text->Lines().Add(line);
    face->AddText(text);
}

}  // namespace

// Checks that a fresh fixture shows the single edition's frame: captions, the four face buttons in
// face order, and the main-program widgets that exist but stay hidden.
TEST(SingleMainForm, FrameOfTheSingleEdition)
{
    TSingleMainFormFixture f;
    EXPECT_EQ(f.Form().windowTitle(), "DU Vadadivirav Ivaz");
    EXPECT_EQ(f.Form().StartUpForm->windowTitle(), "New Design");
    // A label may mention backgrounds only while it is hidden inside the replace/add form.
    for (QLabel* label : f.Form().ReplaceAddForm->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains("backgrounds") && label->isVisibleTo(f.Form().ReplaceAddForm));
    TDesignerPage& d = f.Form().Designer();
    // FaceButtons must follow the set's face indices 0 to 3; later tests rely on index 3 being the
    // tray card.
    const char* const faces[4] = {"CD1Button", "CD2Button", "JewelFrontButton", "TrayCardButton"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.FaceButtons[size_t(i)]->objectName(), faces[i]);
        EXPECT_TRUE(d.FaceButtons[size_t(i)]->isVisibleTo(d.Page));
    }
    // The ASSERT_NE makes each listed widget still exist. A renamed or removed widget fails here
    // instead of passing the visibility check with a null pointer.
    for (const char* gone :
         {"CD1SpineButton", "CD1CaseButton", "CD2SpineButton", "CD2CaseButton", "CutButton", "CopyButton",
          "PasteButton", "BackgroundColorButton", "ClipartColorButton", "TextCircleTextButton"}) {
        auto* w = f.Form().findChild<QWidget*>(QString::fromLatin1(gone));
        ASSERT_NE(w, nullptr) << gone;
        EXPECT_FALSE(w->isVisibleTo(d.Page)) << gone;
    }
    // A face button edits its face of the four.
    d.FaceButtons[3]->click();
    EXPECT_EQ(f.Form().CurrentModel(), f.Doc().LabelSet()->GetTrayCard());
    EXPECT_EQ(f.Doc().LabelSet()->GetFaceCount(), 4);
    // The streaming registry holds the single edition's classes.
    EXPECT_NE(FindClass("TTemplateCD"), nullptr);
    EXPECT_EQ(FindClass("TTemplateCDSpine"), nullptr);
    // New texts are the single edition's.
    f.Form().TextNewTextButtonClick();
    EXPECT_NE(dynamic_cast<single::TTextObject*>(f.Doc().SelectedObject()), nullptr);
}

TEST(SingleMainForm, StartUpQuestionIsAskedOnceEvenAfterACancelledOpen)
{
    // The main program asks again after a cancelled open; this one goes to
    // the designer.
    TSingleMainFormFixture f;
    // The start-up form's Open button is clicked. No path answer is queued, so the open dialog
    // that follows comes back without a file.
    f.Dialogs.dialogAnswers << Click(QStringLiteral("OpenButton"));
    f.Form().FormShow();
    int asked = 0;
    // The fixture records each shown form by its class name, so this counts how many times the
    // start-up question appeared.
    for (const auto& s : f.Dialogs.shown)
        asked += s.text == QLatin1String("TStartUpForm");
    EXPECT_EQ(asked, 1);
    // OfKind filters the recorded dialogs by kind; exactly one open dialog followed the question.
    EXPECT_EQ(OfKind(f.Dialogs, "open").size(), 1);
    EXPECT_EQ(f.Form().NotebookPage(), "MainPage");
    // A second FormShow must show nothing new: the two entries stay the start-up question and the
    // open dialog.
    f.Form().FormShow();
    EXPECT_EQ(f.Dialogs.shown.size(), 2);
}

// The value empty runs from -1 to 3. At -1 all four faces get text; otherwise only face empty
// stays blank. The wizard action is expected to be enabled only when some face is blank: at -1 it
// is disabled, and at 2 (faces 0, 1 and 3 filled) it is enabled.
TEST(SingleMainForm, WizardButtonIdleRuleOverTheFourFaces)
{
    for (int empty = -1; empty < 4; ++empty) {
        TSingleMainFormFixture f;
        for (int i = 0; i < 4; ++i)
            if (i != empty)
                AddText(f.Doc().LabelSet()->GetFace(i), "x");
        // ApplicationIdle is where the action's enabled state is recomputed; without this call the
        // check would only see its state after construction.
        f.Form().ApplicationIdle();
        EXPECT_EQ(f.Form().Designer().WizardAction->isEnabled(), empty >= 0) << empty;
    }
}

TEST(SingleMainForm, CommandLineOpensItsOwnDesignsOnly)
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("Own.TVD"));
    const QString main = dir.filePath(QStringLiteral("main.tvd"));
    {
        // The writer fixture is destroyed when this scope ends, so the fixtures below start from
        // their own fresh state.
        TSingleMainFormFixture writer;  // registers the single edition's classes
        WriteBytes(own, MakeSingleSampleDesignFile());
    }
    // The other file is written by the main program's sample maker while no single edition fixture
    // is alive.
    WriteBytes(main, MakeSampleDesignFile());
    {
        // The fixture is given the command line {own}. Loading happens during construction, so
        // FFirstShow is already cleared and the start-up question will not be asked.
        TSingleMainFormFixture f({own});
        EXPECT_FALSE(f.Form().FFirstShow);
        EXPECT_FALSE(f.Doc().LabelSet()->GetCD1()->IsEmpty());
        // The caption adds only the file name after ": ", with its extension in the case it was
        // given.
        EXPECT_EQ(f.Form().windowTitle(), "DU Vadadivirav Ivaz: Own.TVD");
    }
    {
        // A main-program design is refused as the main program refuses a
        // design it cannot read completely.
        TSingleMainFormFixture f({main});
        // Exactly one message box. Its text names the file only by its name, without the folder.
        const auto boxes = OfKind(f.Dialogs, "message");
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, "Can not read file:\nmain.tvd\n(The file is not a design of this program.)");
        // The refused file leaves the fresh four-face set in place, still empty and untitled.
        EXPECT_EQ(f.Doc().LabelSet()->GetFaceCount(), 4);
        EXPECT_TRUE(f.Doc().LabelSet()->GetCD1()->IsEmpty());
        EXPECT_EQ(f.Form().windowTitle(), "DU Vadadivirav Ivaz");
    }
}

TEST(SingleMainForm, UnreadableDesignsAreReportedAndTheSetKept)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Three unreadable files. In the "cut short" case the empty byte list only marks the case; it
    // is replaced below with a truncated valid design.
    const Case cases[] = {
        {"three bytes", {1, 2, 3}, "The file is not a design of this program."},
        {"main program design", MakeSampleDesignFile(), "The file is not a design of this program."},
        {"cut short", {}, "The design is damaged or cut short."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSingleMainFormFixture f;
        const QString good = f.Folder() + QStringLiteral("Other Designs/good.tvd");
        const QString bad = f.Folder() + QStringLiteral("Other Designs/bad.tvd");
        WriteBytes(good, MakeSingleSampleDesignFile());
        std::vector<uint8_t> bytes = c.bytes;
        // The empty marker becomes the first two thirds of a valid single edition design; for
        // example, 300 bytes are cut to 200. The empty list itself is never written.
        if (bytes.empty()) {
            bytes = MakeSingleSampleDesignFile();
            bytes.resize(bytes.size() * 2 / 3);
        }
        WriteBytes(bad, bytes);
        // The good design is loaded first, so the set has a file name and a caption that the
        // failed open must leave alone.
        ASSERT_TRUE(f.Form().LoadDesignFile(A(good)));
        TModelSet* set = f.Form().LabelSet();
        // Clearing the record means only dialogs raised by OpenDesign are counted below.
        f.Dialogs.shown.clear();
        // The queued path answers the open dialog with the bad file.
        f.Dialogs.pathAnswers << bad;
        EXPECT_FALSE(f.Form().OpenDesign());
        const auto boxes = OfKind(f.Dialogs, "message");
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].caption, "File Error");
        EXPECT_EQ(boxes[0].text, QStringLiteral("Can not read file:\nbad.tvd\n(") + c.reason + QLatin1Char(')'));
        // The pointer comparison checks that the same set object is kept, not replaced by a new
        // one.
        EXPECT_EQ(f.Form().LabelSet(), set);
        EXPECT_EQ(set->GetFileName(), A(good));
        EXPECT_EQ(f.Form().windowTitle(), "DU Vadadivirav Ivaz: good.tvd");
    }
}

TEST(SingleMainForm, SaveProposesTheExtensionAloneAndConfirmsOverwritingInItsOwnWords)
{
    TSingleMainFormFixture f;
    // The edit is marked, so the set is modified and SaveDesign really has to write.
    AddText(f.Doc().CurrentModel(), "x");
    f.Doc().Edited();
    const QString other = f.Folder() + QStringLiteral("Game Designs/other.tvd");
    // A file already at the target path makes the save ask before overwriting.
    WriteBytes(other, {1, 2, 3});
    f.Dialogs.dialogAnswers << Click(QStringLiteral("GamesDesignsDirectoryButton"));
    // Trace: the first save dialog returns other; the overwrite box is answered IDCANCEL, so the
    // save dialog is shown again and returns other again; the second box gets IDOK and the save
    // goes ahead. That gives two save dialogs and two boxes.
    f.Dialogs.pathAnswers << other << other;
    f.Dialogs.messageAnswers << IDCANCEL << IDOK;
    EXPECT_TRUE(f.Form().SaveDesign());
    const auto saves = OfKind(f.Dialogs, "save");
    ASSERT_EQ(saves.size(), 2);
    // The main program proposes "Untitled.tvd" there.
    EXPECT_EQ(saves[0].text, f.Folder() + QStringLiteral("Game Designs/.tvd"));
    const auto boxes = OfKind(f.Dialogs, "message");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].caption, "Warning: File already exists");
    // The main program: "The following file exists:\nother.tvd\n...".
    EXPECT_EQ(boxes[0].text, "The file 'other.tvd' exists.\nDo you want to overwrite it?");
    // After a successful save the caption carries the new name and the set is no longer modified.
    EXPECT_EQ(f.Form().windowTitle(), "DU Vadadivirav Ivaz: other.tvd");
    EXPECT_FALSE(f.Doc().LabelSet()->IsModified());
    // What was written reads back as the single edition's design.
    TSingleMainFormFixture g({other});
    EXPECT_EQ(g.Doc().LabelSet()->GetCD1()->GetTextCount(), 1);
}

// Accepting the proposed ".tvd" as it stands names no design: a box in the
// program's English asks for a name, the save dialog asks again, and no
// hidden ".tvd" file is written.
TEST(SingleMainForm, TheProposedExtensionAloneIsNoNameAndTheDialogAsksAgain)
{
    TSingleMainFormFixture f;
    AddText(f.Doc().CurrentModel(), "x");
    f.Doc().Edited();
    const QString folder = f.Folder() + QStringLiteral("Game Designs/");
    f.Dialogs.dialogAnswers << Click(QStringLiteral("GamesDesignsDirectoryButton"));
    // The first answer is the bare proposed ".tvd", which must be refused; the second, mine.tvd,
    // is accepted.
    f.Dialogs.pathAnswers << folder + QStringLiteral(".tvd") << folder + QStringLiteral("mine.tvd");
    EXPECT_TRUE(f.Form().SaveDesign());
    const auto saves = OfKind(f.Dialogs, "save");
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(saves[0].text, folder + QStringLiteral(".tvd"));
    // The second save dialog proposes the same bare extension again.
    EXPECT_EQ(saves[1].text, folder + QStringLiteral(".tvd"));
    // Four dialogs in order: the start-up choice of folder, the first save dialog, the information
    // box and the second save dialog. This is why the box is at index 2.
    ASSERT_EQ(f.Dialogs.shown.size(), 4);
    const auto& box = f.Dialogs.shown[2];
    EXPECT_EQ(box.kind, "message");
    EXPECT_EQ(box.text, "Please type a name for the design.");
    EXPECT_EQ(box.caption, "Save Deru CD Coverwright File");
    // The box has only an OK button and an information icon, so no answer has to be queued for it.
    EXPECT_EQ(box.flags, MB_OK | MB_ICONINFORMATION);
    // No file named only by the extension was written into the folder.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral(".tvd")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("mine.tvd")).isFile());
    EXPECT_EQ(f.Form().windowTitle(), "DU Vadadivirav Ivaz: mine.tvd");
}

TEST(SingleMainForm, AFailedSaveIsReportedAndTheSetStaysModified)
{
    TSingleMainFormFixture f;
    AddText(f.Doc().CurrentModel(), "x");
    f.Doc().Edited();
    // An ordinary file named blocker is created. The answer below uses it as a folder, so writing
    // x.tvd inside it cannot succeed.
    QFile blocker(f.Folder() + QStringLiteral("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.Dialogs.dialogAnswers << Click(QStringLiteral("YourDesignsDirectoryButton"));
    f.Dialogs.pathAnswers << f.Folder() + QStringLiteral("blocker/x.tvd");
    EXPECT_FALSE(f.Form().SaveDesign());
    const auto boxes = OfKind(f.Dialogs, "message");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].caption, "File Error");
    // Only the start of the message is fixed; what follows it is not checked here.
    EXPECT_TRUE(boxes[0].text.startsWith("Can not save file:"));
    EXPECT_TRUE(f.Doc().LabelSet()->IsModified());
    // A failed save leaves the set untitled: the file name stays empty and the caption has no
    // name.
    EXPECT_EQ(f.Doc().LabelSet()->GetFileName(), "");
    EXPECT_EQ(f.Form().windowTitle(), "DU Vadadivirav Ivaz");
}

TEST(SingleMainForm, FirstUsedFaceOfFour)
{
    struct Case {
        std::vector<int> filled;
        int shown;
    };
    // Each case lists the filled faces and the face expected to be shown. With nothing filled it
    // falls back to face 0; {3} gives 3; {2, 3} gives the lowest, 2; {1, 3} gives 1.
    const Case cases[] = {{{}, 0}, {{3}, 3}, {{2, 3}, 2}, {{1, 3}, 1}};
    for (const Case& c : cases) {
        TSingleMainFormFixture f;
        for (int i : c.filled)
            AddText(f.Doc().LabelSet()->GetFace(i), "x");
        // Besides the index, the matching face button must be pressed and the designer page shown.
        f.Form().ShowFirstUsedLabel();
        EXPECT_EQ(f.Form().CurrentLabelIndex(), c.shown);
        EXPECT_TRUE(f.Form().Designer().FaceButtons[size_t(c.shown)]->isChecked());
        EXPECT_EQ(f.Form().NotebookPage(), "MainPage");
    }
}

TEST(SingleMainForm, CenterCentresTheSelectedTextOnEachFace)
{
    // The single edition's own placement leaves a text at the corner; Center
    // uses the straight-text placement: Left = (W - w) / 2, Top = (H - h / 2) / 2.
    for (int face = 0; face < 4; ++face) {
        TSingleMainFormFixture f;
        f.Form().SetCurrentLabel(face);
        f.Form().TextNewTextButtonClick();
        auto* text = dynamic_cast<single::TTextObject*>(f.Doc().SelectedObject());
        ASSERT_NE(text, nullptr);
        // The text is moved away from the centre first, so the later checks cannot pass because
        // the text happened to start centred.
        text->SetLeft(3);
        text->SetTop(4);
        f.Form().TextTools().TextCenterButtonClick();
        // Width and height come from the measured edges after centring. Example: a face 120 wide
        // and 120 high, with a text 40 by 10, gives Left = (120 - 40) / 2 = 40 and Top = (120 - 5)
        // / 2 = 57.5.
        const double w = text->GetMeasuredRight() - text->GetLeft();
        const double h = text->GetMeasuredBottom() - text->GetTop();
        TTemplate* t = f.Form().CurrentModel()->GetTemplate();
        // Checks that the text was really measured; otherwise w would be near zero and the Left
        // formula would reduce to half the face width.
        EXPECT_GT(w, 5) << face;
        EXPECT_NEAR(text->GetLeft(), (t->GetWidth() - w) * 0.5, 0.05) << face;
        EXPECT_NEAR(text->GetTop(), (t->GetHeight() - h * 0.5) * 0.5, 0.05) << face;
    }
}

TEST(SingleMainForm, HelpOpensTheSingleEditionsPagesBesideTheProgram)
{
    TSingleMainFormFixture f;
    // Without its pages, the box names the missing page by the name the
    // window gives the program.
    try {
        // Without the page file, HelpbuttonClick must throw; reaching the next line is a failure.
        f.Form().HelpbuttonClick();
        ADD_FAILURE() << "help without its pages opened";
    } catch (const Exception& e) {
        EXPECT_TRUE(f.Form().windowTitle().startsWith(QStringLiteral("DU Vadadivirav Ivaz")));
        // The message contains the page's path below the help folder, built from the edition's
        // help name.
        EXPECT_NE(e.Message.find("DU Vadadivirav Ivaz Single Edition Help/index.html"), std::string::npos) << e.Message;
        EXPECT_EQ(e.Message.find("Coverwright"), std::string::npos) << e.Message;
    }
    // Creates the page at Folder()/help/<SingleEditionHelpName>/index.html. Only the file has to
    // exist; its content does not matter.
    const QString page = f.Folder() + QStringLiteral("help/") + QString::fromLatin1(SingleEditionHelpName) +
                         QStringLiteral("/index.html");
    QDir().mkpath(QFileInfo(page).absolutePath());
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>");
    file.close();
    f.Form().HelpbuttonClick();
    // HelpOpened holds each URL the form asked to open; the first one is the local page just
    // written.
    ASSERT_EQ(f.HelpOpened.size(), 1);
    EXPECT_EQ(f.HelpOpened[0], QUrl::fromLocalFile(page));
    // The print page's Help button opens the same.
    f.Form().SinglePrintPage().PrintHelpButton->click();
    EXPECT_EQ(f.HelpOpened.size(), 2);
}

TEST(SingleMainForm, PrinterOffsetsLiveInItsSettings)
{
    // The shared store outlives both fixtures, so offsets set through the first are read back by
    // the second.
    auto settings = std::make_shared<TMemorySettingsStore>();
    {
        TSingleMainFormFixture f({}, settings);
        // The first fixture is destroyed at the end of this scope, so the values must already be
        // in the store by then.
        f.Form().SinglePrintPage().HSpinEdit->SetValue(2.5);
        f.Form().SinglePrintPage().VSpinEdit->SetValue(-1.5);
    }
    TSingleMainFormFixture g({}, settings);
    // The start-up question is answered with the Designer button, so FormShow gets past it and
    // loads the print settings.
    g.Dialogs.dialogAnswers << Click(QStringLiteral("DesignerButton"));
    g.Form().FormShow();
    EXPECT_DOUBLE_EQ(g.Form().SinglePrintPage().HSpinEdit->Value(), 2.5);
    EXPECT_DOUBLE_EQ(g.Form().SinglePrintPage().VSpinEdit->Value(), -1.5);
    // Now calibrated: a filled set opens the print page on step 2.
    AddText(g.Doc().LabelSet()->GetCD1(), "x");
    // With the offsets read back and CD 1 filled, entering the print page must open on the design
    // step, not calibration.
    g.Form().SetNotebookPage(QStringLiteral("PrintPage"));
    EXPECT_EQ(g.Form().SinglePrintPage().PrintZoneControl->GetActiveZone(),
              g.Form().SinglePrintPage().PrintZoneAreaSelectDesign);
}

TEST(SingleMainForm, NoClipboardKeys)
{
    // Ctrl+X, Ctrl+C and Ctrl+V do nothing to a selected clipart (the main
    // program cuts, copies and pastes).
    TSingleMainFormFixture f;
    TModel* face = f.Doc().CurrentModel();
    // The clipart comes from the edition's factory and gets an 8 x 8 bitmap, so it is a real,
    // drawable object on the face.
    auto* clipart = f.Doc().Edition().NewClipart();
    clipart->SetBitmap(FilledBitmap(8, 8, qRgb(1, 2, 3)).get());
    face->AddClipart(clipart);
    f.Doc().Select(clipart);
    f.Form().SetNotebookPage(QStringLiteral("MainPage"));
    for (unsigned short key : {'X', 'C', 'V'}) {
        // FormKeyDown takes the key by reference and may change it, so each key is passed through
        // its own copy.
        unsigned short k = key;
        f.Form().FormKeyDown(k, ssCtrl);
    }
    EXPECT_EQ(face->GetClipartCount(), 1);
    EXPECT_EQ(f.Doc().SelectedObject(), clipart);
}

TEST(SingleMainForm, WizardOffersTheFourFacesAndFillsTheChosenOne)
{
    TSingleMainFormFixture f;
    // CD 1 holds text, so its wizard button must be disabled and the other three enabled.
    AddText(f.Doc().LabelSet()->GetCD1(), "taken");
    f.Form().SetNotebookPage(QStringLiteral("WizardPage"));
    TWizard& w = f.Form().Wizard();
    const std::array<bool, 4> enabled{false, true, true, true};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(w.LabelButtons[i]->isEnabled(), enabled[i]) << i;
    // Choosing button 3 picks the tray card; the wizard's model is then expected to match the tray
    // card's template width.
    w.LabelButtons[3]->click();
    ASSERT_NE(f.Doc().WizardModel(), nullptr);
    TModel* tray = f.Doc().LabelSet()->GetTrayCard();
    EXPECT_DOUBLE_EQ(f.Doc().WizardModel()->GetTemplate()->GetWidth(), tray->GetTemplate()->GetWidth());
    AddText(f.Doc().WizardModel(), "from the wizard");
    // Finishing copies the wizard model's text onto the tray card and switches the designer to
    // face 3.
    ASSERT_TRUE(w.FinishWizard());
    ASSERT_EQ(tray->GetTextCount(), 1);
    EXPECT_EQ(f.Form().CurrentLabelIndex(), 3);
    EXPECT_TRUE(f.Form().Designer().FaceButtons[3]->isChecked());
}

TEST(SingleMainForm, CopyDesignTreatsEachDiscAsOneFace)
{
    // current is the face being edited; items gives the expected enabled state of each copy
    // source.
    struct Case {
        int current;
        std::array<bool, 4> items;  // from CD 1, CD 2, jewel front, tray card
    };
    // CD 1 and the jewel front hold designs.
    const Case cases[] = {
        {0, {false, false, true, false}},
        {1, {true, false, true, false}},
        {3, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        TSingleMainFormFixture f;
        AddText(f.Doc().LabelSet()->GetCD1(), "one");
        AddText(f.Doc().LabelSet()->GetJewelFront(), "front");
        f.Form().SetCurrentLabel(c.current);
        TCopyDesign& copy = f.Form().CopyDesign();
        // The popup handler is what updates the items' enabled states, so it runs before they are
        // read.
        copy.LabelViewPopupMenuPopup();
        const QAction* items[4] = {copy.CopyDesignFromCD1Menu, copy.CopyDesignFromCD2Menu,
                                   copy.CopyDesignFromJewelFrontMenu, copy.CopyDesignFromTrayCardMenu};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(items[i]->isEnabled(), c.items[i]) << c.current << " item " << i;
    }
    // A fresh fixture checks the copy itself: CD 1's single text reaches the tray card with the
    // same lines.
    TSingleMainFormFixture f;
    AddText(f.Doc().LabelSet()->GetCD1(), "one");
    f.Form().SetCurrentLabel(3);
    f.Form().CopyDesign().CopyDesignFromCD1MenuClick();
    ASSERT_EQ(f.Doc().LabelSet()->GetTrayCard()->GetTextCount(), 1);
    EXPECT_EQ(f.Doc().LabelSet()->GetTrayCard()->GetText(0)->Lines().Text(),
              f.Doc().LabelSet()->GetCD1()->GetText(0)->Lines().Text());
}

TEST(SingleMainForm, DesignTabsFollowTheirFoldersOnEveryShow)
{
    TSingleMainFormFixture f;
    // One file in Audio Designs enables the first tab, while Backup Designs is still empty, so the
    // second tab is disabled.
    WriteBytes(f.Folder() + QStringLiteral("Audio Designs/a.tvd"), {1});
    f.Dialogs.dialogAnswers << Click(QStringLiteral("DesignerButton"));
    f.Form().FormShow();
    // A reference is kept, so the states are read again after the second show.
    const auto& tabs = f.Form().Designer().DesignTabs;
    EXPECT_TRUE(tabs[0].Sheet->Enabled());
    EXPECT_FALSE(tabs[1].Sheet->Enabled());
    // A file with an upper-case extension is enough to enable the backup tab, and the second
    // FormShow notices it.
    WriteBytes(f.Folder() + QStringLiteral("Backup Designs/b.TVD"), {1});
    f.Form().FormShow();
    EXPECT_TRUE(tabs[1].Sheet->Enabled());
}

TEST(SingleMainForm, AClickSelectsATextByItsOwnBoundsAndDragsIt)
{
    TSingleMainFormFixture f;
    TDesignerPage& d = f.Form().Designer();
    // A fixed view size keeps the view geometry, and with it the scale used below, stable.
    d.LabelView->resize(500, 400);
    f.Form().SetNotebookPage(QStringLiteral("MainPage"));
    f.Form().SetCurrentLabel(2);  // the jewel front
    f.Form().TextNewTextButtonClick();
    auto* text = dynamic_cast<single::TTextObject*>(f.Doc().SelectedObject());
    ASSERT_NE(text, nullptr);
    text->SetLeft(20);
    text->SetTop(30);
    d.LabelView->repaint();  // draws it, which measures its edges
    // Deselecting makes the later press responsible for selecting the text.
    f.Doc().Deselect(text);
    ASSERT_EQ(f.Doc().SelectedObject(), nullptr);
    const auto g = f.Form().Editor().ViewGeometry();
    // Converts millimetres on the face to widget pixels: origin plus value times scale, rounded by
    // adding 0.5 before truncating. For example, origin 10, scale 2 and x 21 give int(52.5) = 52.
    auto px = [&](double x, double y) {
        return QPoint(int(g.Origin.X + x * g.Scale + 0.5), int(g.Origin.Y + y * g.Scale + 0.5));
    };
    // Beside the text: nothing; inside its measured box: the text.
    MouseClick(d.LabelView, Qt::LeftButton, px(text->GetMeasuredRight() + 3, 31));
    EXPECT_EQ(f.Doc().SelectedObject(), nullptr);
    const QPoint inside = px(21, 31);
    MousePress(d.LabelView, Qt::LeftButton, inside);
    EXPECT_EQ(f.Doc().SelectedObject(), text);
    // Dragging by 10 mm worth of pixels should move Left from 20 to about 30; the 0.5 tolerance
    // allows for pixel rounding.
    MouseMove(d.LabelView, inside + QPoint(int(10 * g.Scale), 0));
    MouseRelease(d.LabelView, Qt::LeftButton, inside + QPoint(int(10 * g.Scale), 0));
    EXPECT_NEAR(text->GetLeft(), 30, 0.5);
    // The drag also marks the set modified.
    EXPECT_TRUE(f.Doc().LabelSet()->IsModified());
}
