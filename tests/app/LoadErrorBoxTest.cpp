// What a user reads in Qt's own error box when a design cannot be opened or
// saved: the cause in the interface language, for a missing, an unreadable,
// a foreign and a cut-short design, the single edition's design named as
// another program's from the Open dialog and from a design tile, and a whole
// box in the language the environment chooses whatever the machine's
// locales are.
#include "app/FileCommands.h"
#include "app/UiLanguage.h"
#include "model/DataModule.h"
#include "model/Model.h"
#include "platform/streams/Stream.h"
#include "support/EditionDesigns.h"
#include "support/MainFormFixture.h"
#include "support/OrdinaryUser.h"
#include "support/RealMessageBox.h"
#include "support/SampleDesign.h"
#include "support/TestFiles.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace {

// LANGUAGE and LC_ALL as a user sets them, for the life of the object, with
// the C library following LC_ALL.
class TUserEnvironment {
public:
    TUserEnvironment(const char* language, const char* all)
        : FLanguage(qgetenv("LANGUAGE")), FAll(qgetenv("LC_ALL")), FHadLanguage(qEnvironmentVariableIsSet("LANGUAGE")),
          FHadAll(qEnvironmentVariableIsSet("LC_ALL")), FLocale(std::setlocale(LC_ALL, nullptr))
    {
        qputenv("LANGUAGE", language);
        qputenv("LC_ALL", all);
        std::setlocale(LC_ALL, "");
    }
    ~TUserEnvironment()
    {
        FHadLanguage ? qputenv("LANGUAGE", FLanguage) : qunsetenv("LANGUAGE");
        FHadAll ? qputenv("LC_ALL", FAll) : qunsetenv("LC_ALL");
        std::setlocale(LC_ALL, FLocale.c_str());
    }
    TUserEnvironment(const TUserEnvironment&) = delete;
    TUserEnvironment& operator=(const TUserEnvironment&) = delete;

private:
    QByteArray FLanguage, FAll;
    bool FHadLanguage, FHadAll;
    std::string FLocale;
};

// The text of the main program's box for a design it cannot read.
QString MainReadErrorText(const TRefusedDesign& design)
{
    return QStringLiteral("Can not read file:\n") + QLatin1String(design.File) + QLatin1Char('\n') +
           QLatin1String(design.Reason);
}

}  // namespace

TEST(LoadErrorBox, EachFailedOpenNamesItsCause)
{
    std::vector<uint8_t> cut = MakeSampleDesignFile();
    cut.resize(cut.size() / 2);

    TMainFormFixture f;
    const QString folder = f.Folder() + QStringLiteral("Other Designs/");
    WriteBytes(folder + QStringLiteral("note.tvd"), QByteArray("Remember the milk.\n"));
    WriteBytes(folder + QStringLiteral("cut.tvd"), cut);
    for (const TRefusedDesign& c : {TRefusedDesign{"gone.tvd", "No such file or directory."},
                                    TRefusedDesign{"note.tvd", "The file is not a design of this program."},
                                    TRefusedDesign{"cut.tvd", "The design is damaged or cut short."}}) {
        SCOPED_TRACE(c.File);
        ExpectFileErrorBox(LoadWithRealBox(f.Form(), folder + QLatin1String(c.File)), MainReadErrorText(c));
    }

    // A design the user may not read: when the tests run as root, the open
    // is made by an ordinary user in a child.
    const TOwnerOnlyFile locked(QStringLiteral("locked.tvd"), MakeSampleDesignFile());
    const TOrdinaryRun run = RunAsOrdinaryUser([&] { return LoadWithRealBox(f.Form(), locked.Path).ToText(); });
    ASSERT_TRUE(run.Ran);
    const TRealBox box = TRealBox::FromText(run.Result);
    ASSERT_TRUE(box.Seen);
    EXPECT_EQ(box.Caption, QStringLiteral("File Error"));
    EXPECT_EQ(box.Text, QStringLiteral("Can not read file:\nlocked.tvd\nPermission denied."));
    EXPECT_EQ(box.Buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
}

TEST(LoadErrorBox, TheSingleEditionsDesignIsNamedAsSuchFromOpenAndFromATile)
{
    TMainFormFixture f;
    const QString folder = f.Folder() + QStringLiteral("Other Designs/");
    const std::vector<uint8_t> single = MakeSingleDesignWithPictures();
    WriteBytes(folder + QStringLiteral("single.tvd"), single);
    WriteBytes(folder + QStringLiteral("single-cut.tvd"), WithLabelSetSectionCut(single));
    WriteBytes(folder + QStringLiteral("single-spoiled.tvd"), WithClipartPictureSpoiled(single));
    ExpectRefusedFromOpenAndTile(f.Form(), f.Dialogs, folder,
                                 {{"single.tvd", "The file is not a design of this program."},
                                  {"single-cut.tvd", "The design is damaged or cut short."},
                                  {"single-spoiled.tvd", "The design is damaged or cut short."}},
                                 MainReadErrorText);
}

TEST(LoadErrorBox, WithGermanChosenOnAMachineWithoutGermanLocalesTheWholeBoxIsGerman)
{
    TUserEnvironment user("de", "C");
    const QLocale chosen = TUiLanguage::ChosenLocale();
    ASSERT_EQ(TUiLanguage::LanguageIdOf(chosen), LANG_GERMAN);
    QTranslator qt;
    ASSERT_TRUE(TUiLanguage::LoadQtTranslation(qt, chosen));
    QCoreApplication::installTranslator(&qt);
    TMainFormFixture f({}, true, nullptr, TUiLanguage::LanguageIdOf(chosen));

    // A save below a regular file fails for every user, root too.
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    WriteBytes(blocker, QByteArray("x"));
    f.EditCurrentFace();
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("OtherDirectoryButton"));
    f.Dialogs.pathAnswers << blocker + QStringLiteral("/Entwurf.tvd");
    const TRealBox saved = RunWithRealMessageBox([&] { EXPECT_FALSE(f.Form().SaveDesign()); });
    ASSERT_TRUE(saved.Seen);
    EXPECT_EQ(saved.Caption, QStringLiteral("Dateifehler"));
    EXPECT_EQ(saved.Text, QStringLiteral("Datei kann nicht gespeichert werden:\n") + blocker +
                              QStringLiteral("/Entwurf.tvd\nKein Ordner."));
    EXPECT_EQ(saved.Buttons, QStringList{QStringLiteral("OK")});

    const TRealBox opened = LoadWithRealBox(f.Form(), dir.filePath(QStringLiteral("weg.tvd")));
    ASSERT_TRUE(opened.Seen);
    EXPECT_EQ(opened.Caption, QStringLiteral("Dateifehler"));
    EXPECT_EQ(opened.Text,
              QStringLiteral("Datei kann nicht gelesen werden:\nweg.tvd\nDatei oder Ordner nicht gefunden."));
    EXPECT_EQ(opened.Buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}));
    QCoreApplication::removeTranslator(&qt);
}
