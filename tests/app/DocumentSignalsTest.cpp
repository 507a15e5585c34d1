// The views of the main window follow the document: each change is made on
// the document alone, and the caption, the face buttons, the text panel,
// the status readout and the commands' states show it without any call to
// the window or its features.
#include "app/DesignerPage.h"
#include "app/LabelEditor.h"
#include "model/BackgroundObject.h"
#include "model/DataModule.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/text/Translator.h"
#include "support/DocumentObjects.h"
#include "support/MainFormFixture.h"
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Adds a one-line text to the face and only then sets its edges, so the object is already on the
// face when its bounds change. It is always 20 units wide: a left of 12.5 gives a right of 32.5,
// which is why the width readout below shows 20.
TTextObject* AddText(TModel* face, const char* line, double left)
{
    auto* text = new TTextObject();
    text->Lines().Add(line);
    face->AddText(text);
    text->SetLeft(left);
    text->SetRight(left + 20);
    return text;
}

// How often the document emitted a signal.
template <typename Signal>
std::shared_ptr<int> Count(TDocument& document, Signal signal)
{
    // The counter is shared, so the lambda connected to the document keeps it alive after Count
    // returns, and the caller reads it through the returned pointer. The document is the
    // connection's context, so counting lasts as long as the document does.
    auto count = std::make_shared<int>(0);
    QObject::connect(&document, signal, &document, [count] { ++*count; });
    return count;
}

}  // namespace

// The caption is the translated title, then ": ", then the shown name; an empty name brings back
// the bare title.
TEST(DocumentSignals, CaptionFollowsTheShownFileName)
{
    TMainFormFixture f;
    const QString title = QString::fromStdString(Translate(DMod->FTitleKey));
    const auto renamed = Count(f.Doc(), &TDocument::fileNameChanged);
    f.Doc().SetShownFileName("Mine.tvd");
    EXPECT_EQ(f.Form().windowTitle(), QString::fromStdString(Translate(DMod->FTitleKey + ": ")) + "Mine.tvd");
    // The same name set again emits nothing, so the count stays at 1; clearing the name makes it
    // 2.
    f.Doc().SetShownFileName("Mine.tvd");
    EXPECT_EQ(*renamed, 1);
    f.Doc().SetShownFileName("");
    EXPECT_EQ(f.Form().windowTitle(), title);
    EXPECT_EQ(*renamed, 2);
}

TEST(DocumentSignals, ModifiedStateIsToldOnceEachWayAndCommandsFollowTheEdits)
{
    TMainFormFixture f;
    TDesignerPage& d = f.Form().Designer();
    TModelSet* set = f.Doc().LabelSet();
    std::vector<bool> modified;
    QObject::connect(&f.Doc(), &TDocument::modifiedChanged, &f.Doc(), [&modified](bool m) { modified.push_back(m); });
    ASSERT_FALSE(f.Doc().IsModified());
    ASSERT_TRUE(d.WizardAction->isEnabled());
    // The wizard fills an empty CD, jewel front or tray card: once all four
    // hold something it has nothing left to fill.
    for (int i : {0, 3, 6}) {
        // Faces 0, 3 and 6 are filled one at a time, and the wizard stays enabled after each. The
        // fourth face, 7, is what disables it.
        FillBackground(set->GetFace(i));
        f.Doc().Edited(set->GetFace(i));
        EXPECT_TRUE(d.WizardAction->isEnabled()) << i;
    }
    FillBackground(set->GetFace(7));
    f.Doc().Edited(set->GetFace(7));
    EXPECT_FALSE(d.WizardAction->isEnabled());
    // Four edits give a single modifiedChanged(true), because the signal reports the change of
    // state and not each edit.
    ASSERT_EQ(modified.size(), 1u);
    EXPECT_TRUE(modified[0]);
    f.Doc().SetModified(false);
    ASSERT_EQ(modified.size(), 2u);
    EXPECT_FALSE(modified[1]);
    // A new, empty set: the wizard has work again.
    f.Doc().ReplaceSet(f.Doc().NewSet());
    EXPECT_TRUE(d.WizardAction->isEnabled());
    EXPECT_EQ(modified.size(), 2u);
}

TEST(DocumentSignals, SelectionDrivesTextPanelReadoutAndClipboardCommands)
{
    TMainFormFixture f;
    TDesignerPage& d = f.Form().Designer();
    TModel* face = f.Doc().CurrentModel();
    TTextObject* text = AddText(face, "Hello", 12.5);
    text->GetFontStyle().Include(fsBold);
    const auto selection = Count(f.Doc(), &TDocument::selectionChanged);

    // Selecting the bold text at 12.5 fills the memo and checks Bold. The readout shows an X of
    // 12.5 and a width of 20 (32.5 minus 12.5), and Cut and Copy are enabled.
    f.Doc().Select(text);
    EXPECT_EQ(*selection, 1);
    EXPECT_EQ(d.TextMemo->toPlainText(), "Hello");
    EXPECT_TRUE(d.TextMemo->isEnabled());
    EXPECT_TRUE(d.TextBoldButton->isChecked());
    EXPECT_EQ(f.Form().ObjectDimensionXLabel->text(), TLabelEditor::PositionText(12.5));
    EXPECT_EQ(f.Form().ObjectDimensionWidthLabel->text(), TLabelEditor::PositionText(20));
    EXPECT_TRUE(d.CutAction->isEnabled());
    EXPECT_TRUE(d.CopyAction->isEnabled());

    // The same selection again tells nothing.
    f.Doc().Select(text);
    EXPECT_EQ(*selection, 1);

    // With no selection, the position readout shows "-" in place of a number.
    f.Doc().Select(nullptr);
    EXPECT_EQ(*selection, 2);
    EXPECT_EQ(d.TextMemo->toPlainText(), "");
    EXPECT_FALSE(d.TextMemo->isEnabled());
    EXPECT_FALSE(d.TextBoldButton->isChecked());
    EXPECT_EQ(f.Form().ObjectDimensionXLabel->text(), "-");
    EXPECT_FALSE(d.CutAction->isEnabled());

    // A selected text removed through the document leaves the panel.
    f.Doc().Select(text);
    // The text is removed through the document while still selected, so the panel must let go of
    // it without being told by the window.
    f.Doc().Remove(face, text);
    EXPECT_EQ(d.TextMemo->toPlainText(), "");
    EXPECT_FALSE(d.TextMemo->isEnabled());
    EXPECT_FALSE(d.CutAction->isEnabled());
}

TEST(DocumentSignals, FaceSwitchChecksItsButtonAndShowsItsSelection)
{
    TMainFormFixture f;
    TDesignerPage& d = f.Form().Designer();
    TModelSet* set = f.Doc().LabelSet();
    // The text on face 7 is selected while face 7 is current. Switching to 0 and back to 7 must
    // bring that selection back, so each face keeps its own selection.
    TTextObject* back = AddText(set->GetFace(7), "Tray", 3);
    ASSERT_TRUE(f.Doc().SetCurrentLabel(7));
    f.Doc().Select(back);
    ASSERT_TRUE(f.Doc().SetCurrentLabel(0));
    ASSERT_TRUE(d.FaceButtons[0]->isChecked());
    const auto face = Count(f.Doc(), &TDocument::faceChanged);

    ASSERT_TRUE(f.Doc().SetCurrentLabel(7));
    EXPECT_EQ(*face, 1);
    EXPECT_TRUE(d.FaceButtons[7]->isChecked());
    EXPECT_FALSE(d.FaceButtons[0]->isChecked());
    EXPECT_EQ(d.TextMemo->toPlainText(), "Tray");
    EXPECT_EQ(f.Form().ObjectDimensionXLabel->text(), TLabelEditor::PositionText(3));
    EXPECT_TRUE(d.CopyAction->isEnabled());

    // Face 0 has no selection of its own, so the panel clears and Copy is disabled again.
    ASSERT_TRUE(f.Doc().SetCurrentLabel(0));
    EXPECT_TRUE(d.FaceButtons[0]->isChecked());
    EXPECT_EQ(d.TextMemo->toPlainText(), "");
    EXPECT_EQ(f.Form().ObjectDimensionXLabel->text(), "-");
    EXPECT_FALSE(d.CopyAction->isEnabled());
}

TEST(DocumentSignals, ANewSetClearsThePanelOfTheSelectionItReplaced)
{
    TMainFormFixture f;
    TDesignerPage& d = f.Form().Designer();
    TTextObject* text = AddText(f.Doc().CurrentModel(), "Old", 1);
    f.Doc().Select(text);
    ASSERT_EQ(d.TextMemo->toPlainText(), "Old");
    const auto selection = Count(f.Doc(), &TDocument::selectionChanged);
    // Replacing the set emits selectionChanged exactly once and empties the memo and the readout.
    f.Doc().ReplaceSet(f.Doc().NewSet());
    EXPECT_EQ(*selection, 1);
    EXPECT_EQ(d.TextMemo->toPlainText(), "");
    EXPECT_EQ(f.Form().ObjectDimensionXLabel->text(), "-");
}

TEST(DocumentSignals, FaceChangedIsToldOncePerRealChangeOfFace)
{
    TMainFormFixture f;
    TDocument& doc = f.Doc();
    const auto faces = Count(doc, &TDocument::faceChanged);
    // Each step has a name for failure messages, an action, and the number of faceChanged signals
    // that action must emit.
    struct Step {
        const char* Name;
        std::function<void()> Run;
        int Told;
    };
    // The wizard's working face counts as a change of face when it comes, is replaced or goes.
    // Freeing it or setting none when there is none, or choosing the face already current, emits
    // nothing.
    const Step steps[] = {
        {"no working face to free", [&] { doc.FreeWizardModel(); }, 0},
        {"no working face to replace by none", [&] { doc.SetWizardModel(nullptr); }, 0},
        {"a working face comes", [&] { doc.SetWizardModel(std::make_unique<TModel>()); }, 1},
        {"another replaces it", [&] { doc.SetWizardModel(std::make_unique<TModel>()); }, 1},
        {"it goes", [&] { doc.SetWizardModel(nullptr); }, 1},
        {"it is gone already", [&] { doc.FreeWizardModel(); }, 0},
        {"the face already edited", [&] { doc.SetCurrentLabel(doc.CurrentLabel()); }, 0},
        {"another face", [&] { doc.SetCurrentLabel(3); }, 1},
    };
    for (const Step& s : steps) {
        *faces = 0;
        s.Run();
        EXPECT_EQ(*faces, s.Told) << s.Name;
    }
}
