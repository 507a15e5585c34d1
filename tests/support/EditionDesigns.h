#pragma once
// Designs of each of the two programs as that program saves them, with
// something on every face: a background picture, a clipart (in the main
// program a transparent one and an opaque one on CD 1) and a text (on the
// main program's CD 1 a text on a circle). And the same files damaged in
// their label-set section, as a file cut short or a picture spoiled.
#include <cstdint>
#include <functional>
#include <vector>

// Made through the main program's classes. Making the set registers its
// template classes; a test that goes on as the single edition registers
// that edition's classes again.
std::vector<uint8_t> MakeMainDesignWithPictures();
// Made through the single edition's classes.
std::vector<uint8_t> MakeSingleDesignWithPictures();

// The design file with its label-set section inflated, changed by edit and
// compressed again at level 1.
std::vector<uint8_t> WithLabelSetSection(const std::vector<uint8_t>& file,
                                         const std::function<void(std::vector<uint8_t>&)>& edit);
// The label-set section cut to half its bytes (a whole zlib stream).
std::vector<uint8_t> WithLabelSetSectionCut(const std::vector<uint8_t>& file);
// The first clipart's picture with its first two bytes (its signature)
// zeroed, or, behindSignature, with the eight bytes after its signature
// (where a PNG's header chunk starts) zeroed.
std::vector<uint8_t> WithClipartPictureSpoiled(const std::vector<uint8_t>& file, bool behindSignature = false);
