#pragma once
// The built-in sample design that the wizard takes its texts from: CD 1,
// CD 2, the jewel-case front and the tray card each carry six texts over an
// empty background; the spines and cases are empty.
#include "platform/text/AnsiString.h"
#include <cstdint>
#include <functional>
#include <vector>

class TModel;
class TModelSet;
class TTextObject;

// The file name stored in the sample's label-set section (50 characters).
extern const char* const SampleDesignFileName;

// Adds the sample's six texts of one column (0 CD 1, 1 CD 2, 2 jewel-case
// front, 3 tray card) to the face, each made by newText.
void AddSampleTexts(TModel& face, int column, const std::function<TTextObject*()>& newText);
// Adds the sample's texts to the faces of a new set and names it.
void BuildSampleDesign(TModelSet& set);
// The complete design file of the sample.
std::vector<uint8_t> MakeSampleDesignFile();
