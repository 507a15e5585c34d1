// The small question dialogs and the system version.
#include "app/DiscardLabelForm.h"
#include "app/NewDesignForm.h"
#include "app/ReplaceAddForm.h"
#include "app/SaveChangesForm.h"
#include "app/SaveDirectoryForm.h"
#include "app/StartUpForm.h"
#include "app/SystemVersion.h"
#include "platform/DialogService.h"
#include <QAbstractButton>
#include <gtest/gtest.h>

namespace {

// Shows the dialog through a scripted service that clicks buttonName (or
// closes it through its frame when empty), and returns the result field.
template <class Form, class Field>
Field Answer(Form& form, Field Form::*field, const QString& buttonName)
{
    TScriptedDialogService dialogs;
    TScopedDialogService scope(dialogs);
    dialogs.dialogAnswers << [&](QDialog& d) {
        if (!buttonName.isEmpty()) {
            auto* button = d.findChild<QAbstractButton*>(buttonName);
            EXPECT_NE(button, nullptr) << buttonName.toStdString();
            if (button)
                button->click();
        }
        return d.result();
    };
    form.Execute();
    return form.*field;
}

template <class Form>
void CheckTable(const char* caption, QSize size, unsigned char defaultResult,
                std::vector<std::pair<QString, unsigned char>> buttons)
{
    Form form;
    EXPECT_EQ(form.windowTitle().toStdString(), caption);
    EXPECT_EQ(form.size(), size) << caption;
    EXPECT_EQ(Answer(form, &Form::FResult, QString()), defaultResult) << caption << ": closed through the frame";
    for (const auto& [button, result] : buttons) {
        EXPECT_EQ(Answer(form, &Form::FResult, button), result) << caption << ": " << button.toStdString();
        // The next showing starts from the default again.
        EXPECT_EQ(Answer(form, &Form::FResult, QString()), defaultResult) << caption;
    }
}

}  // namespace

TEST(QuestionDialogs, ResultTable)
{
    CheckTable<TStartUpForm>("Start options", {417, 205}, 0,
                             {{"DesignerButton", 0}, {"WizardButton", 1}, {"OpenButton", 2}});
    CheckTable<TSaveChangesForm>("Save Changes?", {393, 131}, 2,
                                 {{"CancelButton", 2}, {"DontSaveButton", 1}, {"SaveButton", 0}});
    CheckTable<TNewDesignForm>("New Design", {408, 160}, 0, {{"DesignerButton", 0}, {"WizardButton", 1}});
    CheckTable<TReplaceAddForm>("Replace items?", {230, 272}, 2,
                                {{"AddButton", 0}, {"ReplaceButton", 1}, {"CancelButton", 2}});
    CheckTable<TDiscardLabelForm>("Discard changes?", {346, 120}, 1, {{"CancelButton", 1}, {"OKButton", 0}});
}

TEST(QuestionDialogs, SaveDirectoryTable)
{
    TSaveDirectoryForm form;
    EXPECT_EQ(form.size(), QSize(269, 327));
    const std::pair<const char*, const char*> buttons[] = {
        {"AudioDesignsDirectoryButton", "Audio Designs"},   {"BackupDesignsDirectoryButton", "Backup Designs"},
        {"GamesDesignsDirectoryButton", "Game Designs"},    {"FreeStyleDesignsDirectoryButton", "Freestyle Designs"},
        {"YourDesignsDirectoryButton", "Other Designs"},    {"OtherDirectoryButton", ""},
    };
    for (const auto& [button, folder] : buttons) {
        EXPECT_FALSE(Answer(form, &TSaveDirectoryForm::FCancelled, QString::fromLatin1(button))) << button;
        EXPECT_EQ(form.FDirectory, folder) << button;
    }
    EXPECT_TRUE(Answer(form, &TSaveDirectoryForm::FCancelled, QStringLiteral("CancelButton")));
    EXPECT_EQ(form.FDirectory, "");
    EXPECT_TRUE(Answer(form, &TSaveDirectoryForm::FCancelled, QString()));
}

TEST(SystemVersion, MappingTable)
{
    struct Case {
        TSystemVersionInfo info;
        int version;
    };
    const Case cases[] = {
        {{true, 1, 4, 0}, 95},  {{true, 1, 4, 10}, 98}, {{true, 1, 5, 0}, 98},  {{true, 2, 4, 0}, 4},
        {{true, 2, 3, 51}, 4},  {{true, 2, 5, 1}, 2000}, {{true, 2, 6, 0}, -1}, {{true, 0, 3, 1}, -1},
        {{false, 1, 4, 0}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemVersionFrom(c.info), c.version) << c.info.PlatformId << " " << c.info.Major << "." << c.info.Minor;
    EXPECT_NE(GetSystemVersion(), 95);
}
