// The data module: the program's dictionary, the edition flag and the
// settings path, and the design-file extension.
#include "model/DataModule.h"
#include "platform/text/IvDictionary.h"
#include "platform/files/MemorySettingsStore.h"
#include "support/SettingsKeys.h"
#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>
#include <set>

namespace {
constexpr int LANG_JAPANESE = 17;

// Loads the dictionary file once into a function-local static that every test in the process
// shares, so callers only read it; loading is retried on a later call while the rows are still
// empty.
TIvDictionary& ProgramDictionary()
{
    static TIvDictionary dictionary;
    if (dictionary.Rows().empty())
        dictionary.LoadFromFile(QString::fromLatin1(DictionaryResource));
    return dictionary;
}
}

// Each case builds its own TDMod over an empty in-memory store and checks that the free Translate
// and the module's dictionary give the same answer. Keys are matched whole: "No such text" and the
// key with " version 1.5" appended come back unchanged. An empty cell, such as the Finnish one for
// the title key, also gives the key back.
TEST(DataModuleTest, TranslatesThroughTheLanguageColumns)
{
    struct Case {
        int language;
        AnsiString text, expected;
    };
    const Case cases[] = {
        {LANG_FINNISH, "<KVTDefaultExt>", "tvb"},
        {LANG_GERMAN, "<KVTDefaultExt>", "tvd"},
        {LANG_DANISH, "<KVTDefaultExt>", "tvd"},
        {LANG_GREEK, "<KVTDefaultExt>", "<KVTDefaultExt>"},
        {LANG_JAPANESE, "<KVTDefaultExt>", "tvd"},
        {LANG_NEUTRAL, "<KVTDefaultExt>", "tvd"},
        {LANG_ENGLISH, "No such text", "No such text"},
        {LANG_ENGLISH, "DU Vadadivirav Ivaz", "Tavrune Lite"},
        {LANG_POLISH, "DU Vadadivirav Ivaz", "Tavrune Lite"},
        {LANG_FINNISH, "DU Vadadivirav Ivaz", "DU Vadadivirav Ivaz"},
        {LANG_ENGLISH, "DU Vadadivirav Ivaz version 1.5", "DU Vadadivirav Ivaz version 1.5"},
        {LANG_FINNISH, "<KVTTitle>", "Tavrune Lite Business"},
        {LANG_FINNISH, "<KVTRegistryPathRevedad>", "Software\\Revedad\\DU Vadadivirav Ivaz"},
        {LANG_SWEDISH, "<KVTRegistryPath>", "Software\\Revedad\\Tavrune Lite"},
        {LANG_FINNISH, "<KVTRegistryPathQuarnby>", "Software\\Quarnby\\Tavrune Lite"},
        {LANG_FINNISH, "Software\\Quarnby\\Tavrune Lite", "Software\\Quarnby\\Tavrune Lite"},
        {LANG_ENGLISH, "Software\\Revedad\\DU Vadadivirav Ivaz", "Software\\Revedad\\DU Vadadivirav Ivaz"},
        {LANG_ENGLISH, "New Calibration Text Line 7",
         "If dotted lines and folding lines coincide the calibration of your\r\nprinter is finished successfully.\r\n"},
        {LANG_ENGLISH, "New Calibration Text Line 9", "New Calibration Text Line 9"},
        {LANG_DUTCH, "New Calibration Text Line 9", "New Calibration Text Line 9"},
        {LANG_DUTCH, "New Calibration Text Line 1",
         "De afgedrukte as toont de afwijking van de printer ten opzichte van het midden van het papier."},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each iteration's module is destroyed before the next is
        // built and only one translator is installed at a time.
        TDMod dmod(nullptr, std::make_shared<TMemorySettingsStore>(), c.language);
        EXPECT_EQ(Translate(c.text), c.expected) << c.language << " " << c.text;
        EXPECT_EQ(dmod.IvDictionary->Translate(c.text), c.expected);
    }
}

TEST(DataModuleTest, DictionaryFileHoldsTheProgramsKeys)
{
    // The 481 keys of the translations come first, in file order; then the
    // program's own messages (29 rows); then the embedded sample.
    const auto& rows = ProgramDictionary().Rows();
    // Adding or removing a translation row breaks both counts and the digest below.
    constexpr size_t TranslationRows = 481, MessageRows = 29;
    ASSERT_EQ(rows.size(), TranslationRows + MessageRows + 1);
    std::set<AnsiString> keys;
    QByteArray joined;
    for (size_t i = 0; i < TranslationRows; ++i) {
        EXPECT_TRUE(rows[i].Form.empty() && rows[i].Component.empty()) << rows[i].Key;
        keys.insert(rows[i].Key);
        // The NUL separator keeps keys distinct in the digest: "ab","c" and "a","bc" would
        // otherwise join to the same bytes.
        joined += QByteArray::fromStdString(rows[i].Key) + '\0';
    }
    EXPECT_EQ(keys.size(), 481u);
    // Digest of the keys in file order, each followed by a NUL: guards the
    // list against edits that trim, re-wrap or reorder keys.
    EXPECT_EQ(QCryptographicHash::hash(joined, QCryptographicHash::Sha256).toHex().left(16),
              QByteArray("db1aea929a95153c"));
    // These keys keep leading or trailing spaces, newlines, "&&" and "|", so a loader that trimmed
    // or split them would not find each one exactly once.
    for (const AnsiString key :
         {"Can not read file:", "Can not read file:\n", "Out of memory.\nCannot Print Page", "<<  Previous", "Next  >>",
          "Edit CD Label ", "  Future Designs", " Help.hlp", "  Other Designs  ", "Print     ", "Finish && Print",
          "Software\\Quarnby\\Tavrune Lite", "<KVTTagloftPath+File>", "|S&olid", "&Abort"})
        EXPECT_EQ(keys.count(key), 1u) << key;
    // The bound i + 1 < size stops before the last row, the sample. Message keys must not repeat
    // any translation key.
    for (size_t i = TranslationRows; i + 1 < rows.size(); ++i) {
        EXPECT_TRUE(rows[i].Form.empty() && rows[i].Component.empty()) << rows[i].Key;
        EXPECT_EQ(keys.count(rows[i].Key), 0u) << rows[i].Key;
    }
    EXPECT_EQ(keys.count("Print"), 1u);
    // "Out of memory." exists only as the start of a two-line key, so a count of zero shows keys
    // are not split at their newline.
    EXPECT_EQ(keys.count("Out of memory."), 0u);

    const auto& sample = rows.back();
    EXPECT_EQ(sample.Key, "sampleConv.tvd");
    EXPECT_EQ(sample.Component, "SampleStreamComponent");

    // The Greek column is empty throughout.
    for (const auto& row : rows)
        EXPECT_TRUE(row.Cells[12].isEmpty()) << row.Key;
}

TEST(DataModuleTest, EditionFlagTitleAndHelpFollowTheDistributionSetting)
{
    struct Case {
        std::optional<QVariant> stored;
        bool flag;
    };
    // In these cases only 0 and "0" clear the flag. A missing value, 1, four zero bytes and the
    // string "no" all set it.
    const Case cases[] = {
        {std::nullopt, true},
        {QVariant(0), false},
        {QVariant(QStringLiteral("0")), false},
        {QVariant(1), true},
        {QVariant(QByteArray(4, '\0')), true},
        {QVariant(QStringLiteral("no")), true},
    };
    for (const Case& c : cases) {
        auto store = std::make_shared<TMemorySettingsStore>();
        if (c.stored)
            store->Values[{MainProgramKey + "\\Version", "Distribution"}] = *c.stored;
        TDMod dmod(nullptr, store, LANG_ENGLISH);
        EXPECT_EQ(dmod.FDistribution, c.flag);
        EXPECT_EQ(dmod.FTitleKey, c.flag ? "DU Vadadivirav Ivaz version 1.5" : "Tavrune Lite version 1.5");
        EXPECT_EQ(dmod.FHelpName, c.flag ? "DU Vadadivirav Ivaz Help" : "Tavrune Lite Help");
        TRegistryObject* settings = dmod.GetSettings();
        EXPECT_EQ(settings->BasePath(), MainProgramKey);
        // GetSettings hands back the same object on every call, rooted at MainProgramKey.
        EXPECT_EQ(dmod.GetSettings(), settings);
        // Nothing is written at start.
        EXPECT_EQ(store->Values.size(), c.stored ? 1u : 0u);

        // The second argument names a subkey appended to the base path, which is why the value
        // lands under MainProgramKey + "\\Printer".
        settings->WriteFloat("Horizontal Adjustment", "\\Printer", 1.0f);
        EXPECT_EQ((store->Values.count({MainProgramKey + "\\Printer", "Horizontal Adjustment"})), 1u);
    }
}

TEST(DataModuleTest, InstallsItsTranslationWhileItLives)
{
    // Requires that no TDMod from an earlier test is still alive. Without one, Translate returns
    // its input and the extension is the default.
    EXPECT_EQ(DMod, nullptr);
    EXPECT_EQ(Translate("DU Vadadivirav Ivaz"), "DU Vadadivirav Ivaz");
    EXPECT_EQ(DesignFileExtension(), "tvd");
    {
        // The module is created with new but owned by owner. Leaving this block destroys it, and
        // that must clear DMod and remove its translator (checked after the block).
        TComponent owner;
        auto* dmod = new TDMod(&owner, std::make_shared<TMemorySettingsStore>(), LANG_ITALIAN);
        EXPECT_EQ(DMod, dmod);
        EXPECT_EQ(dmod->IvDictionary->Owner(), dmod);
        EXPECT_EQ(Translate("DU Vadadivirav Ivaz"), "Tavrune Lite");
    }
    EXPECT_EQ(DMod, nullptr);
    EXPECT_EQ(Translate("DU Vadadivirav Ivaz"), "DU Vadadivirav Ivaz");
}

TEST(DataModuleTest, DesignFileExtensionFallsBackWhereTheLanguageHasNone)
{
    const std::pair<int, AnsiString> cases[] = {
        {LANG_ENGLISH, "tvd"}, {LANG_FINNISH, "tvb"}, {LANG_GREEK, "tvd"}, {LANG_JAPANESE, "tvd"}};
    for (const auto& [language, ext] : cases) {
        TDMod dmod(nullptr, std::make_shared<TMemorySettingsStore>(), language);
        EXPECT_EQ(DesignFileExtension(), ext) << language;
    }
    // A translator that always returns an empty string still leaves "tvd", so an empty translation
    // falls back to the default extension.
    TScopedTranslator empty([](const AnsiString&) { return AnsiString(); });
    EXPECT_EQ(DesignFileExtension(), "tvd");
}

TEST(DataModuleTest, PolishTranslationsKeepTheirLettersThroughTheAnsiCodePage)
{
    EXPECT_EQ(AnsiCodePage(), 1252);
    {
        TDMod dmod(nullptr, std::make_shared<TMemorySettingsStore>(), LANG_POLISH);
        // The code page follows the live module: 1250 while the Polish module exists, and back to
        // 1252 after it goes.
        EXPECT_EQ(AnsiCodePage(), 1250);
        // Every Polish cell comes back with its letters once shown.
        for (const auto& row : dmod.IvDictionary->Rows()) {
            if (row.Cells[7].isEmpty() || row.Key == "<KVTDefaultExt>")
                continue;
            // Translate returns bytes in the active code page, and AnsiToQString decodes them
            // back. Equality with the cell shows that no Polish letter was lost in that round
            // trip.
            EXPECT_EQ(AnsiToQString(Translate(row.Key)), row.Cells[7]) << row.Key;
        }
    }
    EXPECT_EQ(AnsiCodePage(), 1252);
}
