// The single edition's error boxes, Qt's own: a design that cannot be
// opened says why, in English (the edition has no other language), with
// the reason in parentheses, whatever language the environment chooses.
#include "model/ModelSet.h"
#include "support/OrdinaryUser.h"
#include "support/RealMessageBox.h"
#include "support/SampleDesign.h"
#include "support/SingleMainFormFixture.h"
#include "support/SingleSampleDesign.h"
#include "support/TestFiles.h"
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace {

// Loads the file in the single edition's window through Qt's own box; the
// record also says whether the window's set stayed the one it had.
TRealBox SingleLoadWithRealBox(TSingleMainFormFixture& f, const QString& path)
{
    TModelSet* before = f.Form().LabelSet();
    bool loaded = true;
    TRealBox box = RunWithRealMessageBox([&] { loaded = f.Form().LoadDesignFile(path.toStdString()); });
    if (loaded || f.Form().LabelSet() != before)
        box.Text += QStringLiteral(" [the set was replaced]");
    return box;
}

}  // namespace

TEST(SingleLoadErrorBox, EachFailedOpenNamesItsCauseInEnglish)
{
    // German chosen, on a machine whose C library words its reasons in C.
    const QByteArray language = qgetenv("LANGUAGE");
    qputenv("LANGUAGE", "de");
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");

    TSingleMainFormFixture f;
    const QString folder = f.Folder() + QStringLiteral("Other Designs/");
    std::vector<uint8_t> cut = MakeSingleSampleDesignFile();
    cut.resize(cut.size() * 2 / 3);
    WriteBytes(folder + QStringLiteral("cut.tvd"), cut);
    WriteBytes(folder + QStringLiteral("main.tvd"), MakeSampleDesignFile());
    WriteBytes(folder + QStringLiteral("good.tvd"), MakeSingleSampleDesignFile());
    ASSERT_TRUE(f.Form().LoadDesignFile((folder + QStringLiteral("good.tvd")).toStdString()));
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"gone.tvd", "No such file or directory."},
        {"main.tvd", "The file is not a design of this program."},
        {"cut.tvd", "The design is damaged or cut short."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TRealBox box = SingleLoadWithRealBox(f, folder + QLatin1String(c.file));
        ASSERT_TRUE(box.Seen);
        EXPECT_EQ(box.Caption, QStringLiteral("File Error"));
        EXPECT_EQ(box.Text, QStringLiteral("Can not read file:\n") + QLatin1String(c.file) + QStringLiteral("\n(") +
                                QLatin1String(c.reason) + QLatin1Char(')'));
        EXPECT_EQ(box.Buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
        EXPECT_TRUE(box.Critical);
    }
    EXPECT_EQ(f.Form().windowTitle(), QStringLiteral("DU Vadadivirav Ivaz: good.tvd"));

    // A design the user may not read, opened by an ordinary user.
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ExeGroup | QFileDevice::ExeOther);
    const QString locked = dir.filePath(QStringLiteral("locked.tvd"));
    WriteBytes(locked, MakeSingleSampleDesignFile());
    QFile::setPermissions(locked, QFileDevice::Permissions());
    const TOrdinaryRun run = RunAsOrdinaryUser([&] { return SingleLoadWithRealBox(f, locked).ToText(); });
    ASSERT_TRUE(run.Ran);
    const TRealBox box = TRealBox::FromText(run.Result);
    EXPECT_EQ(box.Text, QStringLiteral("Can not read file:\nlocked.tvd\n(Permission denied.)"));

    std::setlocale(LC_ALL, locale.c_str());
    language.isNull() ? qunsetenv("LANGUAGE") : qputenv("LANGUAGE", language);
}
