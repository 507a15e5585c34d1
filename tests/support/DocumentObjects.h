#pragma once
// Helpers for tests of label faces, label sets and design files.
#include <QColor>
#include <memory>
#include <vector>
#include "model/DocumentClasses.h"
#include "platform/text/AnsiString.h"

class TBitmap;
class TEditionProfile;
class TModel;
class TTextObject;

// A bitmap of the given size filled with one colour.
std::unique_ptr<TBitmap> FilledBitmap(int width, int height, QRgb colour);
// Gives the face a background picture of one dark colour, which makes the
// face non-empty.
void FillBackground(TModel* face, int width = 2, int height = 2);
// The lines of a text object.
std::vector<AnsiString> TextLines(TTextObject* text);
// Adds a 16 x 16 clipart of one colour of the edition to a rectangular
// face, hanging 15 mm over its right edge and 5 mm over its top.
void AddOverhangingClipart(TModel& face, const TEditionProfile& edition, QRgb colour);
