/*
 * Builds simple pictures and face contents for tests: one-colour bitmaps, a dark background that
 * makes a face non-empty, a text object's lines copied into a vector, and a clipart placed so that
 * it sticks out past a face's top right corner.
 */
#include "support/DocumentObjects.h"
#include "model/ClipartObject.h"
#include "model/EditionProfile.h"
#include "model/Model.h"
#include "model/Template.h"
#include "model/TextObject.h"
#include "model/BackgroundObject.h"
#include "platform/pictures/Bitmap.h"
#include <QImage>

std::unique_ptr<TBitmap> FilledBitmap(int width, int height, QRgb colour)
{
    // RGB32 carries no alpha, so every pixel is the opaque colour given.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetImage(image);
    return bitmap;
}

void FillBackground(TModel* face, int width, int height)
{
    face->GetBackground()->SetBitmap(FilledBitmap(width, height, qRgb(9, 9, 9)).get());
}

std::vector<AnsiString> TextLines(TTextObject* text)
{
    std::vector<AnsiString> lines;
    for (int i = 0; i < text->Lines().Count(); ++i)
        lines.push_back(text->Lines()[i]);
    return lines;
}

void AddOverhangingClipart(TModel& face, const TEditionProfile& edition, QRgb colour)
{
    // Example: on a template 120 wide the clipart runs from 100 to 135, 15 past the right edge,
    // and from -5 to 30, 5 above the top.
    const double w = face.GetTemplate()->GetWidth();
    TClipartObject* clipart = edition.NewClipart();
    clipart->SetBitmap(FilledBitmap(16, 16, colour).get());
    clipart->SetTransparent(false);
    face.AddClipart(clipart);
    clipart->SetLeft(w - 20);
    clipart->SetRight(w + 15);
    clipart->SetTop(-5);
    clipart->SetBottom(30);
}
