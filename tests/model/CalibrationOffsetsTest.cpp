// The calibration offsets in the settings: the keys the settings of earlier
// runs hold, the round trip at the settings' precision, and "was
// calibrated".
#include "model/CalibrationOffsets.h"
#include "model/RegistryObject.h"
#include "platform/files/MemorySettingsStore.h"
#include "support/SettingsKeys.h"
#include <gtest/gtest.h>

namespace {
const std::pair<AnsiString, AnsiString> HorizontalKey(MainProgramKey + "\\Printer", "Horizontal Adjustment");
const std::pair<AnsiString, AnsiString> VerticalKey(MainProgramKey + "\\Printer", "Vertical Adjustment");
// 0.3 and -12.75 as little-endian doubles.
const QByteArray PointThree("\x33\x33\x33\x33\x33\x33\xD3\x3F", 8);
const QByteArray MinusTwelveThreeQuarters("\x00\x00\x00\x00\x00\x80\x29\xC0", 8);
}

TEST(CalibrationOffsets, ReadsAndWritesTheStoredKeysAndTellsWhetherCalibrated)
{
    auto store = std::make_shared<TMemorySettingsStore>();
    const TRegistryObject settings(MainProgramKey, store);
    EXPECT_FALSE(TCalibrationOffsets::WasCalibrated(settings));
    const TCalibrationOffsets none = TCalibrationOffsets::Load(settings);
    EXPECT_EQ(none.Horizontal, 0.0);
    EXPECT_EQ(none.Vertical, 0.0);

    // Values an earlier run stored.
    store->Values[HorizontalKey] = PointThree;
    store->Values[VerticalKey] = MinusTwelveThreeQuarters;
    EXPECT_TRUE(TCalibrationOffsets::WasCalibrated(settings));
    const TCalibrationOffsets stored = TCalibrationOffsets::Load(settings);
    EXPECT_EQ(stored.Horizontal, double(0.3f));
    EXPECT_EQ(stored.Vertical, -12.75);

    // Saved at single precision, under the same keys.
    store->Values.clear();
    TCalibrationOffsets{1.1, -2.5}.Save(settings);
    ASSERT_EQ(store->Values.count(HorizontalKey), 1u);
    ASSERT_EQ(store->Values.count(VerticalKey), 1u);
    EXPECT_TRUE(TCalibrationOffsets::WasCalibrated(settings));
    const TCalibrationOffsets back = TCalibrationOffsets::Load(settings);
    EXPECT_EQ(back.Horizontal, double(1.1f));
    EXPECT_EQ(back.Vertical, -2.5);

    // Only the horizontal offset marks the printer as calibrated.
    store->Values.erase(HorizontalKey);
    EXPECT_FALSE(TCalibrationOffsets::WasCalibrated(settings));
}
