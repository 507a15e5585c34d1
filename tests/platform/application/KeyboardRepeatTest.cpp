/*
 * Checks that repeat settings scale to milliseconds, the expected values fitting a delay of 250 ×
 * (setting + 1) and an interval of 1000 / (setting + 1) capped at setting 31. Also checks that an
 * override replaces the desktop timing.
 */
#include "platform/application/KeyboardRepeat.h"

#include <gtest/gtest.h>

TEST(KeyboardRepeat, SettingScales)
{
    EXPECT_EQ(RepeatDelayFromSetting(0), 250);
    EXPECT_EQ(RepeatDelayFromSetting(1), 500);
    EXPECT_EQ(RepeatDelayFromSetting(3), 1000);
    EXPECT_EQ(RepeatIntervalFromSetting(0), 1000);
    EXPECT_EQ(RepeatIntervalFromSetting(15), 62);  // 62.5 rounds to even
    EXPECT_EQ(RepeatIntervalFromSetting(31), 31);
    EXPECT_EQ(RepeatIntervalFromSetting(99), 31);
}

TEST(KeyboardRepeat, OverrideReplacesTheDesktopTiming)
{
    const TKeyboardRepeat desktop = KeyboardRepeat();
    EXPECT_EQ(desktop.DelayMs, 500);
    EXPECT_GT(desktop.IntervalMs, 0);
    SetKeyboardRepeatOverride(TKeyboardRepeat{250, 1000});
    EXPECT_EQ(KeyboardRepeat().DelayMs, 250);
    EXPECT_EQ(KeyboardRepeat().IntervalMs, 1000);
    SetKeyboardRepeatOverride(std::nullopt);
    EXPECT_EQ(KeyboardRepeat().IntervalMs, desktop.IntervalMs);
}
