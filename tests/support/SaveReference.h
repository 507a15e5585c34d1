#pragma once
// A label set whose design file is kept as a fixture, so that a change to
// the save that changes a single byte of a design file shows: pictures on
// two faces (on each a background and two cliparts, one of them opaque),
// computed here and not read from files, and no text, so that the same
// set is made on every machine whatever its fonts.
#include <QString>

class TModelSet;

// Puts the pictures on the first and the last face of an empty set.
void FillSaveReferenceSet(TModelSet& set);

// Checks that the set, written twice and saved twice into folder, gives
// exactly the bytes of the fixture file named (relative to the fixtures).
void ExpectSavingGivesReference(TModelSet& set, const QString& referenceFile, const QString& folder);
