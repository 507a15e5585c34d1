// The single edition's error boxes, Qt's own: a design that cannot be
// opened says why, in English (the edition has no other language), with
// the reason in parentheses, whatever language the environment chooses.
#include "support/MainFormFixture.h"
#include "support/OrdinaryUser.h"
#include "support/RealMessageBox.h"
#include "support/SampleDesign.h"
#include "support/SingleMainFormFixture.h"
#include "support/SingleSampleDesign.h"
#include "support/TestFiles.h"
#include <clocale>
#include <gtest/gtest.h>
#include <string>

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
        ExpectFileErrorBox(LoadWithRealBox(f.Form(), folder + QLatin1String(c.file)),
                           QStringLiteral("Can not read file:\n") + QLatin1String(c.file) + QStringLiteral("\n(") +
                               QLatin1String(c.reason) + QLatin1Char(')'));
    }
    EXPECT_EQ(f.Form().windowTitle(), QStringLiteral("DU Vadadivirav Ivaz: good.tvd"));

    // A design the user may not read, opened by an ordinary user.
    const TOwnerOnlyFile locked(QStringLiteral("locked.tvd"), MakeSingleSampleDesignFile());
    const TOrdinaryRun run = RunAsOrdinaryUser([&] { return LoadWithRealBox(f.Form(), locked.Path).ToText(); });
    ASSERT_TRUE(run.Ran);
    const TRealBox box = TRealBox::FromText(run.Result);
    EXPECT_EQ(box.Text, QStringLiteral("Can not read file:\nlocked.tvd\n(Permission denied.)"));

    std::setlocale(LC_ALL, locale.c_str());
    language.isNull() ? qunsetenv("LANGUAGE") : qputenv("LANGUAGE", language);
}
