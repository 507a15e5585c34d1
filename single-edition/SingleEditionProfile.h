#pragma once
// The single-edition program's edition: four faces (two discs, the jewel
// case front and the tray card) laid out once for Letter, faces mapped at
// 3000 div their width, only disc faces clipped, cliparts stored as JPEG,
// pictures that always take a new bitmap and show corner handles, and its
// own text class under the name "TTextObject". Its set and rules are
// TLabelSetProfile::Single and TEditionRules::Single, which the main program
// knows too, to recognise this program's designs.
#include "model/EditionProfile.h"

// The built-in four-face sample design (a Qt resource path).
extern const char* const SingleSampleDesignResource;

const TEditionProfile& SingleEditionProfile();
const TLabelSetProfile& SingleLabelSetProfile();
const TEditionRules& SingleEditionRules();
