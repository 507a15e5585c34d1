// The single edition's error boxes, Qt's own: a design that cannot be
// opened says why, in English (the edition has no other language), with
// the reason in parentheses, whatever language the environment chooses; the
// main program's design is named as another program's from the Open dialog
// and from a design tile.
#include "single-edition/SingleEditionProfile.h"
#include "support/EditionDesigns.h"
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

namespace {

// The text of the single edition's box for a design it cannot read: the
// reason in parentheses.
QString SingleReadErrorText(const TRefusedDesign& design)
{
    return QStringLiteral("Can not read file:\n") + QLatin1String(design.File) + QStringLiteral("\n(") +
           QLatin1String(design.Reason) + QLatin1Char(')');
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
    for (const TRefusedDesign& c : {TRefusedDesign{"gone.tvd", "No such file or directory."},
                                    TRefusedDesign{"main.tvd", "The file is not a design of this program."},
                                    TRefusedDesign{"cut.tvd", "The design is damaged or cut short."}}) {
        SCOPED_TRACE(c.File);
        ExpectFileErrorBox(LoadWithRealBox(f.Form(), folder + QLatin1String(c.File)), SingleReadErrorText(c));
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

TEST(SingleLoadErrorBox, TheMainProgramsDesignIsNamedAsSuchFromOpenAndFromATile)
{
    TSingleMainFormFixture f;
    const QString folder = f.Folder() + QStringLiteral("Other Designs/");
    const std::vector<uint8_t> main = MakeMainDesignWithPictures();
    // Making the main program's set registered its spine and case templates,
    // which this program does not know.
    SingleEditionProfile().RegisterClasses();
    WriteBytes(folder + QStringLiteral("main.tvd"), main);
    WriteBytes(folder + QStringLiteral("main-cut.tvd"), WithLabelSetSectionCut(main));
    WriteBytes(folder + QStringLiteral("main-spoiled.tvd"), WithClipartPictureSpoiled(main, true));
    ExpectRefusedFromOpenAndTile(f.Form(), f.Dialogs, folder,
                                 {{"main.tvd", "The file is not a design of this program."},
                                  {"main-cut.tvd", "The design is damaged or cut short."},
                                  {"main-spoiled.tvd", "The design is damaged or cut short."}},
                                 SingleReadErrorText);
}
