// The single edition's Text tab: "Clear Text" empties the selected text,
// "Delete All Texts" removes every text of the face through the document's
// one removal path; both mark the set modified.
#include "app/DesignerPage.h"
#include "components/ExtPageControl.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/text/StringList.h"
#include "support/SingleMainFormFixture.h"
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

TEST(SingleTextTab, ClearTextAndDeleteAllTextsButtons)
{
    TSingleMainFormFixture f;
    TSingleMainForm& form = f.Form();
    TDesignerPage& d = form.Designer();
    ASSERT_NE(form.TextClearTextButton, nullptr);
    ASSERT_NE(form.TextClearAllTextsButton, nullptr);
    EXPECT_EQ(form.TextClearTextButton->text(), "Clear Text");
    EXPECT_EQ(form.TextClearAllTextsButton->text(), "Delete All Texts");
    EXPECT_TRUE(form.TextClearTextButton->isVisibleTo(d.TextTabSheet));
    EXPECT_TRUE(form.TextClearAllTextsButton->isVisibleTo(d.TextTabSheet));

    std::vector<TGraphicObject*> removed;
    // The listener records every object passed through the document's removal path: Clear Text
    // must record none, and Delete All Texts exactly the tray card's two.
    f.Doc().AddRemovalListener([&](TGraphicObject* object) {
        removed.push_back(object);
        return false;
    });
    // A text on CD 1 that the other face's commands leave alone.
    form.TextNewTextButtonClick();
    TModel* cd1 = f.Doc().LabelSet()->GetCD1();
    ASSERT_EQ(cd1->GetTextCount(), 1);

    form.SetCurrentLabel(3);
    TModel* tray = f.Doc().LabelSet()->GetTrayCard();
    form.TextNewTextButtonClick();
    form.TextNewTextButtonClick();
    ASSERT_EQ(tray->GetTextCount(), 2);
    // The last text added is selected, which the next line checks; the memo edits that text.
    TTextObject* selected = tray->GetText(1);
    ASSERT_EQ(f.Doc().SelectedObject(), selected);
    d.TextMemo->setPlainText(QStringLiteral("Line one\nLine two"));
    ASSERT_EQ(selected->Lines().Count(), 2);

    // Modified is cleared before each click, so the IsModified check after it is due to that click
    // alone.
    f.Doc().LabelSet()->SetModified(false);
    form.TextClearTextButton->click();
    EXPECT_EQ(selected->Lines().Count(), 0);
    EXPECT_TRUE(d.TextMemo->toPlainText().isEmpty());
    EXPECT_EQ(tray->GetTextCount(), 2);
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(f.Doc().LabelSet()->IsModified());

    // The pointers are captured before the click, because afterwards the texts are gone from the
    // tray's list.
    const std::vector<TGraphicObject*> both{tray->GetText(0), tray->GetText(1)};
    f.Doc().LabelSet()->SetModified(false);
    form.TextClearAllTextsButton->click();
    EXPECT_EQ(tray->GetTextCount(), 0);
    // The texts are compared as sets because the order of removal is not checked; the size check
    // below catches a text removed twice, which a set would hide.
    EXPECT_EQ(std::set<TGraphicObject*>(removed.begin(), removed.end()),
              std::set<TGraphicObject*>(both.begin(), both.end()));
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(f.Doc().SelectedObject(), nullptr);
    EXPECT_FALSE(d.TextMemo->isEnabled());
    EXPECT_TRUE(f.Doc().LabelSet()->IsModified());
    EXPECT_EQ(cd1->GetTextCount(), 1);
}
