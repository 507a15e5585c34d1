// What the user reads when a file cannot be saved, opened, made or written,
// or memory runs out: the program's own words in the interface language
// around the path and the system's reason, on every road that shows it.
#include "app/StarterPictures.h"
#include "model/DataModule.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/application/Application.h"
#include "platform/files/FileError.h"
#include "platform/files/FileNames.h"
#include "platform/streams/Stream.h"
#include "platform/text/Translator.h"
#include "support/DialogsShown.h"
#include "support/MainFormFixture.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <new>

namespace {

// A regular file: nothing can be made below it (ENOTDIR, for root too).
QString Blocker(const QTemporaryDir& dir)
{
    // The file is created empty in the temporary folder and closed when the QFile leaves scope.
    // Its path is returned so callers can aim paths below it.
    QFile file(dir.filePath(QStringLiteral("blocker")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return file.fileName();
}

// What the error box shows for an exception that escaped a handler.
QString Shown(const std::exception_ptr& error)
{
    // A scripted dialog service is in force for this call only, so the box ShowException raises is
    // recorded rather than shown. Exactly one box is expected; if none came, an empty string is
    // returned.
    TScriptedDialogService dialogs;
    TScopedDialogService use(dialogs);
    TApplication::ShowException(error);
    EXPECT_EQ(dialogs.shown.size(), 1);
    return dialogs.shown.isEmpty() ? QString() : dialogs.shown[0].text;
}

// Runs f and returns whatever it threw, of any type, so the cases can be built in one table. If f
// returns normally, the test fails and a null pointer comes back.
template <class F>
std::exception_ptr Raised(F&& f)
{
    try {
        f();
    } catch (...) {
        return std::current_exception();
    }
    ADD_FAILURE() << "nothing was raised";
    return nullptr;
}

}  // namespace

TEST(ErrorWording, AFailedSaveInGermanIsGermanThroughout)
{
    TMainFormFixture f({}, true, nullptr, LANG_GERMAN);
    auto* text = new TTextObject();
    text->Lines().Add("x");
    f.Doc().CurrentModel()->AddText(text);
    f.Doc().Edited();
    QTemporaryDir dir;
    // The target lies below a regular file, so the save fails with "not a folder" whatever the
    // user's rights.
    const QString target = Blocker(dir) + QStringLiteral("/Entwurf.tvd");
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("OtherDirectoryButton"));
    f.Dialogs.pathAnswers << target;
    // The queued answers pick the other-folder button and then the target path. The save returns
    // false, and the set stays modified.
    EXPECT_FALSE(f.Form().SaveDesign());

    const auto boxes = OfKind(f.Dialogs, "message");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Dateifehler"));
    // The program's words and the system's reason are German.
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Datei kann nicht gespeichert werden:\n") + target + QStringLiteral("\nKein Ordner."));
    EXPECT_TRUE(f.Doc().LabelSet()->IsModified());
}

TEST(ErrorWording, EveryRoadWordsFileErrorsInTheInterfaceLanguage)
{
    // No window is made here: a data module with German as its language and settings held in
    // memory is all the messages below need.
    TDMod dmod(nullptr, std::make_shared<TMemorySettingsStore>(), LANG_GERMAN);
    TApplication::RawExceptionMessages = false;
    QTemporaryDir dir;
    const QString blocker = Blocker(dir);
    // Paths go to the file layer in QFile's local 8-bit encoding, while the expected texts use the
    // QString paths.
    const AnsiString folder = QFile::encodeName(dir.path()).toStdString();
    const AnsiString below = QFile::encodeName(blocker).toStdString() + "/x.tvd";
    const QString nl(QLatin1Char('\n'));
    struct Case {
        const char* road;
        std::exception_ptr error;
        QString shown;
    };
    // Each case pairs a road with the exception it raised and the exact box text. That text is the
    // failure's words ending in a colon, a line break, the path, a line break, and the system's
    // reason with its full stop.
    const Case cases[] = {
        // A new installation's picture folder cannot be made.
        {"folder", Raised([&] { InstallStarterPictures(QFile::encodeName(blocker).toStdString()); }),
         QString::fromUtf8("Ordner kann nicht angelegt werden:\n") + blocker + QStringLiteral("/Backgrounds") + nl +
             QStringLiteral("Kein Ordner.")},
        {"open", Raised([&] { TFileStream stream(folder, TFileMode::fmOpenRead); }),
         QString::fromUtf8("Datei kann nicht ge\u00f6ffnet werden:\n") + dir.path() + nl +
             QStringLiteral("Ist ein Ordner.")},
        {"create", Raised([&] { TFileStream stream(below, TFileMode::fmCreate); }),
         QString::fromUtf8("Datei kann nicht angelegt werden:\n") + blocker + QStringLiteral("/x.tvd") + nl +
             QStringLiteral("Kein Ordner.")},
        {"save", Raised([&] { SaveFileAtomically(folder, "x", 1); }),
         QString::fromUtf8("Datei kann nicht angelegt werden:\n") + dir.path() + nl +
             QStringLiteral("Ist ein Ordner.")},
        // Without a reason the message ends in the path, which gets no
        // full stop.
        {"no reason", Raised([&] { throw EFileError(TFileFailure::Read, below, 0); }),
         QString::fromUtf8("Datei kann nicht gelesen werden:\n") + blocker + QStringLiteral("/x.tvd")},
        // Copy Design, Cut and Copy raise nothing of their own but memory.
        {"memory", Raised([] { throw std::bad_alloc(); }), QStringLiteral("Zu wenig Arbeitsspeicher.")},
        {"resources", Raised([] { throw Exception("Out of system resources"); }),
         QStringLiteral("Zu wenig Systemressourcen.")},
    };
    // Each exception is shown through its own scripted service, and the road names the case that
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.error), c.shown) << c.road;
}

// For ten languages, every file failure, the fixed messages and each listed errno value must have
// a translation that differs from its key. Failure words end in a colon because the path follows
// them, and reasons end in a full stop.
TEST(ErrorWording, EveryFailureIsTranslatedInEachLanguage)
{
    const TFileFailure failures[] = {TFileFailure::Open, TFileFailure::Create, TFileFailure::Read, TFileFailure::Write,
                                     TFileFailure::CreateFolder};
    for (int language : {LANG_DUTCH, LANG_FRENCH, LANG_GERMAN, LANG_ITALIAN, LANG_PORTUGUESE, LANG_SPANISH, LANG_POLISH,
                         LANG_SWEDISH, LANG_NORWEGIAN, LANG_DANISH}) {
        TDMod dmod(nullptr, std::make_shared<TMemorySettingsStore>(), language);
        for (TFileFailure failure : failures) {
            const AnsiString words = Translate(FileFailureKey(failure));
            EXPECT_NE(words, FileFailureKey(failure)) << language << " " << FileFailureKey(failure);
            EXPECT_EQ(words.back(), ':') << language << " " << words;
        }
        for (const char* key : {"Out of memory", "Out of system resources", "The file is not a design of this program.",
                                "The design is damaged or cut short."})
            EXPECT_NE(Translate(key), key) << language << " " << key;
        // SystemErrorKey must know each of these errno values. A null key stops the test at once,
        // before Translate is given it.
        for (int error : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT, ENOENT, ENOTDIR, EISDIR, ENAMETOOLONG, EEXIST, EIO}) {
            const char* key = SystemErrorKey(error);
            ASSERT_NE(key, nullptr) << error;
            const AnsiString words = Translate(key);
            EXPECT_NE(words, key) << language << " " << key;
            EXPECT_EQ(words.back(), '.') << language << " " << words;
        }
    }
}
