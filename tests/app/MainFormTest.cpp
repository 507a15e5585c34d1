// The main window's life cycle: creation, the command line, the start-up
// question, idle states, page switching, closing and the stored offsets.
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/FileCommands.h"
#include "app/PrintPage.h"
#include "app/SaveChangesForm.h"
#include "app/StartUpForm.h"
#include "components/ExtPageControl.h"
#include "components/LabelView.h"
#include "components/PlusSpinEdit.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/Exception.h"
#include "platform/text/StringList.h"
#include "platform/text/Translator.h"
#include "support/DocumentObjects.h"
#include "support/MainFormFixture.h"
#include "support/SampleDesign.h"
#include "support/TestFiles.h"
#include <QAction>
#include <QToolButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Counts the start-up form and other named dialogs: each shown entry whose kind is "dialog" and
// whose text equals the name adds one, since the bool converts to 0 or 1.
int Asked(const TMainFormFixture& f, const char* dialog)
{
    int n = 0;
    for (const auto& s : f.Dialogs.shown)
        n += s.kind == QLatin1String("dialog") && s.text == QLatin1String(dialog);
    return n;
}

}  // namespace

TEST(MainForm, CreatesTheDesignFoldersAndTranslatesTheCaption)
{
    TMainFormFixture f;
    // The five design folders must exist under the fixture folder as soon as the form is built,
    // before any show.
    for (const char* name : {"Audio Designs", "Backup Designs", "Game Designs", "Freestyle Designs", "Other Designs"})
        EXPECT_TRUE(QDir(f.Folder() + QString::fromLatin1(name)).exists()) << name;
    EXPECT_EQ(f.Form().windowTitle().toStdString(), Translate(DMod->FTitleKey));
    // The window is built on the print page; nothing switched it yet.
    EXPECT_EQ(f.Form().NotebookPage().toStdString(), "PrintPage");
    // Browser 4 must point at the Other Designs folder, and the string it holds ends with the
    // slash.
    EXPECT_EQ(f.Form().DesignBrowser(4).Folder(), (f.Folder() + QStringLiteral("Other Designs/")).toStdString());
}

TEST(MainForm, CommandLineTable)
{
    struct Case {
        QStringList args;
        bool loads;
    };
    // In these four cases, a single path ending in .tvd loads in either letter case, while a .tvb
    // path or a second argument loads nothing.
    const Case cases[] = {
        {{QStringLiteral("a.tvd")}, true},
        {{QStringLiteral("A.TVD")}, true},
        {{QStringLiteral("a.tvb")}, false},
        {{QStringLiteral("a.tvd"), QStringLiteral("b")}, false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        QStringList args;
        for (const QString& a : c.args)
            args << dir.filePath(a);
        // Every argument gets a real sample design written to it, so the cases that do not load
        // fail on the extension or the argument count, not on a missing file.
        for (const QString& a : args)
            WriteBytes(a, MakeSampleDesignFile());
        TMainFormFixture f(args);
        // A load clears FFirstShow, and that flag is what lets the show skip the start-up
        // question.
        EXPECT_EQ(!f.Form().FFirstShow, c.loads) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(f.Doc().LabelSet()->GetCD1()->IsEmpty(), !c.loads);
        // The show asks the start-up question only when nothing was loaded,
        // and applies the edition's paper only then.
        f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("DesignerButton"));
        // The Designer answer is queued in every case; when a design loaded, no dialog takes it,
        // and the next case starts with a new fixture.
        f.Form().FormShow();
        EXPECT_EQ(Asked(f, "TStartUpForm"), c.loads ? 0 : 1);
        EXPECT_EQ(f.Form().NotebookPage().toStdString(), "MainPage");
        if (c.loads) {
            // The title ends with the file name alone, not the temporary folder's path.
            EXPECT_TRUE(f.Form().windowTitle().endsWith(QFileInfo(args[0]).fileName()));
        }
    }
}

// A design on the command line that cannot be read leaves the empty set
// unchanged: setting the edition's paper is no edit, so closing asks nothing.
TEST(MainForm, AnUnreadableDesignOnTheCommandLineLeavesTheSetUnchanged)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("broken.tvd"));
    const std::string text = "not a design";
    // The bytes are plain text, so the read fails on the contents rather than on a missing file.
    WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
    TMainFormFixture f({name});
    EXPECT_TRUE(f.Doc().LabelSet()->GetCD1()->IsEmpty());
    EXPECT_FALSE(f.Doc().LabelSet()->IsModified());
}

TEST(MainForm, StartUpQuestionAskedAgainAfterACancelledOpen)
{
    TMainFormFixture f;
    // This starts the set modified, so the scripted second answer can check that the cancelled
    // open cleared the modified state before asking again.
    f.Doc().LabelSet()->GetCD1()->GetBackground()->SetModified(true);
    // Open, then the open dialog cancelled (no path answer), then Designer.
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("OpenButton")) << [&f](QDialog& d) {
        // Asked the second time with the set's modified state cleared.
        EXPECT_FALSE(f.Doc().LabelSet()->IsModified());
        // The lambda checks the state, then hands the dialog to the function that Click returns.
        return TMainFormFixture::Click(QStringLiteral("DesignerButton"))(d);
    };
    f.Form().FormShow();
    // The question is asked twice: once answered with Open, whose file dialog gets no path and so
    // is cancelled, and once answered with Designer.
    EXPECT_EQ(Asked(f, "TStartUpForm"), 2);
    EXPECT_EQ(f.Form().NotebookPage().toStdString(), "MainPage");
    EXPECT_EQ(f.Form().Designer().MainPageControl->ActivePage(), f.Form().Designer().MainCurrentDesignTabSheet);
    // With FFirstShow cleared, the later show below does not ask again.
    EXPECT_FALSE(f.Form().FFirstShow);
    // A later show asks nothing.
    f.Form().FormShow();
    EXPECT_EQ(Asked(f, "TStartUpForm"), 2);
}

TEST(MainForm, StartUpClosedThroughTheFrameGoesToTheDesignerWithTheEditionsPaper)
{
    for (bool distribution : {true, false}) {
        // The two cases differ only in the distribution flag: true gives Letter paper and a
        // printer size of 1, false gives A4 and 9.
        TMainFormFixture f({}, distribution);
        f.Form().FormShow();  // no scripted answer: the dialog is closed
        EXPECT_EQ(f.Form().NotebookPage().toStdString(), "MainPage");
        EXPECT_EQ(f.Doc().LabelSet()->GetPaper(), distribution ? TModelSet::PaperLetter : TModelSet::PaperA4);
        EXPECT_EQ(f.Form().GetPrinterPaperSize(), distribution ? 1 : 9);
    }
}

TEST(MainForm, OffsetsRoundTripThroughTheSettings)
{
    // The store outlives the first fixture, and the inner scope ends that fixture so its exit
    // writes the offsets before the loop reads them.
    auto store = std::make_shared<TMemorySettingsStore>();
    {
        TMainFormFixture f({}, true, store);
        f.Form().FormShow();
        EXPECT_EQ(f.Form().PrintPage().HSpinEdit->Value(), 0.0);
        EXPECT_EQ(f.Form().PrintPage().VSpinEdit->Value(), 0.0);
        f.Form().PrintPage().HSpinEdit->SetValue(0.3);
        f.Form().PrintPage().VSpinEdit->SetValue(5);
    }
    // Every exit stores both, as the double of the single-precision value.
    bool found = false;
    // Only the Horizontal Adjustment value under a key ending in "\Printer" is checked; the
    // doubled backslash in the literal is one character.
    for (const auto& [key, value] : store->Values) {
        if (key.first.ends_with("\\Printer") && key.second == "Horizontal Adjustment") {
            const QByteArray bytes = value.toByteArray();
            ASSERT_EQ(bytes.size(), 8);
            double stored = 0;
            // The value is 8 raw bytes read back as a native double. It equals double(0.3f), the
            // float widened, which is not 0.3, so the stored value went through single precision.
            std::memcpy(&stored, bytes.constData(), 8);
            EXPECT_EQ(stored, double(0.3f));
            found = true;
        }
    }
    EXPECT_TRUE(found);
    TMainFormFixture again({}, true, store);
    again.Form().FormShow();
    EXPECT_EQ(again.Form().PrintPage().HSpinEdit->Value(), double(0.3f));
    // 5 is exact in single precision, so the vertical offset comes back as exactly 5.0.
    EXPECT_EQ(again.Form().PrintPage().VSpinEdit->Value(), 5.0);
}

TEST(MainForm, IdleTable)
{
    TMainFormFixture f;
    TModelSet* set = f.Doc().LabelSet();
    TDesignerPage& d = f.Form().Designer();
    // A 2 x 2 picture is enough to make a face's background non-empty, which is what the idle
    // check looks at here.
    auto fill = [](TModel* face) { face->GetBackground()->SetBitmap(FilledBitmap(2, 2, qRgb(1, 2, 3)).get()); };
    f.Form().ApplicationIdle();
    EXPECT_TRUE(d.WizardAction->isEnabled());
    // Spines and cases do not count.
    for (int i : {1, 2, 4, 5})
        fill(set->GetFace(i));
    // With faces 1, 2, 4 and 5 filled, and also CD1, CD2 and the jewel front, the wizard stays
    // enabled; only filling the tray card disables it.
    fill(set->GetCD1());
    fill(set->GetCD2());
    fill(set->GetJewelFront());
    f.Form().ApplicationIdle();
    EXPECT_TRUE(d.WizardAction->isEnabled());
    fill(set->GetTrayCard());
    f.Form().ApplicationIdle();
    EXPECT_FALSE(d.WizardAction->isEnabled());
    // Cut and copy follow the selection.
    EXPECT_FALSE(d.CutAction->isEnabled());
    // Selecting the background is enough selection for Cut and Copy to be enabled.
    f.Doc().Select(f.Doc().CurrentModel()->GetBackground());
    f.Form().ApplicationIdle();
    EXPECT_TRUE(d.CutAction->isEnabled());
    EXPECT_TRUE(d.CopyAction->isEnabled());
    // Paste follows a picture or a text on the clipboard.
    QApplication::clipboard()->clear();
    // Each clipboard change is followed by event processing before ApplicationIdle reads the
    // clipboard.
    QApplication::processEvents();
    f.Form().ApplicationIdle();
    EXPECT_FALSE(d.PasteAction->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("text"));
    QApplication::processEvents();
    f.Form().ApplicationIdle();
    EXPECT_TRUE(d.PasteAction->isEnabled());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QApplication::clipboard()->setImage(picture);
    QApplication::processEvents();
    f.Form().ApplicationIdle();
    EXPECT_TRUE(d.PasteAction->isEnabled());
    // The clipboard takes ownership of the mime data. It holds only an unknown type, so neither a
    // text nor an image is present and Paste turns off.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-other"), "x");
    QApplication::clipboard()->setMimeData(data);
    QApplication::processEvents();
    f.Form().ApplicationIdle();
    EXPECT_FALSE(d.PasteAction->isEnabled());
}

TEST(MainForm, PageSwitchingRunsEachPagesHandlerOnARealChangeOnly)
{
    TMainFormFixture f;
    // The form is already on the print page, so the click is no change and no page handler runs.
    f.Form().PrintButtonClick();  // already the print page: nothing happens
    EXPECT_EQ(f.Form().NotebookPage().toStdString(), "PrintPage");
    // The wizard borrows the editor's controls; going back gives them back
    // and frees its working face.
    TDesignerPage& d = f.Form().Designer();
    f.Form().SetNotebookPage(QStringLiteral("WizardPage"));
    QWidget* elsewhere = f.Form().MainNotebook->currentWidget();
    // Moving the view and the memo onto the wizard page's widget and giving the document a wizard
    // model stands for the wizard having borrowed them.
    d.LabelView->setParent(elsewhere);
    d.TextMemo->setParent(elsewhere);
    f.Doc().SetWizardModel(std::make_unique<TModel>());
    // Going back from print lands on the designer page. That switch must put both widgets back in
    // their panels and free the wizard model.
    f.Form().PrintBackButtonClick();
    EXPECT_EQ(f.Form().NotebookPage().toStdString(), "MainPage");
    EXPECT_EQ(d.LabelView->parentWidget(), d.LabelViewPanel);
    EXPECT_EQ(d.TextMemo->parentWidget(), d.TextMemoPanel);
    EXPECT_EQ(f.Doc().WizardModel(), nullptr);
}

TEST(MainForm, HelpOpensTheContentsPageOfTheEditionsHelp)
{
    TMainFormFixture f;
    const QString page =
        f.Folder() + QStringLiteral("help/") + AnsiToQString(DMod->FHelpName) + QStringLiteral("/index.html");
    // Without the pages Help says so instead of opening nothing.
    EXPECT_THROW(f.Form().HelpbuttonClick(), Exception);
    QDir().mkpath(QFileInfo(page).absolutePath());
    // Three bytes are enough; the test checks only that the local file's URL is opened, not its
    // contents.
    WriteBytes(page, {'<', 'p', '>'});
    f.Form().HelpbuttonClick();
    ASSERT_EQ(f.HelpOpened.size(), 1);
    EXPECT_EQ(f.HelpOpened[0], QUrl::fromLocalFile(page));
    // The print page's Help button opens the same page.
    f.Form().PrintPage().PrintHelpButton->click();
    ASSERT_EQ(f.HelpOpened.size(), 2);
    EXPECT_EQ(f.HelpOpened[1], QUrl::fromLocalFile(page));
}

TEST(MainForm, CloseTable)
{
    struct Case {
        const char* what;
        bool modified;
        // Buttons are consumed in order: first the save-changes form, then the directory form.
        // Without a path answer the save dialog counts as cancelled.
        QStringList buttons;  // clicked in the dialogs shown, in order
        QStringList paths;    // file-dialog answers
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"not modified closes silently", false, {}, {}, true, false},
        {"cancel stays", true, {QStringLiteral("CancelButton")}, {}, false, false},
        {"don't save closes", true, {QStringLiteral("DontSaveButton")}, {}, true, false},
        {"save, directory cancelled stays",
         true,
         {QStringLiteral("SaveButton"), QStringLiteral("CancelButton")},
         {},
         false,
         false},
        {"save, save dialog cancelled stays",
         true,
         {QStringLiteral("SaveButton"), QStringLiteral("AudioDesignsDirectoryButton")},
         {},
         false,
         false},
        {"save writes and closes",
         true,
         {QStringLiteral("SaveButton"), QStringLiteral("AudioDesignsDirectoryButton")},
         {QStringLiteral("Audio Designs/mine.tvd")},
         true,
         true},
        {"a failed save stays and reports",
         true,
         {QStringLiteral("SaveButton"), QStringLiteral("AudioDesignsDirectoryButton")},
         {QStringLiteral("no such folder/mine.tvd")},
         false,
         false},
    };
    for (const Case& c : cases) {
        TMainFormFixture f;
        if (c.modified)
            f.EditCurrentFace();
        for (const QString& b : c.buttons)
            f.Dialogs.dialogAnswers << TMainFormFixture::Click(b);
        for (const QString& p : c.paths)
            f.Dialogs.pathAnswers << f.Folder() + p;
        // canClose starts true, and FormCloseQuery must clear it to keep the window open.
        bool canClose = true;
        f.Form().FormCloseQuery(canClose);
        EXPECT_EQ(canClose, c.closes) << c.what;
        if (!c.paths.isEmpty()) {
            EXPECT_EQ(QFile::exists(f.Folder() + c.paths[0]), c.written) << c.what;
        }
        bool reported = false;
        for (const auto& s : f.Dialogs.shown)
            reported |= s.kind == QLatin1String("message") && s.caption == QLatin1String("File Error");
        // A File Error is expected exactly when the close was refused after a path was given, so
        // cancelled steps report nothing.
        EXPECT_EQ(reported, !c.closes && !c.paths.isEmpty()) << c.what;
        if (!c.closes) {
            // A refused close leaves the modified state as it was, so the user's edits are still
            // marked.
            EXPECT_EQ(f.Doc().LabelSet()->IsModified(), c.modified) << c.what;
        }
    }
}

TEST(MainForm, CloseWithSaveProposesTheExtensionAloneInTheChosenFolder)
{
    TMainFormFixture f;
    f.EditCurrentFace();
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("SaveButton"))
                            << TMainFormFixture::Click(QStringLiteral("GamesDesignsDirectoryButton"));
    bool canClose = true;
    f.Form().FormCloseQuery(canClose);
    ASSERT_FALSE(f.Dialogs.shown.isEmpty());
    EXPECT_EQ(f.Dialogs.shown.last().kind.toStdString(), "save");
    // The save dialog proposes an empty name with the .tvd extension in the chosen folder; the
    // GamesDesignsDirectoryButton maps to the Game Designs folder.
    EXPECT_EQ(f.Dialogs.shown.last().text, f.Folder() + QStringLiteral("Game Designs/.tvd"));
}

TEST(MainForm, CloseWithSaveOntoAnotherExistingFileAsksFirst)
{
    TMainFormFixture f;
    f.EditCurrentFace();
    const QString other = f.Folder() + QStringLiteral("Other Designs/other.tvd");
    WriteBytes(other, {1, 2, 3});
    // Save; the directory; the existing file (Cancel re-shows the dialog),
    // then the same file again with OK.
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("SaveButton"))
                            << TMainFormFixture::Click(QStringLiteral("YourDesignsDirectoryButton"));
    // The same path is given twice: the first overwrite question gets Cancel, which shows the save
    // dialog again, and the second gets OK.
    f.Dialogs.pathAnswers << other << other;
    f.Dialogs.messageAnswers << IDCANCEL << IDOK;
    bool canClose = true;
    f.Form().FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    // The file began as 3 bytes, so a larger size shows the design overwrote it.
    EXPECT_GT(QFileInfo(other).size(), 3);
    int asked = 0;
    for (const auto& s : f.Dialogs.shown)
        asked += s.kind == QLatin1String("message");
    // Two messages are counted, the two overwrite questions, so no error box appeared.
    EXPECT_EQ(asked, 2);
}
