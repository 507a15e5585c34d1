// What the windows take from their profiles: the main program's title,
// caption, help pages, settings and paper follow its data module's edition
// flag (and fall back to the application's name and Letter without one);
// the single edition's are fixed.
#include "app/WindowProfile.h"
#include "model/DataModule.h"
#include "model/ModelSet.h"
#include "platform/files/MemorySettingsStore.h"
#include "platform/text/Translator.h"
#include "single-edition/SingleWindowProfile.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(WindowProfile, TheMainProgramsTitleHelpSettingsAndPaperFollowItsDataModule)
{
    // One profile object serves the whole test. Inside the loop, the same p returns each new data
    // module's values, so it reads the current data module on every call.
    const TWindowProfile& p = MainWindowProfile();
    const QString appName = QCoreApplication::applicationName();
    EXPECT_EQ(p.Title(), appName);
    EXPECT_EQ(p.FileCaption(QStringLiteral("a.tvd")), appName) << "no data module: no file name either";
    EXPECT_EQ(p.HelpName(), appName);
    EXPECT_EQ(p.Settings(), nullptr);
    // With no data module, the title key is empty, as is the settings pointer checked above.
    EXPECT_EQ(p.TitleKey(), "");
    EXPECT_EQ(p.EditionPaper(), TModelSet::PaperLetter);

    struct Case {
        bool distribution;
        const char* help;
        int paper;
    };
    const Case cases[] = {
        {true, "DU Vadadivirav Ivaz Help", TModelSet::PaperLetter},
        {false, "Tavrune Lite Help", TModelSet::PaperA4},
    };
    for (const Case& c : cases) {
        // Each case builds its own data module, and the profile picks it up without being given
        // it.
        TDMod dmod(nullptr, std::make_shared<TMemorySettingsStore>(), LANG_ENGLISH);
        // The edition fields are set directly after construction, before any profile call.
        dmod.FDistribution = c.distribution;
        dmod.FTitleKey = c.distribution ? "DU Vadadivirav Ivaz version 1.5" : "Tavrune Lite version 1.5";
        dmod.FHelpName = c.help;
        const QString title = AnsiToQString(Translate(dmod.FTitleKey));
        // An empty translation would let the title check pass trivially, so the title must not be
        // empty.
        EXPECT_FALSE(title.isEmpty());
        EXPECT_EQ(p.Title(), title);
        // The caption is the translation of the key with ": " appended, followed by the path as
        // given.
        EXPECT_EQ(p.FileCaption(QStringLiteral("/d/a.tvd")),
                  AnsiToQString(Translate(dmod.FTitleKey + ": ")) + QStringLiteral("/d/a.tvd"));
        EXPECT_EQ(p.HelpName(), QString::fromLatin1(c.help));
        EXPECT_EQ(p.Settings(), dmod.GetSettings());
        EXPECT_EQ(p.TitleKey(), dmod.FTitleKey);
        // An edition flag of true gives Letter paper, false gives A4.
        EXPECT_EQ(p.EditionPaper(), c.paper) << c.distribution;
    }
}

TEST(WindowProfile, TheSingleEditionsTitleAndPaperAreFixed)
{
    // This profile needs no data module: its title, caption prefix, help name and paper are fixed.
    const TWindowProfile& p = SingleWindowProfile();
    EXPECT_EQ(p.Title(), QStringLiteral("DU Vadadivirav Ivaz"));
    EXPECT_EQ(p.FileCaption(QStringLiteral("/d/a.tvd")), QStringLiteral("DU Vadadivirav Ivaz: /d/a.tvd"));
    EXPECT_EQ(p.HelpName(), QStringLiteral("DU Vadadivirav Ivaz Single Edition Help"));
    EXPECT_EQ(p.EditionPaper(), TModelSet::PaperLetter);
}
