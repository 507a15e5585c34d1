// A data folder whose name is not valid UTF-8, named by TAVRUNE_DATA_DIR,
// in both programs: the window makes and uses its folders there and nowhere
// else, lists and opens its designs and pictures, watches it, and every
// dialog road (the save-folder question, the design tile's save, open,
// picture import, folder browse, the command line) leads back into it.
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/ImageBrowser.h"
#include "app/PictureTools.h"
#include "app/ProgramFolder.h"
#include "app/StarterPictures.h"
#include "components/DiskChangeNotify.h"
#include "components/ExtPageControl.h"
#include "components/FileViewControl.h"
#include "model/DataModule.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/files/FileNames.h"
#include "platform/files/MemorySettingsStore.h"
#include "single-edition/DataModule.h"
#include "single-edition/SingleMainForm.h"
#include "support/DialogsShown.h"
#include "support/EventWait.h"
#include "support/MainFormFixture.h"
#include "support/RawNames.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <string>

namespace {

const char* const DataName = "dat\xe9";

// An environment variable set to a value (or unset) while the object lives.
class TVariable {
public:
    TVariable(const char* name, std::optional<std::string> value) : FName(name)
    {
        if (const char* was = std::getenv(name))
            FFormer = was;
        Set(value);
    }
    ~TVariable() { Set(FFormer); }

private:
    void Set(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(FName, value->c_str(), 1);
        else
            ::unsetenv(FName);
    }
    const char* FName;
    std::optional<std::string> FFormer;
};

// Scripted dialogs whose file dialogs answer as a user who stays in the
// folder the dialog opened in: each answer is made from the dialog's
// starting place.
class TFolderDialogs : public TScriptedDialogService {
public:
    using TAnswer = std::function<QString(const QString& start)>;
    QList<TAnswer> answers;

    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
    {
        TScriptedDialogService::GetOpenFileName(parent, caption, dir, filter);
        return Answer(dir);
    }
    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                            bool confirmOverwrite) override
    {
        TScriptedDialogService::GetSaveFileName(parent, caption, dir, filter, confirmOverwrite);
        return Answer(dir);
    }
    QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) override
    {
        TScriptedDialogService::GetExistingDirectory(parent, caption, dir);
        return Answer(dir);
    }

private:
    QString Answer(const QString& start) { return answers.isEmpty() ? QString() : answers.takeFirst()(start); }
};

// The proposed file name replaced by name, in the folder the save dialog
// proposed.
TFolderDialogs::TAnswer SaveAs(const QString& name)
{
    return [name](const QString& start) { return QFileInfo(start).path() + QLatin1Char('/') + name; };
}
// A name inside the folder the dialog started in.
TFolderDialogs::TAnswer Inside(const QString& name)
{
    return [name](const QString& start) { return start + QLatin1Char('/') + name; };
}

// A window of either program on the data folder the program chooses itself
// (its services name none), with memory settings and the dialogs above.
struct TMainProgram {
    using TForm = TMainForm;
    static std::shared_ptr<void> DataModule(std::shared_ptr<TMemorySettingsStore> settings)
    {
        auto dmod = std::make_shared<TDMod>(nullptr, settings, LANG_ENGLISH);
        dmod->FDistribution = true;
        return dmod;
    }
    static std::unique_ptr<TMainForm> Window(const TMainFormServices& services)
    {
        return std::make_unique<TMainForm>(services);
    }
};
struct TSingleProgram {
    using TForm = TSingleMainForm;
    static std::shared_ptr<void> DataModule(std::shared_ptr<TMemorySettingsStore> settings)
    {
        return std::make_shared<single::TDMod>(nullptr, settings);
    }
    static std::unique_ptr<TMainForm> Window(const TMainFormServices& services)
    {
        return std::make_unique<TSingleMainForm>(services);
    }
};

template <class Program>
class TOwnFolderWindow {
public:
    explicit TOwnFolderWindow(QStringList arguments = {}, bool watchFolders = false)
        : FDMod(Program::DataModule(std::make_shared<TMemorySettingsStore>())), FScope(Dialogs)
    {
        UnregisterAllClasses();
        TMainFormServices services;
        services.Arguments = arguments;
        services.WatchFolders = watchFolders;
        FForm = Program::Window(services);
        FForm->resize(800, 600);
    }
    ~TOwnFolderWindow() { FForm.reset(); }

    TMainForm& Form() { return *FForm; }
    // Shows the window and answers the start-up question with the designer.
    void Show()
    {
        FForm->show();
        ASSERT_TRUE(ProcessEventsUntil([&] { return FForm->NotebookPage() == QLatin1String("MainPage"); }, 5000));
    }

    TFolderDialogs Dialogs;

private:
    std::shared_ptr<void> FDMod;
    TScopedDialogService FScope;
    std::unique_ptr<TMainForm> FForm;
};

// The temporary folder that holds the data folder, as bytes, and the data
// folder itself ending in "/", named by TAVRUNE_DATA_DIR.
struct TByteDataFolder {
    TByteDataFolder() : Root(QFile::encodeName(Dir.path()).toStdString() + "/"), Data(Root + DataName + "/") {}
    QTemporaryDir Dir;
    TRemoveContentsOnExit Cleanup{Dir};
    std::string Root;
    std::string Data;
    TVariable Variable{"TAVRUNE_DATA_DIR", Data.substr(0, Data.size() - 1)};
};

// Writes a design of the window's own edition to the file.
void WriteDesign(TMainForm& form, const std::string& file)
{
    form.Document().NewSet()->SaveToFile(file);
}

template <class Program>
void UsesTheFolderAsNamed()
{
    TByteDataFolder folder;
    InstallStarterPictures(ProgramDataFolder());
    TOwnFolderWindow<Program> w;
    TMainForm& form = w.Form();

    // One tree, under the name's own bytes.
    EXPECT_EQ(FolderEntries(folder.Root), (std::set<std::string>{DataName}));
    EXPECT_EQ(FolderEntries(folder.Data),
              (std::set<std::string>{"Audio Designs", "Backup Designs", "Game Designs", "Freestyle Designs",
                                     "Other Designs", "Backgrounds", "Cliparts"}));
    EXPECT_EQ(form.BackgroundBrowser().Folder(), folder.Data + "Backgrounds/");
    EXPECT_EQ(form.ClipartBrowser().Folder(), folder.Data + "Cliparts/");
    EXPECT_EQ(form.BackgroundBrowser().Monitor()->WatchDir(), folder.Data + "Backgrounds/");

    // A design tab lists the folder's design and opens it.
    const std::string design = folder.Data + "Audio Designs/a.tvd";
    WriteDesign(form, design);
    TDesignBrowser& tab = form.DesignBrowser(0);
    EXPECT_EQ(tab.Folder(), folder.Data + "Audio Designs/");
    tab.RefreshTab();
    EXPECT_EQ(tab.Monitor()->WatchDir(), folder.Data + "Audio Designs/");
    EXPECT_TRUE(form.Designer().DesignTabs[0].Sheet->Enabled());
    ASSERT_EQ(tab.Tiles().size(), 1u);
    EXPECT_EQ(tab.Tiles()[0]->FileName(), design);
    form.DesignsThumbNailClick(tab.Tiles()[0]);
    EXPECT_TRUE(OfKind(w.Dialogs, "message").isEmpty());
    EXPECT_EQ(form.LabelSet()->GetFileName(), design);

    // The picture browser lists the folder's pictures, and a double-click
    // puts one on the face.
    w.Show();
    const std::vector<TFileViewControl*> tiles = form.BackgroundBrowser().Tiles();
    ASSERT_FALSE(tiles.empty());
    for (const TFileViewControl* tile : tiles)
        EXPECT_EQ(tile->FileName().rfind(folder.Data + "Backgrounds/", 0), 0u) << tile->FileName();
    form.BackgroundBrowser().ThumbNailDblClick(tiles[0]);
    EXPECT_TRUE(OfKind(w.Dialogs, "message").isEmpty());
    EXPECT_FALSE(form.CurrentModel()->IsEmpty());
    form.hide();
    EXPECT_EQ(FolderEntries(folder.Root), (std::set<std::string>{DataName}));
}

}  // namespace

TEST(ByteFolderNames, TheDataFolderIsMadeListedAndWatchedByItsBytes)
{
    {
        SCOPED_TRACE("main program");
        UsesTheFolderAsNamed<TMainProgram>();
    }
    {
        SCOPED_TRACE("single edition");
        UsesTheFolderAsNamed<TSingleProgram>();
    }
}

TEST(ByteFolderNames, ADesignDroppedIntoTheFolderShowsInItsTab)
{
    TByteDataFolder folder;
    TOwnFolderWindow<TMainProgram> w({}, true);
    w.Show();
    TDesignBrowser& tab = w.Form().DesignBrowser(0);
    ASSERT_TRUE(tab.Monitor()->Enabled());
    EXPECT_EQ(tab.Monitor()->WatchDir(), folder.Data + "Audio Designs/");
    EXPECT_FALSE(w.Form().Designer().DesignTabs[0].Sheet->Enabled());
    WriteDesign(w.Form(), folder.Data + "Audio Designs/new.tvd");
    EXPECT_TRUE(ProcessEventsUntil([&] { return w.Form().Designer().DesignTabs[0].Sheet->Enabled(); }, 5000));
    w.Form().hide();
}

TEST(ByteFolderNames, EveryDialogRoadLeadsBackIntoTheFolder)
{
    TByteDataFolder folder;
    TOwnFolderWindow<TMainProgram> w;
    TMainForm& form = w.Form();
    TFolderDialogs& dialogs = w.Dialogs;
    WriteDesign(form, folder.Data + "Other Designs/first.tvd");
    WriteDesign(form, folder.Data + "Audio Designs/tile.tvd");
    WriteDesign(form, folder.Data + "Audio Designs/b.tvd");

    // Open starts in Other Designs.
    dialogs.answers << Inside(QStringLiteral("first.tvd"));
    EXPECT_TRUE(form.OpenDesign());
    EXPECT_EQ(form.LabelSet()->GetFileName(), folder.Data + "Other Designs/first.tvd");

    // The design tile's save of a new set proposes Other Designs.
    TDesignBrowser& audio = form.DesignBrowser(0);
    audio.RefreshTab();
    ASSERT_EQ(audio.Tiles().size(), 2u);
    form.NewButtonClick();
    form.LabelSet()->SetModified(true);
    dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("SaveButton"));
    dialogs.answers << SaveAs(QStringLiteral("Kept.tvd"));
    form.DesignsThumbNailClick(audio.Tiles()[1]);
    EXPECT_EQ(FolderEntries(folder.Data + "Other Designs"), (std::set<std::string>{"first.tvd", "Kept.tvd"}));
    EXPECT_EQ(form.LabelSet()->GetFileName(), folder.Data + "Audio Designs/tile.tvd");

    // Save of a new set: the folder question, then the save dialog in that
    // folder of the data folder.
    form.NewButtonClick();
    form.LabelSet()->SetModified(true);
    dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("GamesDesignsDirectoryButton"));
    dialogs.answers << SaveAs(QStringLiteral("Mine.tvd"));
    EXPECT_TRUE(form.SaveDesign());
    EXPECT_EQ(form.LabelSet()->GetFileName(), folder.Data + "Game Designs/Mine.tvd");
    EXPECT_EQ(FolderEntries(folder.Data + "Game Designs"), (std::set<std::string>{"Mine.tvd"}));

    // Open then starts at the open design; the user goes to a folder
    // beside it.
    dialogs.answers << [](const QString& start) {
        return QFileInfo(QFileInfo(start).path()).path() + QStringLiteral("/Audio Designs/b.tvd");
    };
    EXPECT_TRUE(form.OpenDesign());
    EXPECT_EQ(form.LabelSet()->GetFileName(), folder.Data + "Audio Designs/b.tvd");

    // A picture named by the text its folder shows as; the next import
    // starts in that folder.
    QImage sun(8, 8, QImage::Format_RGB32);
    sun.fill(Qt::yellow);
    ASSERT_TRUE(sun.save(QFile::decodeName(QByteArray::fromStdString(folder.Root)) + QStringLiteral("sun.png")));
    ASSERT_EQ(::mkdir((folder.Data + "Backgrounds").c_str(), 0777), 0);
    ASSERT_EQ(std::rename((folder.Root + "sun.png").c_str(), (folder.Data + "Backgrounds/sun.png").c_str()), 0);
    const QString shownData = FileNameToDisplay(folder.Data);
    dialogs.answers << [shownData](const QString&) { return shownData + QStringLiteral("Backgrounds/sun.png"); };
    form.LabelSet()->SetModified(false);
    form.PictureTools().BackgroundImportImageButtonClick();
    EXPECT_TRUE(form.LabelSet()->IsModified());
    dialogs.answers << Inside(QStringLiteral("sun.png"));
    form.LabelSet()->SetModified(false);
    form.PictureTools().BackgroundImportImageButtonClick();
    EXPECT_TRUE(form.LabelSet()->IsModified());

    // The folder browser starts in the picture folder and takes a folder
    // below it.
    ASSERT_EQ(::mkdir((folder.Data + "Backgrounds/Mine").c_str(), 0777), 0);
    dialogs.answers << Inside(QStringLiteral("Mine"));
    form.PictureTools().BackgroundBrowseToolbarButtonClick();
    EXPECT_EQ(form.BackgroundBrowser().Folder(), folder.Data + "Backgrounds/Mine/");

    EXPECT_TRUE(OfKind(dialogs, "message").isEmpty());
    EXPECT_EQ(FolderEntries(folder.Root), (std::set<std::string>{DataName}));
    // Every file dialog started in a folder that Qt finds (the first
    // import has none to start in).
    int started = 0;
    for (const auto& shown : dialogs.shown) {
        if (!QStringList{"open", "save", "folder"}.contains(shown.kind) || shown.text.isEmpty())
            continue;
        const QFileInfo start(shown.text);
        EXPECT_TRUE(start.isDir() || QFileInfo(start.path()).isDir()) << shown.text.toStdString();
        ++started;
    }
    EXPECT_EQ(started, 6);
}

TEST(ByteFolderNames, TheFallBackFoldersAreKeptAsBytes)
{
    const QTemporaryDir dir;
    TRemoveContentsOnExit cleanup(dir);
    const std::string root = QFile::encodeName(dir.path()).toStdString() + "/";
    const std::string program = PathToAnsi(QCoreApplication::applicationName());
    const TVariable noDataDir("TAVRUNE_DATA_DIR", std::nullopt);
    ASSERT_EQ(::mkdir((root + "bin\xe9").c_str(), 0777), 0);
    // The executable's folder, when it can be written.
    EXPECT_EQ(ProgramDataFolder(root + "bin\xe9"), root + "bin\xe9/");
    {
        // Else the user's data folder.
        const TVariable data("XDG_DATA_HOME", root + "xdg\xe9");
        EXPECT_EQ(ProgramDataFolder(root + "missing"), root + "xdg\xe9/" + program + "/");
    }
    {
        const TVariable data("XDG_DATA_HOME", std::nullopt);
        const TVariable home("HOME", root + "home\xe9");
        EXPECT_EQ(ProgramDataFolder(root + "missing"), root + "home\xe9/.local/share/" + program + "/");
    }
    EXPECT_TRUE(DirectoryExists(root + "xdg\xe9/" + program));
    EXPECT_TRUE(DirectoryExists(root + "home\xe9/.local/share/" + program));
    EXPECT_EQ(FolderEntries(root), (std::set<std::string>{"bin\xe9", "xdg\xe9", "home\xe9"}));
}

TEST(ByteFolderNames, ADesignInTheFolderOpensFromTheCommandLine)
{
    TByteDataFolder folder;
    {
        TOwnFolderWindow<TMainProgram> maker;
        WriteDesign(maker.Form(), folder.Data + "Other Designs/cmd.tvd");
    }
    TOwnFolderWindow<TMainProgram> w(QStringList{FileNameToDisplay(folder.Data + "Other Designs/cmd.tvd")});
    EXPECT_TRUE(OfKind(w.Dialogs, "message").isEmpty());
    EXPECT_EQ(w.Form().LabelSet()->GetFileName(), folder.Data + "Other Designs/cmd.tvd");
}
