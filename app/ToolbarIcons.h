#pragma once
// The pictures of the designer's toolbar commands, drawn in code.
#include <QIcon>

enum class TToolbarIcon { New, Open, Save, Print, Cut, Copy, Paste, Help, Wizard };

QIcon ToolbarIcon(TToolbarIcon kind);
