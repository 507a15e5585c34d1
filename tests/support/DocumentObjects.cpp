#include "support/DocumentObjects.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/Bitmap.h"
#include "platform/ClassRegistry.h"
#include <QImage>

void RegisterDocumentClasses()
{
    RegisterNewClass(TModelSet::StreamClass());
    RegisterNewClass(TModel::StreamClass());
    RegisterNewClass(TBackgroundObject::StreamClass());
    RegisterNewClass(TClipartObject::StreamClass());
    RegisterNewClass(TTextObject::StreamClass());
}

std::unique_ptr<TBitmap> FilledBitmap(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetImage(image);
    return bitmap;
}
