// The single edition's fixed texts and its data module: the table, the
// texts the document model shows, and the settings below the edition's path.
#include "platform/files/MemorySettingsStore.h"
#include "platform/text/Translator.h"
#include "single-edition/DataModule.h"
#include "single-edition/FixedTextTable.h"
#include <gtest/gtest.h>
#include <memory>

// Each key gives its text only on an exact match of the whole key; a change of case, a trailing
// space, the empty string, an unlisted line number or an ordinary message all come back exactly as
// given.
TEST(FixedText, TableMatchesWholeKeysOnly)
{
    // A key and the text the table must return for it.
    struct TCase {
        const char* Key;
        const char* Text;
    };
    const TCase cases[] = {
        {"<KVTDefaultExt>", "tvd"},
        {"<KVTRegistryPath>", "Software\\Revedad\\CDCoverwrightVudo"},
        {"Tavrune: Printer Calibration", "Tavrune Lite: Printer Calibration"},
        {"New Calibration Text Line 1",
         "The printed axis reveals the aberation of the printer related to the centre of the paper."},
        {"New Calibration Text Line 2", "The axes, or crosshairs, printed on this sheet identify the printer-centre."},
        {"New Calibration Text Line 3", "The dotted lines indicate the current printer calibration settings"},
        {"New Calibration Text Line 4",
         "To determine the printer offset required to calibrate the printer, first fold this sheet in half "
         "horizontally, then in half vertically."},
        {"New Calibration Text Line 5",
         "Unfold the paper and note where the horizontal fold line crosses the vertical axis of the crosshairs and "
         "where the vertical fold line crosses the horizontal axis of the cross hairs."},
        {"New Calibration Text Line 6",
         "Enter these values into the Printer Calibration dialogue box. Now print another calibration sheet and "
         "fold it in the same manner. This time the dotted lines should line up with the fold lines."},
        // No line breaks inside, unlike the dictionary's text for this key.
        {"New Calibration Text Line 7",
         "If dotted lines and folding lines coincide the calibration of your printer is finished successfully."},
        {"New Calibration Text Line 8",
         "*Please note that the calibration settings have no effect on the bold axis, but only on the dotted "
         "lines."},
        // Not keys: returned as given.
        {"<kvtdefaultext>", "<kvtdefaultext>"},
        {"", ""},
        {"<KVTDefaultExt> ", "<KVTDefaultExt> "},
        {"New Calibration Text Line 9", "New Calibration Text Line 9"},
        {"Invalid File Format", "Invalid File Format"},
    };
    // LookupFixedText is called directly, with no data module alive, so only the table itself is
    // tested here.
    for (const TCase& c : cases)
        EXPECT_EQ(LookupFixedText(c.Key), c.Text) << c.Key;
}

// While a data module lives it is the current one, Translate sends table keys through the table
// and passes other messages through, and settings go below the edition's registry path; once it is
// destroyed, the current pointer is cleared and Translate gives what it gave before.
TEST(FixedText, DataModuleRoutesTextsAndKeepsOneSettingsObject)
{
    // Taken before any module exists, so the last check can show that destroying the module
    // restores the earlier translation.
    const AnsiString before = Translate("<KVTDefaultExt>");
    // Shared with the module so the test can look at the raw key the settings object writes to.
    auto store = std::make_shared<TMemorySettingsStore>();
    {
        // Constructing the module makes it single::DMod; its scope closes before the last two
        // checks.
        single::TDMod dmod(nullptr, store);
        EXPECT_EQ(single::DMod, &dmod);
        // The document model's messages come out as written; the table's keys as their texts.
        EXPECT_EQ(Translate("Invalid File Format"), "Invalid File Format");
        EXPECT_EQ(Translate("<KVTDefaultExt>"), "tvd");

        // Asking twice gives the same pointer, so the module keeps one settings object.
        TRegistryObject* settings = dmod.GetSettings();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(dmod.GetSettings(), settings);
        EXPECT_EQ(settings->BasePath(), "Software\\Revedad\\CDCoverwrightVudo");
        // A value never written reports as absent and reads back as the default passed in.
        EXPECT_FALSE(settings->ValueExists("Horizontal Adjustment", "\\Printer"));
        EXPECT_EQ(settings->ReadFloat("Horizontal Adjustment", "\\Printer", 0), 0.0f);
        settings->WriteFloat("Horizontal Adjustment", "\\Printer", 0.3f);
        EXPECT_TRUE(settings->ValueExists("Horizontal Adjustment", "\\Printer"));
        EXPECT_EQ(settings->ReadFloat("Horizontal Adjustment", "\\Printer", 0), 0.3f);
        // The value lives below the edition's own path.
        EXPECT_TRUE(store->Read("Software\\Revedad\\CDCoverwrightVudo\\Printer", "Horizontal Adjustment"));
    }
    // Destroying the module clears the global pointer.
    EXPECT_EQ(single::DMod, nullptr);
    EXPECT_EQ(Translate("<KVTDefaultExt>"), before);
}
