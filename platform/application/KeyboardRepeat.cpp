#include "platform/application/KeyboardRepeat.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

namespace {
std::optional<TKeyboardRepeat>& Override()
{
    static std::optional<TKeyboardRepeat> value;
    return value;
}
}

int RepeatDelayFromSetting(int delaySetting)
{
    return (std::clamp(delaySetting, 0, 3) + 1) * 250;
}

int RepeatIntervalFromSetting(int speedSetting)
{
    // nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint(1000.0 / (std::clamp(speedSetting, 0, 31) + 1)));
}

TKeyboardRepeat KeyboardRepeat()
{
    if (Override())
        return *Override();
    TKeyboardRepeat timing;
    timing.DelayMs = RepeatDelayFromSetting(1);
    int rate = 30;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        rate = app->styleHints()->keyboardAutoRepeatRate();
    // A rate of r repetitions per second is speed setting r - 1.
    timing.IntervalMs = RepeatIntervalFromSetting(rate - 1);
    return timing;
}

void SetKeyboardRepeatOverride(std::optional<TKeyboardRepeat> timing)
{
    Override() = timing;
}
