#pragma once
// The keyboard's auto-repeat timing, used by controls that repeat an action
// while a key or a button is held. Read from one place so that tests can
// replace it.
#include <optional>

struct TKeyboardRepeat {
    int DelayMs = 500;    // from the press to the first repetition
    int IntervalMs = 31;  // between later repetitions
};

// The classic settings scales: delay setting 0..3 gives (d + 1) x 250 ms;
// speed setting 0..31 gives 1000 / (s + 1) ms rounded to the nearest
// integer, halves to even (speed 15 gives 62). Out-of-range settings are
// clamped to the scale.
int RepeatDelayFromSetting(int delaySetting);
int RepeatIntervalFromSetting(int speedSetting);

// The timing in effect: the injected one when set, else the desktop's
// repeat rate from Qt's style hints with the classic default delay
// (setting 1, 500 ms; the style hints carry no delay).
TKeyboardRepeat KeyboardRepeat();

// Replaces the desktop's timing (tests); std::nullopt restores it.
void SetKeyboardRepeatOverride(std::optional<TKeyboardRepeat> timing);
