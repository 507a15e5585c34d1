#include "support/DocumentObjects.h"
#include "platform/Bitmap.h"
#include <QImage>

std::unique_ptr<TBitmap> FilledBitmap(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetImage(image);
    return bitmap;
}
