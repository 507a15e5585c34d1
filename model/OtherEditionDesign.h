#pragma once
// Telling a design of the other program built from this code apart from a
// damaged design. Both programs write the same version section, so a design
// of the other one passes the version check and fails in its label-set
// section, just as a damaged design does. What the section holds tells them
// apart: the other program's design carries exactly that program's faces
// (their number and, in order, their template classes), objects with only
// the properties its classes write, and pictures that decode in the formats
// it stores them in (backgrounds as JPEG, cliparts as PNG or JPEG), every
// byte accounted for. A design cut short or with a picture that does not
// decode is no sound design of either program.
#include <cstdint>
#include <vector>

class TStream;
struct TLabelSetProfile;

// Whether the inflated label-set section (a component stream) is a sound
// design of a set of that profile. Throws only std::bad_alloc.
bool IsSoundDesignOf(std::vector<uint8_t> section, const TLabelSetProfile& edition);

// Whether the design file in the stream (read from its start) is a sound
// design of the other program than the one whose set has the profile
// own. False for a file without all three sections. Throws only
// std::bad_alloc.
bool HoldsOtherEditionsDesign(TStream& file, const TLabelSetProfile& own);
