#pragma once
// The built-in sample design that the wizard takes its texts from: CD 1,
// CD 2, the jewel-case front and the tray card each carry six texts over an
// empty background; the spines and cases are empty.
#include "platform/AnsiString.h"
#include <cstdint>
#include <vector>

class TModelSet;

// The file name stored in the sample's label-set section (50 characters).
extern const char* const SampleDesignFileName;

// Adds the sample's texts to the faces of a new set and names it.
void BuildSampleDesign(TModelSet& set);
// The complete design file of the sample.
std::vector<uint8_t> MakeSampleDesignFile();
