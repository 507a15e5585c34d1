// The small question dialogs and the system version.
#include "app/DiscardLabelForm.h"
#include "app/NewDesignForm.h"
#include "app/ReplaceAddForm.h"
#include "app/SaveChangesForm.h"
#include "app/SaveDirectoryForm.h"
#include "app/StartUpForm.h"
#include "app/SystemVersion.h"
#include "platform/application/DialogService.h"
#include "platform/text/IvDictionary.h"
#include "support/MainFormFixture.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Shows the dialog through a scripted service that clicks buttonName (or
// closes it through its frame when empty), and returns the result field.
template <class Form, class Field>
Field Answer(Form& form, Field Form::*field, const QString& buttonName)
{
    // A fresh scripted service for each call: its answer clicks the named button and returns the
    // dialog's result, and with no name the dialog ends untouched, as when closed through its
    // frame. The field is read through the member pointer after Execute returns.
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
    // Checks the caption, the size, the result of closing through the frame and each button's
    // result, showing the same form again each time.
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
    // Closing gives the same result as the cancelling button: 2 for Save Changes? and Replace
    // items?, 1 for Discard changes?; the start and new design dialogs give 0, the designer
    // button's result.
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
        {"AudioDesignsDirectoryButton", "Audio Designs"}, {"BackupDesignsDirectoryButton", "Backup Designs"},
        {"GamesDesignsDirectoryButton", "Game Designs"},  {"FreeStyleDesignsDirectoryButton", "Freestyle Designs"},
        {"YourDesignsDirectoryButton", "Other Designs"},  {"OtherDirectoryButton", ""},
    };
    // Each folder button answers not cancelled and sets its folder; OtherDirectoryButton leaves
    // the folder empty.
    for (const auto& [button, folder] : buttons) {
        EXPECT_FALSE(Answer(form, &TSaveDirectoryForm::FCancelled, QString::fromLatin1(button))) << button;
        EXPECT_EQ(form.FDirectory, folder) << button;
    }
    // Cancel reports cancelled and clears the folder; closing through the frame also reports
    // cancelled.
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
    // Read from the table: platform 1 gives 95 for 4.0 and 98 for 4.10 or 5.0; platform 2 gives 4
    // for 3.51 and 4.0 and 2000 for 5.1; platform 2 with 6.0, platform 0, or a false first field
    // give -1.
    const Case cases[] = {
        {{true, 1, 4, 0}, 95}, {{true, 1, 4, 10}, 98}, {{true, 1, 5, 0}, 98},
        {{true, 2, 4, 0}, 4},  {{true, 2, 3, 51}, 4},  {{true, 2, 5, 1}, 2000},
        {{true, 2, 6, 0}, -1}, {{true, 0, 3, 1}, -1},  {{false, 1, 4, 0}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemVersionFrom(c.info), c.version)
            << c.info.PlatformId << " " << c.info.Major << "." << c.info.Minor;
    // The machine running the tests is expected not to report 95.
    EXPECT_NE(GetSystemVersion(), 95);
}

namespace {
// The visible texts and buttons of a shown dialog, as rows from top to
// bottom: widgets whose vertical extents overlap share a row.
std::vector<QRect> Rows(QDialog& d)
{
    // Only visible labels and buttons count, so hidden ones leave no row.
    std::vector<QRect> boxes;
    for (QWidget* w : d.findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            boxes.push_back(w->geometry());
    // Sorted by top so each box only needs comparing with the row built so far.
    std::sort(boxes.begin(), boxes.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    std::vector<QRect> rows;
    // A box whose top lies at or above the current row's bottom joins it and may extend it: a
    // label at 10..25 and a button at 20..44 form one row 10..44.
    for (const QRect& box : boxes) {
        if (!rows.empty() && box.top() <= rows.back().bottom())
            rows.back() |= box;
        else
            rows.push_back(box);
    }
    return rows;
}

void CheckEvenLayout(QDialog& d, const char* name)
{
    d.show();
    QApplication::processEvents();
    const std::vector<QRect> rows = Rows(d);
    ASSERT_GE(rows.size(), 2u) << name;
    const int top = rows.front().top();
    // bottom() is inclusive, so the space below the last row is height - 1 - bottom(): a 120 px
    // dialog whose last row ends at 103 leaves 16.
    const int bottom = d.height() - 1 - rows.back().bottom();
    // Equal room above the first row and below the last, the buttons off the
    // edge, and the gaps between rows all alike.
    EXPECT_GE(bottom, 8) << name;
    EXPECT_LE(std::abs(top - bottom), 2) << name << ": " << top << " above, " << bottom << " below";
    for (size_t i = 1; i < rows.size(); ++i) {
        // The - 1 counts only free pixels between rows: a row ending at 40 and the next starting
        // at 48 leave a 7 px gap.
        const int gap = rows[i].top() - rows[i - 1].bottom() - 1;
        EXPECT_GE(gap, 4) << name << " row " << i;
        EXPECT_LE(gap, 16) << name << " row " << i;
    }
    for (const QRect& row : rows)
        EXPECT_TRUE(QRect(QPoint(0, 0), d.size()).contains(row)) << name;
    d.hide();
}
}

TEST(QuestionDialogs, RowsAreLaidOutEvenly)
{
    TStartUpForm startUp;
    CheckEvenLayout(startUp, "start-up");
    TSaveChangesForm saveChanges;
    CheckEvenLayout(saveChanges, "save changes");
    TSaveDirectoryForm saveDirectory;
    CheckEvenLayout(saveDirectory, "save directory");
    TNewDesignForm newDesign;
    CheckEvenLayout(newDesign, "new design");
    TDiscardLabelForm discard;
    CheckEvenLayout(discard, "discard");
    TReplaceAddForm replaceAdd;
    CheckEvenLayout(replaceAdd, "replace or add");
    // Without its note (the single edition hides it) the dialog closes up.
    for (QLabel* label : replaceAdd.findChildren<QLabel*>())
        if (label->text() == QLatin1String("(backgrounds are always replaced)"))
            label->hide();
    // The same rules must hold with the note hidden, so the rows below it have to move up.
    CheckEvenLayout(replaceAdd, "replace or add without its note");
}

// The buttons side by side in a question dialog keep a standard button
// row's gap between them and stay inside the dialog, in the languages with
// the longest captions too.
TEST(QuestionDialogs, ButtonsInARowKeepTheirGapInEveryLanguage)
{
    for (int language : {LANG_ENGLISH, LANG_FRENCH, LANG_GERMAN, LANG_POLISH, LANG_ITALIAN}) {
        // Each language builds its own main form, and each QDialog child of it is checked.
        TMainFormFixture f({}, false, nullptr, language);
        int rowsWithNeighbours = 0;
        for (QDialog* dialog : f.Form().findChildren<QDialog*>()) {
            dialog->show();
            QApplication::processEvents();
            std::vector<QRect> buttons;
            // Visible push buttons, sorted left to right, so in each pair a starts no further
            // right than b.
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->isVisible())
                    buttons.push_back(b->geometry());
            std::sort(buttons.begin(), buttons.end(),
                      [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
            const std::string where =
                "language " + std::to_string(language) + ", " + dialog->objectName().toStdString();
            for (const QRect& b : buttons)
                EXPECT_TRUE(dialog->rect().contains(b)) << where;
            bool neighbours = false;
            for (size_t i = 0; i < buttons.size(); ++i)
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    const QRect &a = buttons[i], &b = buttons[j];
                    // Side by side: the same band of rows.
                    if (b.top() > a.bottom() || a.top() > b.bottom())
                        continue;
                    neighbours = true;
                    // right() is inclusive, so a button ending at 100 and one starting at 107 have
                    // a 6 px gap, the least allowed.
                    EXPECT_GE(b.left() - a.right() - 1, 6)
                        << where << ": buttons at " << a.left() << " and " << b.left();
                }
            rowsWithNeighbours += neighbours;
            dialog->hide();
        }
        EXPECT_GE(rowsWithNeighbours, 2) << "Save Changes? and Discard changes? have button rows";
    }
}
