#pragma once
// The colour identifiers of component streams: the 16 named RGB colours,
// the 25 system colours and clNone.
#include "platform/text/AnsiString.h"
#include "platform/drawing/Colors.h"

// The identifier of a colour that has one (exact spelling); false otherwise.
bool ColorToIdent(TColor color, AnsiString& ident);
// The colour of an identifier, case ignored; false for an unknown one.
bool IdentToColor(const AnsiString& ident, TColor& color);
