#pragma once
// Design files for tests, built from the sections the thumbnail loaders
// read: a version record and a thumbnail holder, each written as a
// component stream and compressed at level 1 behind its 4-byte length, then
// a third section that stands in for the label set.
#include "platform/text/AnsiString.h"
#include <cstdint>
#include <vector>

class TBitmap;
class TComponent;

// "TPF0" and the component, compressed at level 1.
std::vector<uint8_t> CompressedComponent(TComponent& root);

// A whole design file: version (major, minor, stringId), the thumbnail
// (empty when thumbnail is nullptr) and a small third section.
std::vector<uint8_t> DesignFileBytes(int major, int minor, const AnsiString& stringId, const TBitmap* thumbnail);

// Writes the bytes to the file, replacing it.
void WriteFileBytes(const AnsiString& fileName, const std::vector<uint8_t>& bytes);
