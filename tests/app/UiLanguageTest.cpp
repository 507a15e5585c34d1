// Choosing the interface language from the environment, and Qt's own texts.
#include "app/UiLanguage.h"
#include "model/DataModule.h"
#include "platform/text/IvDictionary.h"
#include "platform/files/MemorySettingsStore.h"
#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {
// Sets the locale variables for one case and restores them afterwards.
class ScopedLocaleEnvironment {
public:
    // A null argument means the variable is absent, not empty. For each of the four variables, the
    // constructor first records its old value and whether it was set, then sets it to the given
    // text or unsets it.
    ScopedLocaleEnvironment(const char* language, const char* lcAll, const char* lcMessages, const char* lang)
    {
        // Ordered like Names, so values[i] is the value for Names[i].
        const char* values[] = {language, lcAll, lcMessages, lang};
        for (int i = 0; i < 4; ++i) {
            FSaved[i] = qgetenv(Names[i]);
            FHad[i] = qEnvironmentVariableIsSet(Names[i]);
            if (values[i])
                qputenv(Names[i], values[i]);
            else
                qunsetenv(Names[i]);
        }
    }
    // Each variable that was set gets its saved value back, even an empty one, and each that was
    // unset is unset again, so one case's settings never reach the next case or a later test.
    ~ScopedLocaleEnvironment()
    {
        for (int i = 0; i < 4; ++i)
            FHad[i] ? qputenv(Names[i], FSaved[i]) : qunsetenv(Names[i]);
    }

private:
    // The locale variables in the order the case table gives them.
    static constexpr const char* Names[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    QByteArray FSaved[4];
    // Kept apart from FSaved because qgetenv gives an empty array both for an unset variable and
    // for one set to empty.
    bool FHad[4];
};
}

TEST(UiLanguage, TheEnvironmentChoosesTheDictionaryColumn)
{
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        int expected;
    };
    // Each row gives the four variables in Names order and the column expected. For example,
    // {"ja:nl:de", …, "en_US"} expects Dutch: LANGUAGE is read before the locale, ja has no
    // column, and nl is the first entry that has one.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", LANG_GERMAN},
        {nullptr, nullptr, nullptr, "pl_PL.UTF-8", LANG_POLISH},
        {nullptr, nullptr, nullptr, "nb_NO.UTF-8", LANG_NORWEGIAN},
        {nullptr, nullptr, nullptr, "pt_BR", LANG_PORTUGUESE},
        {nullptr, nullptr, nullptr, "fr_CA@euro", LANG_FRENCH},
        {"sv", nullptr, nullptr, "de_DE.UTF-8", LANG_SWEDISH},     // LANGUAGE comes first
        {"ja:nl:de", nullptr, nullptr, "en_US", LANG_DUTCH},       // its first language with a column
        {"ja", nullptr, nullptr, "da_DK.UTF-8", LANG_DANISH},      // none: the locale decides
        {nullptr, "it_IT.UTF-8", "es_ES", "de_DE", LANG_ITALIAN},  // LC_ALL before LC_MESSAGES before LANG
        {nullptr, nullptr, "es_ES", "de_DE", LANG_SPANISH},
        {nullptr, "C.UTF-8", nullptr, "de_DE", LANG_NEUTRAL},  // C reads English
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", LANG_NEUTRAL},
        {nullptr, nullptr, nullptr, nullptr, LANG_NEUTRAL},
    };
    for (const Case& c : cases) {
        // Scoped to one iteration, so the variables are restored before the next row sets its own.
        ScopedLocaleEnvironment env(c.language, c.lcAll, c.lcMessages, c.lang);
        // ChosenLocale reads the environment set above, and LanguageIdOf turns that locale into a
        // dictionary column id. The failure message names only LANGUAGE and LANG, which tell most
        // rows apart.
        EXPECT_EQ(TUiLanguage::LanguageIdOf(TUiLanguage::ChosenLocale()), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(UiLanguage, QtsOwnTextsFollowTheLanguage)
{
    struct Case {
        const char* locale;
        bool available;
        const char* cancel;  // Qt's "Cancel" button text
    };
    // A null cancel text means only the load result is checked, as for the rows where a
    // neighbouring translation stands in.
    const Case cases[] = {
        {"de_DE", true, "Abbrechen"}, {"pl_PL", true, "Anuluj"},
        {"fr_FR", true, "Annuler"},   {"pt_PT", true, "Cancelar"},  // Brazilian Portuguese stands in
        {"nb_NO", true, nullptr},                                   // Nynorsk stands in
        {"en_GB", false, nullptr},    {"C", false, nullptr},
    };
    for (const Case& c : cases) {
        QTranslator translator;
        // The translation goes into the local translator and is not installed, so it is queried
        // through that translator directly.
        EXPECT_EQ(TUiLanguage::LoadQtTranslation(translator, QLocale(c.locale)), c.available) << c.locale;
        if (c.cancel) {
            EXPECT_EQ(translator.translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel)) << c.locale;
        }
    }
    QTranslator none;
    // The third argument gives the directory to load from; with a directory that does not exist,
    // even German, which loads above, must report false.
    EXPECT_FALSE(TUiLanguage::LoadQtTranslation(none, QLocale("de_DE"), "/nonexistent"));
}

TEST(UiLanguage, ApplyInstallsQtsTranslationAndGivesTheDataModulesLanguage)
{
    // LANGUAGE "pl" must win over LANG "en_US.UTF-8".
    ScopedLocaleEnvironment env("pl", nullptr, nullptr, "en_US.UTF-8");
    // Apply returns the chosen id and also installs Qt's translation into the application, which
    // the global translate call below shows.
    const int id = TUiLanguage::Apply(*QCoreApplication::instance());
    EXPECT_EQ(id, LANG_POLISH);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
    // The id from Apply is passed on, so the data module's dictionary uses the same column as Qt's
    // texts.
    TDMod dmod(nullptr, std::make_shared<TMemorySettingsStore>(), id);
    // The test expects building the data module with the Polish id to leave AnsiCodePage at 1250.
    EXPECT_EQ(AnsiCodePage(), 1250);
    EXPECT_EQ(dmod.IvDictionary->TranslateText("Cancel"), QStringLiteral("Anuluj"));
}

TEST(UiLanguage, TheDataModulesDefaultLanguageFollowsTheSameRule)
{
    // LC_ALL "C.UTF-8" would read English on its own (see the table above), but LANGUAGE "de"
    // comes first and decides.
    ScopedLocaleEnvironment env("de", "C.UTF-8", nullptr, "en_US.UTF-8");
    // No language id is given, so the data module has to choose from the environment itself.
    TDMod dmod(nullptr, std::make_shared<TMemorySettingsStore>());
    EXPECT_EQ(dmod.IvDictionary->LanguageId(), LANG_GERMAN);
    // The global Translate must reach the dictionary of this data module, so German text comes
    // back.
    EXPECT_EQ(AnsiToQString(Translate("Shrink")), QStringLiteral("Verkleinern"));
}
