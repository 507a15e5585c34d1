#pragma once
// The single edition's main window: four faces, fixed English texts, no
// clipboard commands, its own print page, the start-up question asked once
// and the design-folder watchers always on.
#include "app/WindowProfile.h"

const TWindowProfile& SingleWindowProfile();
