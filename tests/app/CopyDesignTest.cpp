// Copying a design between faces from the label view's menu.
#include "app/CopyDesign.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "support/DocumentObjects.h"
#include "support/MainFormFixture.h"
#include <QAction>
#include <gtest/gtest.h>

namespace {

// Gives a text only a position, with no lines, so tests can follow how positions are carried over.
TTextObject* AddText(TModel* face, double left, double top)
{
    auto* t = new TTextObject(nullptr);
    t->SetLeft(left);
    t->SetTop(top);
    face->AddText(t);
    return t;
}

}  // namespace

TEST(CopyDesign, EnablingTable)
{
    TMainFormFixture f;
    TCopyDesign& c = f.Form().CopyDesign();
    TModelSet* set = f.Doc().LabelSet();
    struct Case {
        const char* what;
        std::vector<int> filled;
        int current;
        bool cd1, cd2, jewel, tray;
    };
    const Case cases[] = {
        {"empty set", {}, 7, false, false, false, false},
        {"CD 1 current: its own group off", {0, 3, 6, 7}, 0, false, true, true, true},
        {"CD 1 spine current: its own group off", {0, 3}, 1, false, true, false, false},
        {"tray card current", {2, 6, 7}, 7, true, false, true, false},
    };
    for (const Case& k : cases) {
        // All eight faces are cleared, so each case starts with only the faces it fills.
        for (int i = 0; i < 8; ++i)
            set->GetFace(i)->Clear();
        for (int i : k.filled)
            FillBackground(set->GetFace(i), 128, 128);
        f.Form().SetCurrentLabel(k.current);
        // Opening the popup is what sets the items' enabled state.
        c.LabelViewPopupMenuPopup();
        EXPECT_EQ(c.CopyDesignFromCD1Menu->isEnabled(), k.cd1) << k.what;
        EXPECT_EQ(c.CopyDesignFromCD2Menu->isEnabled(), k.cd2) << k.what;
        EXPECT_EQ(c.CopyDesignFromJewelFrontMenu->isEnabled(), k.jewel) << k.what;
        EXPECT_EQ(c.CopyDesignFromTrayCardMenu->isEnabled(), k.tray) << k.what;
    }
    // The wizard's working label before a choice has no template: nothing.
    FillBackground(set->GetCD1(), 128, 128);
    // A wizard model takes over from the label set even though CD 1 is filled; it is freed so no
    // other state is left behind.
    f.Doc().SetWizardModel(std::make_unique<TModel>());
    c.LabelViewPopupMenuPopup();
    EXPECT_FALSE(c.CopyDesignFromCD1Menu->isEnabled());
    f.Doc().FreeWizardModel();
}

TEST(CopyDesign, SpinesTakeSpinesAndOtherFacesTheDiscFirst)
{
    TMainFormFixture f;
    TModelSet* set = f.Doc().LabelSet();
    FillBackground(set->GetCD1(), 128, 128);
    AddText(set->GetCD1Spine(), 3, 4);
    FillBackground(set->GetCD2(), 128, 128);
    f.Form().SetCurrentLabel(4);  // CD 2 spine
    set->SetModified(false);
    f.Form().CopyDesign().CopyDesignFromCD1MenuClick();
    ASSERT_EQ(set->GetCD2Spine()->GetTextCount(), 1);
    // Spine to spine keeps the same size, so the left edge stays at 3.
    EXPECT_DOUBLE_EQ(set->GetCD2Spine()->GetText(0)->GetLeft(), 3.0);  // ratio 1
    EXPECT_TRUE(set->IsModified());
    // The tray card from CD 1: the picture stretched by 160 / 128 across,
    // a text's position likewise.
    AddText(set->GetCD1(), 40, 20);
    f.Form().SetCurrentLabel(7);
    f.Form().CopyDesign().CopyDesignFromCD1MenuClick();
    TModel* tray = set->GetTrayCard();
    EXPECT_DOUBLE_EQ(tray->GetBackground()->GetRight() - tray->GetBackground()->GetLeft(), 160.0);
    EXPECT_DOUBLE_EQ(tray->GetBackground()->GetBottom() - tray->GetBackground()->GetTop(), 128.0);
    ASSERT_EQ(tray->GetTextCount(), 1);
    // 40 x 160 / 128 = 50 across; the top stays 20 because 128 maps onto 128.
    EXPECT_DOUBLE_EQ(tray->GetText(0)->GetLeft(), 50.0);
    EXPECT_DOUBLE_EQ(tray->GetText(0)->GetTop(), 20.0);
}

TEST(CopyDesign, AddReplaceCancel)
{
    struct Case {
        const char* button;
        int texts;  // on the jewel front afterwards
    };
    for (const Case k : {Case{"AddButton", 2}, Case{"ReplaceButton", 1}, Case{"CancelButton", 1}}) {
        TMainFormFixture f;
        TModelSet* set = f.Doc().LabelSet();
        AddText(set->GetJewelFront(), 5, 5);
        AddText(set->GetTrayCard(), 6, 6);
        FillBackground(set->GetTrayCard(), 128, 128);
        f.Form().SetCurrentLabel(6);
        // The answer is queued before the click, because the copy asks whether to add or replace
        // when the jewel front already has content.
        f.Dialogs.dialogAnswers << TMainFormFixture::Click(QString::fromLatin1(k.button));
        f.Form().CopyDesign().CopyDesignFromTrayCardMenuClick();
        EXPECT_EQ(set->GetJewelFront()->GetTextCount(), k.texts) << k.button;
        // Add keeps the jewel front's own text and adds the tray card's, giving 2; Replace and
        // Cancel leave 1; only Cancel leaves the background empty.
        EXPECT_EQ(set->GetJewelFront()->GetBackground()->IsEmpty(), std::string(k.button) == "CancelButton")
            << k.button;
    }
}
