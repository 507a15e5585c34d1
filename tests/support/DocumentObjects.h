#pragma once
// Helpers for tests of label faces, label sets and design files.
#include <QColor>
#include <memory>
#include "model/DocumentClasses.h"

class TBitmap;

// A bitmap of the given size filled with one colour.
std::unique_ptr<TBitmap> FilledBitmap(int width, int height, QRgb colour);
