#pragma once
// The single edition's texts: no dictionary, a short table of fixed keys
// with their English texts; every other text is shown as the program writes
// it.
#include "platform/text/AnsiString.h"

// The text of the first table row whose key equals key (byte for byte, case
// counts); otherwise key itself.
AnsiString LookupFixedText(const AnsiString& key);
