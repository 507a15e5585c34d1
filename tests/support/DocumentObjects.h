#pragma once
// Helpers for tests of label faces, label sets and design files.
#include <QColor>
#include <memory>
#include "model/DocumentClasses.h"

class TBitmap;
class TEditionProfile;
class TModel;

// A bitmap of the given size filled with one colour.
std::unique_ptr<TBitmap> FilledBitmap(int width, int height, QRgb colour);
// Adds a 16 x 16 clipart of one colour of the edition to a rectangular
// face, hanging 15 mm over its right edge and 5 mm over its top.
void AddOverhangingClipart(TModel& face, const TEditionProfile& edition, QRgb colour);
