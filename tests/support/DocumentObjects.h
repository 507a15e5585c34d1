#pragma once
// Helpers for tests of label faces, label sets and design files.
#include <QColor>
#include <memory>

class TBitmap;

// Registers the classes that design files name (as the main window does),
// so that pictures and texts can be read by class name.
void RegisterDocumentClasses();
// A bitmap of the given size filled with one colour.
std::unique_ptr<TBitmap> FilledBitmap(int width, int height, QRgb colour);
