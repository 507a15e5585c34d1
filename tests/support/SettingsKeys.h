#pragma once
// The main program's settings key, spelt out as the settings file keeps it,
// so that tests notice when the program starts storing elsewhere.
#include "platform/text/AnsiString.h"

inline const AnsiString MainProgramKey = "Software\\Revedad\\DU Vadadivirav Ivaz";
