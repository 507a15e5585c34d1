// New, Open and Save of whole label sets through scripted dialogs: the save
// path with its questions, loads that fail, the first face shown after a
// load, and New on a modified set.
#include "app/DesignerPage.h"
#include "app/FileCommands.h"
#include "components/LabelView.h"
#include "components/ExtPageControl.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/DataModule.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "model/Zlib.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/Stream.h"
#include "platform/text/Translator.h"
#include "support/DialogsShown.h"
#include "support/DesignFileBytes.h"
#include "support/DocumentObjects.h"
#include "support/MainFormFixture.h"
#include "support/PixelImages.h"
#include "support/ProgressWatcher.h"
#include "support/SingleMainFormFixture.h"
#include "support/SampleDesign.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a path into the program's string type through std::string, so the text is UTF-8.
AnsiString A(const QString& s)
{
    return s.toStdString();
}

// The window title with no design open: the translated title key on its own.
QString Title()
{
    return QString::fromStdString(Translate(DMod->FTitleKey));
}

// The window title with a design: the title key with ": " appended is translated as one string,
// and the name follows untranslated.
QString TitleWith(const QString& name)
{
    return QString::fromStdString(Translate(DMod->FTitleKey + ": ")) + name;
}

// Gives the face a one-line text, which makes it non-empty.
void AddText(TModel* face, const char* line)
{
    auto* text = new TTextObject();
    text->Lines().Add(line);
    face->AddText(text);
}

// Writes a design whose listed faces each hold a text.
void WriteDesign(const QString& path, std::initializer_list<int> faces)
{
    // Faces not in the list stay empty, so an empty list writes a design with no face used.
    TModelSet set;
    for (int i : faces)
        AddText(set.GetFace(i), "x");
    set.SaveToFile(A(path));
}

// Marks the current set modified the way an edit does.
// A folder the save cannot write into: read-only for an ordinary user; for
// root, which writes anyway, a path below a regular file.
QString UnwritableFolder(const QString& base)
{
    // For an ordinary user, write permission is removed by leaving the folder only owner read and
    // search. Root ignores that, so the other branch returns the path of a regular file, and x.tvd
    // cannot be created below it.
    if (geteuid() != 0) {
        const QString dir = base + QStringLiteral("readonly");
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        return dir;
    }
    QFile blocker(base + QStringLiteral("blocker"));
    // Opening for writing creates the empty file. It is closed when blocker goes out of scope and
    // stays on disk.
    blocker.open(QIODevice::WriteOnly);
    return blocker.fileName();
}

}  // namespace

// ---------------------------------------------------------------- Save

TEST(FileCommands, SaveOfANeverSavedSetAsksForTheFolderAndProposesUntitledThere)
{
    // A set without a file name asks the folder question first, recorded by its class name. A save
    // dialog then proposes Untitled.tvd in the chosen folder, and the scripted answer names Mine
    // with no extension.
    TMainFormFixture f;
    f.EditCurrentFace();
    const QString target = f.Folder() + QStringLiteral("Game Designs/Mine");
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("GamesDesignsDirectoryButton"));
    f.Dialogs.pathAnswers << target;

    EXPECT_TRUE(f.Form().SaveDesign());
    ASSERT_EQ(f.Dialogs.shown.size(), 2);
    EXPECT_EQ(f.Dialogs.shown[0].text, QStringLiteral("TSaveDirectoryForm"));
    EXPECT_EQ(f.Dialogs.shown[1].kind, QStringLiteral("save"));
    EXPECT_EQ(f.Dialogs.shown[1].text, f.Folder() + QStringLiteral("Game Designs/Untitled.tvd"));
    EXPECT_EQ(f.Dialogs.shown[1].caption, QStringLiteral("Save Deru CD Coverwright File"));
    // The name without an extension gets the design-file extension.
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral(".tvd")));
    EXPECT_EQ(f.Form().LabelSet()->GetFileName(), A(target + QStringLiteral(".tvd")));
    EXPECT_FALSE(f.Form().LabelSet()->IsModified());
    EXPECT_EQ(f.Form().windowTitle(), TitleWith(QStringLiteral("Mine.tvd")));
}

TEST(FileCommands, CancelAtEachStageOfTheSaveWritesNothing)
{
    struct Case {
        const char* name;
        bool chooseFolder;
    };
    // Cancelling the folder question shows no save dialog. Choosing a folder but scripting no path
    // leaves the save dialog unanswered, which counts as a cancel. In both cases the set stays
    // modified and unnamed, and the caption is unchanged.
    for (const Case& c : {Case{"directory question", false}, Case{"save dialog", true}}) {
        SCOPED_TRACE(c.name);
        TMainFormFixture f;
        f.EditCurrentFace();
        if (c.chooseFolder)
            f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("AudioDesignsDirectoryButton"));
        else
            f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("CancelButton"));
        const QString caption = f.Form().windowTitle();

        EXPECT_FALSE(f.Form().SaveDesign());
        EXPECT_EQ(OfKind(f.Dialogs, "save").size(), c.chooseFolder ? 1 : 0);
        EXPECT_TRUE(QDir(f.Folder() + QStringLiteral("Audio Designs")).isEmpty());
        EXPECT_TRUE(f.Form().LabelSet()->IsModified());
        EXPECT_EQ(f.Form().LabelSet()->GetFileName(), "");
        EXPECT_EQ(f.Form().windowTitle(), caption);
    }
}

TEST(FileCommands, AnotherExistingFileIsReplacedOnlyAfterConfirmation)
{
    // An empty design already stands at the path. The message answers are used in turn: the first
    // Cancel returns to the save dialog, and the second answer, OK, overwrites the file. The
    // changed size and a reread with one text on CD 1 prove the current set was written.
    TMainFormFixture f;
    const QString other = f.Folder() + QStringLiteral("Other Designs/other.tvd");
    WriteDesign(other, {});
    const qint64 before = QFileInfo(other).size();
    AddText(f.Doc().CurrentModel(), "a longer design than the empty one");
    f.Doc().Edited();
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("YourDesignsDirectoryButton"));
    f.Dialogs.pathAnswers << other << other;
    f.Dialogs.messageAnswers << IDCANCEL << IDOK;

    EXPECT_TRUE(f.Form().SaveDesign());
    const auto saves = OfKind(f.Dialogs, "save");
    const auto boxes = OfKind(f.Dialogs, "message");
    ASSERT_EQ(saves.size(), 2);  // Cancel in the confirmation shows the dialog again
    EXPECT_EQ(saves[1].text, other);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Warning: File already exists"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("The following file exists:\nother.tvd\nDo you want to overwrite it?"));
    EXPECT_NE(QFileInfo(other).size(), before);
    TModelSet reread;
    ASSERT_EQ(reread.LoadFromFile(A(other)), loComplete);
    EXPECT_EQ(reread.GetCD1()->GetTextCount(), 1);
}

TEST(FileCommands, TheSetsOwnNameIsNotConfirmedButTheSameNameInAnotherCaseIs)
{
    // Once loaded, the set is saved over its own path with no folder question and no confirmation.
    // design.tvd is a separate file beside Design.tvd, which relies on a case-sensitive file
    // system. Choosing it is confirmed, and with only one path scripted, the save dialog shown
    // again is unanswered and the save fails.
    TMainFormFixture f;
    const QString own = f.Folder() + QStringLiteral("Other Designs/Design.tvd");
    const QString otherCase = f.Folder() + QStringLiteral("Other Designs/design.tvd");
    WriteDesign(own, {0});
    WriteDesign(otherCase, {0});
    ASSERT_TRUE(f.Form().LoadDesignFile(A(own)));
    f.EditCurrentFace();

    f.Dialogs.pathAnswers << own;
    EXPECT_TRUE(f.Form().SaveDesign());
    ASSERT_EQ(f.Dialogs.shown.size(), 1);  // neither the folder question nor a confirmation
    EXPECT_EQ(f.Dialogs.shown[0].text, own);
    EXPECT_EQ(f.Form().windowTitle(), TitleWith(QStringLiteral("Design.tvd")));

    f.Dialogs.shown.clear();
    f.Dialogs.pathAnswers << otherCase;
    f.Dialogs.messageAnswers << IDCANCEL;
    EXPECT_FALSE(f.Form().SaveDesign());  // confirmation cancelled, then the dialog cancelled
    EXPECT_EQ(OfKind(f.Dialogs, "message").size(), 1);
    EXPECT_EQ(OfKind(f.Dialogs, "save").size(), 2);
}

// A name that is nothing but an extension (".tvd", or "." alone) names no
// design: a box asks for a name, the save dialog asks again, and cancelling
// then writes nothing.
TEST(FileCommands, ANameThatIsOnlyAnExtensionIsNoNameAndTheDialogAsksAgain)
{
    // The script is the folder question, then ".tvd" and "." as names. Each is refused with a box
    // followed by a new save dialog, and the third dialog has no answer. Hidden entries are listed
    // because a file named .tvd would be hidden.
    TMainFormFixture f;
    f.EditCurrentFace();
    const QString folder = f.Folder() + QStringLiteral("Other Designs/");
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("YourDesignsDirectoryButton"));
    f.Dialogs.pathAnswers << folder + QStringLiteral(".tvd") << folder + QStringLiteral(".");
    EXPECT_FALSE(f.Form().SaveDesign());
    QStringList kinds;
    for (const auto& shown : f.Dialogs.shown)
        kinds << shown.kind;
    EXPECT_EQ(kinds, QStringList({"dialog", "save", "message", "save", "message", "save"}));
    for (const auto& box : OfKind(f.Dialogs, "message")) {
        EXPECT_EQ(box.text, "Please type a name for the design.");
        EXPECT_EQ(box.caption, "Save Deru CD Coverwright File");
        EXPECT_EQ(box.flags, MB_OK | MB_ICONINFORMATION);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(f.Form().LabelSet()->IsModified());
}

// Closing a modified set that was never saved proposes ".tvd"; taken as it
// stands, the box asking for a name speaks the interface language.
TEST(FileCommands, TheBoxAskingForANameSpeaksEachLanguage)
{
    struct Case {
        int language;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {LANG_ENGLISH, "Please type a name for the design.", "Save Deru CD Coverwright File"},
        {LANG_DUTCH, "Typ een naam voor het ontwerp.", "Deru CD Coverwright-bestand opslaan"},
        {LANG_FRENCH, "Veuillez saisir un nom pour le mod\u00e8le.", "Enregistrer un fichier Deru CD Coverwright"},
        {LANG_GERMAN, "Bitte geben Sie einen Namen f\u00fcr das Design ein.", "Deru CD Coverwright-Datei speichern"},
        {LANG_ITALIAN, "Digitare un nome per il modello.", "Salva file Deru CD Coverwright"},
        {LANG_PORTUGUESE, "Escreva um nome para o modelo.", "Guardar ficheiro Deru CD Coverwright"},
        {LANG_SPANISH, "Escriba un nombre para el dise\u00f1o.", "Guardar archivo de Deru CD Coverwright"},
        {LANG_POLISH, "Wpisz nazw\u0119 projektu.", "Zapisz plik Deru CD Coverwright"},
        {LANG_SWEDISH, "Skriv ett namn p\u00e5 designen.", "Spara Deru CD Coverwright-fil"},
        {LANG_NORWEGIAN, "Skriv inn et navn p\u00e5 designet.", "Lagre Deru CD Coverwright-fil"},
        {LANG_DANISH, "Skriv et navn til designet.", "Gem Deru CD Coverwright-fil"},
    };
    // Each language gets its own fixture. Closing runs the save-changes question (Save), then the
    // folder question, then a save dialog answered with ".tvd". The box is accepted with OK, and
    // the second save dialog, left unanswered, ends the close.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        TMainFormFixture f({}, true, nullptr, c.language);
        f.EditCurrentFace();
        f.Dialogs.messageAnswers << IDOK;
        f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("SaveButton"))
                                << TMainFormFixture::Click(QStringLiteral("YourDesignsDirectoryButton"));
        f.Dialogs.pathAnswers << f.Folder() + QStringLiteral("Other Designs/.tvd");
        bool canClose = true;
        f.Form().FormCloseQuery(canClose);
        const auto boxes = OfKind(f.Dialogs, "message");
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(OfKind(f.Dialogs, "save").size(), 2);
    }
}

TEST(FileCommands, AFailedSaveIsReportedAndStopsNewOpenAndClose)
{
    TMainFormFixture f;
    f.EditCurrentFace();
    const QString target = UnwritableFolder(f.Folder()) + QStringLiteral("/x.tvd");
    TModelSet* set = f.Form().LabelSet();
    const QString caption = f.Form().windowTitle();
    // Clears the record and queues the answers for one save. It answers Save on the save-changes
    // question when the command asks it first, then picks Other Directory and the unwritable
    // target.
    auto scriptSave = [&](bool viaSaveChanges) {
        f.Dialogs.shown.clear();
        if (viaSaveChanges)
            f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("SaveButton"));
        f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("OtherDirectoryButton"));
        f.Dialogs.pathAnswers << target;
    };
    // Each command must leave exactly one File Error box naming the target. No file may exist, the
    // same set must still be modified and unnamed, and the caption must be unchanged.
    auto expectUnsaved = [&](const char* command) {
        SCOPED_TRACE(command);
        const auto boxes = OfKind(f.Dialogs, "message");
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].caption, QStringLiteral("File Error"));
        EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Can not save file:\n") + target))
            << boxes[0].text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(f.Form().LabelSet(), set);
        EXPECT_TRUE(set->IsModified());
        EXPECT_EQ(set->GetFileName(), "");
        EXPECT_EQ(f.Form().windowTitle(), caption);
    };

    scriptSave(false);
    EXPECT_FALSE(f.Form().SaveDesign());
    expectUnsaved("Save");

    scriptSave(true);
    f.Form().NewButtonClick();
    expectUnsaved("New");
    // Only the save-changes and folder questions appear, because the failed save stops New before
    // its New Design question.
    EXPECT_TRUE(OfKind(f.Dialogs, "dialog").size() == 2);  // no New Design question

    scriptSave(true);
    // Open stops before ever showing its open dialog.
    EXPECT_FALSE(f.Form().OpenDesign());
    expectUnsaved("Open");
    EXPECT_TRUE(OfKind(f.Dialogs, "open").isEmpty());

    scriptSave(true);
    bool canClose = true;
    // Close is refused after the failed save.
    f.Form().FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    expectUnsaved("close");
}

TEST(FileCommands, AFailedSaveOfAnUnmodifiedSetKeepsItsNameAndState)
{
    // A loaded, unmodified set has a name, so Save goes straight to the save dialog. Pointing that
    // dialog at the unwritable folder must fail without renaming the set, marking it modified or
    // changing the caption.
    TMainFormFixture f;
    const QString path = f.Folder() + QStringLiteral("Other Designs/kept.tvd");
    WriteDesign(path, {0});
    ASSERT_TRUE(f.Form().LoadDesignFile(A(path)));
    f.Dialogs.pathAnswers << UnwritableFolder(f.Folder()) + QStringLiteral("/x.tvd");
    EXPECT_FALSE(f.Form().SaveDesign());
    EXPECT_EQ(f.Form().LabelSet()->GetFileName(), A(path));
    EXPECT_FALSE(f.Form().LabelSet()->IsModified());
    EXPECT_EQ(f.Form().windowTitle(), TitleWith(QStringLiteral("kept.tvd")));
}

// ---------------------------------------------------------------- Load

namespace {

// A saved sample design whose label-set section is cut in the middle of its
// faces and compressed again, so that every section still inflates.
std::vector<uint8_t> DesignCutInAFace()
{
    // The file is read as length-prefixed sections, each prefix a 4-byte little-endian count.
    // lengthAt(0) gives the first section's size, the prefix at third gives the next section's
    // size, and start3 is where the following prefix begins. Everything from four bytes past
    // start3 to the end is inflated, halved, deflated again at level 1, and written back behind a
    // new prefix. A 300-byte result, for example, gets the prefix 2C 01 00 00.
    TModelSet set;
    BuildSampleDesign(set);
    TMemoryStream file;
    set.WriteToStream(file);
    std::vector<uint8_t>& bytes = file.Bytes();
    auto lengthAt = [&](size_t at) {
        return size_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                      uint32_t(bytes[at + 3]) << 24);
    };
    const size_t third = 4 + lengthAt(0);
    const size_t start3 = third + 4 + lengthAt(third);
    TMemoryStream packed(std::vector<uint8_t>(bytes.begin() + long(start3) + 4, bytes.end()));
    TMemoryStream plain;
    EXPECT_EQ(TZlib().Decompress(packed, plain), 0);
    plain.SetSize(plain.Size() / 2);
    plain.SetPosition(0);
    TMemoryStream cut;
    EXPECT_EQ(TZlib().Compress(plain, cut, 1), 0);
    std::vector<uint8_t> result(bytes.begin(), bytes.begin() + long(start3));
    const uint32_t n = uint32_t(cut.Size());
    for (int i = 0; i < 4; ++i)
        result.push_back(uint8_t(n >> (8 * i)));
    result.insert(result.end(), cut.Bytes().begin(), cut.Bytes().end());
    return result;
}

}  // namespace

TEST(FileCommands, ADesignNotReadCompletelyLeavesThePreviousSetCaptionAndFaceAndSaysWhy)
{
    const QString notADesign = QStringLiteral("The file is not a design of this program.");
    const QString damaged = QStringLiteral("The design is damaged or cut short.");
    std::vector<uint8_t> cutShort;
    {
        TModelSet set;
        AddText(set.GetCD1(), "kept");
        set.GetTrayCard()->GetBackground()->SetBitmap(FilledBitmap(40, 40, 0xFF3366AAu).get());
        TMemoryStream whole;
        set.WriteToStream(whole);
        cutShort.assign(whole.Bytes().begin(), whole.Bytes().begin() + long(whole.Bytes().size() / 2));
    }
    const char* const note = "Shopping list\nmilk\nbread\n";
    enum class TKind { Bytes, Missing, Folder, Pipe };
    struct Case {
        const char* name;
        TKind kind;
        std::vector<uint8_t> bytes;
        QString reason;
    };
    const Case cases[] = {
        {"three bytes", TKind::Bytes, {1, 2, 3}, notADesign},
        {"a text file", TKind::Bytes, std::vector<uint8_t>(note, note + std::strlen(note)), notADesign},
        {"another edition", TKind::Bytes, DesignFileBytes(1, 0, "tvb", nullptr), notADesign},
        {"cut in a face", TKind::Bytes, DesignCutInAFace(), damaged},
        {"cut in the middle of the file", TKind::Bytes, cutShort, damaged},
        {"missing", TKind::Missing, {}, QStringLiteral("No such file or directory.")},
        {"a folder", TKind::Folder, {}, QStringLiteral("Is a directory.")},
        {"a pipe", TKind::Pipe, {}, notADesign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainFormFixture f;
        const QString good = f.Folder() + QStringLiteral("Other Designs/good.tvd");
        const QString bad = f.Folder() + QStringLiteral("Other Designs/bad.tvd");
        WriteDesign(good, {7});
        // The missing case creates nothing, the folder case makes a directory named bad.tvd, and
        // the pipe case makes a FIFO with owner read and write.
        switch (c.kind) {
        case TKind::Bytes:
            WriteFileBytes(A(bad), c.bytes);
            break;
        case TKind::Missing:
            break;
        case TKind::Folder:
            ASSERT_TRUE(QDir().mkpath(bad));
            break;
        case TKind::Pipe:
            ASSERT_EQ(mkfifo(A(bad).c_str(), 0600), 0);
            break;
        }
        // A good design with a text on the tray card is opened first. Opened through the dialog,
        // it shows the full path in the caption. Face 7 is made current, so a failed load that
        // reset the face would show.
        f.Dialogs.pathAnswers << good;
        ASSERT_TRUE(f.Form().OpenDesign());
        TModelSet* set = f.Form().LabelSet();
        const QString caption = f.Form().windowTitle();
        EXPECT_EQ(caption, TitleWith(good));
        f.Form().SetCurrentLabel(7);

        // Both LoadDesignFile and OpenDesign are tried on the same fixture. Each must leave one
        // File Error box with OK and Cancel, which the low four flag bits hold. The previous set,
        // its name, the tray card text, the caption and the face must all be kept, with no wait
        // cursor left over.
        for (bool throughOpen : {false, true}) {
            f.Dialogs.shown.clear();
            if (throughOpen) {
                f.Dialogs.pathAnswers << bad;
                EXPECT_FALSE(f.Form().OpenDesign());
            } else {
                EXPECT_FALSE(f.Form().LoadDesignFile(A(bad)));
            }
            const auto boxes = OfKind(f.Dialogs, "message");
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].caption, QStringLiteral("File Error"));
            EXPECT_EQ(boxes[0].text, QStringLiteral("Can not read file:\nbad.tvd\n") + c.reason);
            EXPECT_EQ(boxes[0].flags & 0xF, MB_OKCANCEL);
            EXPECT_EQ(f.Form().LabelSet(), set);
            EXPECT_EQ(set->GetFileName(), A(good));
            EXPECT_EQ(set->GetTrayCard()->GetTextCount(), 1);
            EXPECT_EQ(f.Form().windowTitle(), caption);
            EXPECT_EQ(f.Form().CurrentLabelIndex(), 7);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }
    }
}

TEST(FileCommands, CaptionAfterNewSaveOpenAndLoad)
{
    // Load shows the bare name, while Open shows the full path and its dialog proposes the open
    // set's own path. Saving back to that path returns the caption to the bare name, and New drops
    // the name altogether.
    TMainFormFixture f;
    const QString path = f.Folder() + QStringLiteral("Audio Designs/a.tvd");
    WriteDesign(path, {0});
    ASSERT_TRUE(f.Form().LoadDesignFile(A(path)));
    EXPECT_EQ(f.Form().windowTitle(), TitleWith(QStringLiteral("a.tvd")));
    f.Dialogs.pathAnswers << path;
    ASSERT_TRUE(f.Form().OpenDesign());
    EXPECT_EQ(f.Form().windowTitle(), TitleWith(path));
    EXPECT_EQ(f.Dialogs.shown.back().kind, QStringLiteral("open"));
    EXPECT_EQ(f.Dialogs.shown.back().text, path);  // proposed from the open set
    EXPECT_EQ(f.Dialogs.shown.back().caption, QStringLiteral("Open Deru CD Coverwright File"));
    f.Dialogs.pathAnswers << path;
    ASSERT_TRUE(f.Form().SaveDesign());
    EXPECT_EQ(f.Form().windowTitle(), TitleWith(QStringLiteral("a.tvd")));
    f.Form().NewButtonClick();
    EXPECT_EQ(f.Form().windowTitle(), Title());
}

// ---------------------------------------------------------------- first face

TEST(FileCommands, ShowFirstUsedLabelTakesTheFirstNonEmptyFaceInItsOrder)
{
    struct Case {
        const char* name;
        std::initializer_list<int> faces;
        int expected;
        const char* button;
    };
    const Case cases[] = {
        {"all empty", {}, 0, "CD1Button"},
        {"only the tray card", {7}, 7, "TrayCardButton"},
        {"only the CD 1 case", {2}, 2, "CD1CaseButton"},
        {"CD 2 and tray card", {3, 7}, 3, "CD2Button"},
        {"spines and cases", {5, 4, 1}, 1, "CD1SpineButton"},
        {"jewel front before tray", {7, 6, 5}, 6, "JewelFrontButton"},
    };
    // The first non-empty face is searched in an order that is not plain index order. With faces
    // 5, 6 and 7 filled, face 6 is shown; with 1, 4 and 5, face 1; with 3 and 7, face 3. An
    // all-empty set falls back to face 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainFormFixture f;
        TDesignerPage& d = f.Form().Designer();
        const QString path = f.Folder() + QStringLiteral("Other Designs/faces.tvd");
        WriteDesign(path, c.faces);
        // The test starts on a face other than the expected one, so the load has to move the face.
        // The properties and main tabs are set away from the ones the load must choose.
        f.Form().SetCurrentLabel(c.expected == 5 ? 4 : 5);
        d.PropertiesPageControl->SetActivePage(d.TextTabSheet);
        d.MainPageControl->SetActivePage(d.MainDummyTabSheet);

        ASSERT_TRUE(f.Form().LoadDesignFile(A(path)));
        EXPECT_EQ(f.Form().CurrentLabelIndex(), c.expected);
        // FaceButtons is indexed by face, so the button checked after the load names the face
        // shown.
        QToolButton* button = d.FaceButtons[size_t(c.expected)];
        EXPECT_EQ(button->objectName(), QString::fromLatin1(c.button));
        EXPECT_TRUE(button->isChecked());
        EXPECT_EQ(d.PropertiesPageControl->ActivePage(), d.BackgroundTabSheet);
        EXPECT_EQ(d.MainPageControl->ActivePage(), d.MainCurrentDesignTabSheet);
        EXPECT_EQ(f.Form().NotebookPage(), QStringLiteral("MainPage"));
        EXPECT_EQ(f.Form().windowTitle(), TitleWith(QStringLiteral("faces.tvd")));
        EXPECT_FALSE(f.Form().LabelSet()->IsModified());
    }
}

TEST(FileCommands, TheFirstFaceShownHasItsBackgroundSelectedWhenItHasAPicture)
{
    // Only CD 2's background has a picture, so face 3 is shown and its background is selected even
    // though the text tab was active.
    TMainFormFixture f;
    TDesignerPage& d = f.Form().Designer();
    const QString path = f.Folder() + QStringLiteral("Other Designs/picture.tvd");
    {
        TModelSet set;
        set.GetCD2()->GetBackground()->SetBitmap(FilledBitmap(30, 30, 0xFF3366AAu).get());
        set.SaveToFile(A(path));
    }
    d.PropertiesPageControl->SetActivePage(d.TextTabSheet);
    ASSERT_TRUE(f.Form().LoadDesignFile(A(path)));
    EXPECT_EQ(f.Form().CurrentLabelIndex(), 3);
    EXPECT_TRUE(f.Form().LabelSet()->GetCD2()->GetBackground()->IsSelected());
}

// ---------------------------------------------------------------- New

TEST(FileCommands, NewOnAModifiedSet)
{
    struct Case {
        const char* name;
        QStringList clicks;  // the dialogs' buttons, in order
        bool replaced;
        const char* page;
    };
    const Case cases[] = {
        {"Cancel keeps everything", {"CancelButton"}, false, nullptr},
        {"Don't Save discards", {"DontSaveButton", "DesignerButton"}, true, "MainPage"},
        {"Save, folder question cancelled", {"SaveButton", "CancelButton"}, false, nullptr},
        {"Save, save dialog cancelled", {"SaveButton", "OtherDirectoryButton"}, false, nullptr},
        {"Use wizard", {"DontSaveButton", "WizardButton"}, true, "WizardPage"},
        {"New Design closed", {"DontSaveButton"}, true, "MainPage"},
    };
    // Each case scripts the save-changes question first, then the folder question or the New
    // Design form if reached. Cancel anywhere in the save path keeps the old set. Don't Save goes
    // on to the New Design form, whose answer picks the notebook page, and an unanswered form
    // still ends on the main page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainFormFixture f;
        TDesignerPage& d = f.Form().Designer();
        // The start is the main page, face 3 and the dummy tab, with one text added. This makes a
        // reset to face 0 and to the current-design tab visible.
        f.Form().SetNotebookPage(QStringLiteral("MainPage"));
        f.Form().SetCurrentLabel(3);
        d.MainPageControl->SetActivePage(d.MainDummyTabSheet);
        f.EditCurrentFace();
        TModelSet* old = f.Form().LabelSet();
        for (const QString& button : c.clicks)
            f.Dialogs.dialogAnswers << TMainFormFixture::Click(button);

        f.Form().NewButtonClick();
        if (!c.replaced) {
            EXPECT_EQ(f.Form().LabelSet(), old);
            EXPECT_TRUE(old->IsModified());
            EXPECT_EQ(f.Form().CurrentModel()->GetTextCount(), 1);
            EXPECT_EQ(f.Form().CurrentLabelIndex(), 3);
            for (const auto& s : f.Dialogs.shown)
                EXPECT_NE(s.text, QStringLiteral("TNewDesignForm"));
            continue;
        }
        EXPECT_NE(f.Form().LabelSet(), old);
        EXPECT_FALSE(f.Form().LabelSet()->IsModified());
        EXPECT_TRUE(f.Form().LabelSet()->GetCD1()->IsEmpty());
        // A new set takes its paper from the printer's paper size.
        EXPECT_EQ(f.Form().LabelSet()->GetPaper(), f.Form().GetPrinterPaperSize());
        EXPECT_EQ(f.Form().CurrentLabelIndex(), 0);
        EXPECT_EQ(f.Dialogs.shown.back().text, QStringLiteral("TNewDesignForm"));
        EXPECT_EQ(f.Form().NotebookPage(), QString::fromLatin1(c.page));
        if (QLatin1String(c.page) == QLatin1String("MainPage")) {
            EXPECT_EQ(d.MainPageControl->ActivePage(), d.MainCurrentDesignTabSheet);
        }
        EXPECT_TRUE(OfKind(f.Dialogs, "save").isEmpty());
    }
}

// ---------------------------------------------------------------- long saves

namespace {

// Two noise pictures of 900 x 900 pixels as cliparts of the current face.
void AddNoisyCliparts(TDocument& document)
{
    // Two 900 x 900 noise pictures give the save a lot of data to write. Edited then marks the set
    // modified.
    for (int c = 0; c < 2; ++c) {
        TBitmap picture;
        picture.SetImage(NoiseImage(900, 900));
        auto* clipart = new TClipartObject(document.CurrentModel());
        document.CurrentModel()->AddClipart(clipart);
        clipart->SetBitmap(&picture);
    }
    document.Edited();
}

// Lists everything in a folder, hidden entries included, so any extra file a save leaves behind
// shows up.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Runs the same checks for either fixture type. A SaveProgressAfterMs of zero makes the progress
// box appear at once, and the window is shown so it receives paints during the save.
template <class Fixture>
void CheckLongSaves(Fixture& f)
{
    TFileCommands& commands = f.Form().FileCommands();
    commands.SaveProgressAfterMs = 0;
    QWidget* view = f.Form().Designer().LabelView;
    f.Form().show();
    AddNoisyCliparts(f.Doc());
    const QString folder = f.Folder() + QStringLiteral("saves");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/long.tvd");
    TModelSet* set = f.Form().LabelSet();

    // The window paints under the wait cursor from the start to the end of
    // the save, and the box names the file (at its end, also that the save
    // is finishing).
    {
        // The watcher's second argument decides whether it cancels the box. It is false here and
        // true for the second save, where Cancelled is then expected.
        TProgressWatcher watcher(view, false);
        ASSERT_TRUE(commands.SaveLabelSet(A(path)));
        EXPECT_GE(watcher.Paints, 2);
        EXPECT_EQ(watcher.PaintsWithoutWaitCursor, 0);
        EXPECT_EQ(watcher.BoxTitle, QStringLiteral("Saving"));
        EXPECT_EQ(watcher.BoxText.section(QLatin1Char('\n'), 0, 0), QStringLiteral("long.tvd"));
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(TProgressWatcher::Box(), nullptr);
    EXPECT_FALSE(set->IsModified());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved bytes are kept so the cancelled save can be shown to leave them untouched. A fresh
    // set from the document must also load them completely.
    const QByteArray former = saved.readAll();
    ASSERT_EQ(f.Doc().NewSet()->LoadFromFile(A(path)), loComplete);

    // Cancel stops the save: the file that was there stays whole, the set
    // keeps its name and stays modified, and nothing is reported.
    AddText(f.Doc().CurrentModel(), "changed");
    f.Doc().Edited();
    f.Dialogs.shown.clear();
    // A name different from the target path shows whether the cancelled save renames the set.
    set->SetFileName("earlier.tvd");
    {
        TProgressWatcher watcher(view, true);
        EXPECT_FALSE(commands.SaveLabelSet(A(path)));
        EXPECT_TRUE(watcher.Cancelled);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(TProgressWatcher::Box(), nullptr);
    EXPECT_TRUE(set->IsModified());
    EXPECT_EQ(set->GetFileName(), "earlier.tvd");
    EXPECT_TRUE(f.Dialogs.shown.isEmpty());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll() == former);
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("long.tvd")});
}

}  // namespace

// A long save keeps the window painting under the wait cursor and shows a
// "Saving" box whose Cancel stops it, in both programs.
TEST(FileCommands, ALongSavePaintsUnderTheWaitCursorAndCanBeCancelled)
{
    {
        TMainFormFixture f;
        CheckLongSaves(f);
    }
    {
        TSingleMainFormFixture f;
        CheckLongSaves(f);
    }
}

// A request to close the window while a save runs (before its box shows,
// the window's input is held back but a close request is no input) is
// refused without a question, and the save goes on to its end.
TEST(FileCommands, AWindowSavingRefusesToClose)
{
    // A delay of 600000 ms, ten minutes, keeps the progress box from appearing during the save.
    // Events from show are handled first, so the record holds only what the save does. The
    // zero-delay timer can run only if the save processes events, which asked proves, and close
    // must then return false with the window still visible and no question asked.
    TMainFormFixture f;
    TFileCommands& commands = f.Form().FileCommands();
    commands.SaveProgressAfterMs = 600000;
    f.Form().show();
    AddNoisyCliparts(f.Doc());
    const QString path = f.Folder() + QStringLiteral("closing.tvd");
    QCoreApplication::processEvents();
    f.Dialogs.shown.clear();
    bool asked = false, closed = true;
    QTimer::singleShot(0, &f.Form(), [&] {
        asked = true;
        closed = f.Form().close();
    });
    ASSERT_TRUE(commands.SaveLabelSet(A(path)));
    ASSERT_TRUE(asked);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(f.Form().isVisible());
    EXPECT_TRUE(f.Dialogs.shown.isEmpty());
    EXPECT_FALSE(f.Form().LabelSet()->IsModified());
    EXPECT_EQ(f.Doc().NewSet()->LoadFromFile(A(path)), loComplete);
}
