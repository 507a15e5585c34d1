#include "support/SheetFaces.h"
#include "model/BackgroundObject.h"
#include "model/Model.h"
#include "platform/Bitmap.h"
#include <QPainter>

void FillFace(TModel& face, QRgb color)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(color);
    TBitmap bitmap;
    bitmap.SetImage(image);
    face.GetBackground()->SetBitmap(&bitmap);
}

QImage StitchBands(const std::vector<TBandPixels>& bands, int width, int height)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const TBandPixels& b : bands)
        p.drawImage(QPoint(0, b.top), b.pixels);
    return page;
}
