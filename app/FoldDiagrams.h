#pragma once
// The two fold diagrams the calibration sheet prints beside its instructions,
// drawn by tools/pictures. Both are 256-colour pictures printed at their own
// pixel size.
#include "model/CalibrationSheet.h"
#include <QImage>

// 248 x 176: the sheet folded in half side over side.
extern const char* const FoldDiagramImage1;  // ":/folddiagrams/Image1.png"
// 206 x 149: the sheet folded in half top over bottom.
extern const char* const FoldDiagramImage2;  // ":/folddiagrams/Image2.png"

// The diagram of one of the resources above, 8 bits per pixel with a colour
// table; throws Exception when it cannot be read.
QImage LoadFoldDiagram(const char* resource);

// Both diagrams as the calibration sheet prints them, in 32-bit colour so
// the printed page holds no palette or transparency; throws Exception when
// one cannot be read.
TFoldDiagrams ShippedFoldDiagrams();
