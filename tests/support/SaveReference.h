#pragma once
// A label set whose design file is kept as a fixture, so that a change to
// the save that changes a single byte of a design file shows: pictures on
// two faces (on each a background and two cliparts, one of them opaque),
// computed here and not read from files, and no text, so that the same
// set is made on every machine whatever its fonts.
#include <memory>

class TModelSet;

// The set of the main program, or of the single edition.
std::unique_ptr<TModelSet> MakeSaveReferenceSet(bool singleEdition);

// The fixture files holding what saving these sets gives.
const char* SaveReferenceFile(bool singleEdition);
