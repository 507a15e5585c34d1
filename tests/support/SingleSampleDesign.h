#pragma once
// The single edition's sample design: its four faces carry the texts of the
// main sample's CD 1, CD 2, jewel-case front and tray card columns, as the
// single edition's text class, over empty backgrounds.
#include <cstdint>
#include <vector>

class TModelSet;

// Adds the texts to the faces of a new four-face set.
void BuildSingleSampleDesign(TModelSet& set);
// The complete design file; the single edition's classes must be registered.
std::vector<uint8_t> MakeSingleSampleDesignFile();
