// Feeds arbitrary bytes to picture import, the road every imported picture,
// every picture thumbnail and every pasted picture takes: each reader (BMP
// with run-length coding, JPEG at full and reduced size, Targa, PCX, PNG,
// TIFF, PBM/PGM/PPM and Qt's GIF reader) must refuse or decode, never
// crash, read out of bounds or allocate beyond its bounds, whether it
// delivers the picture whole or at a thumbnail's size. The first byte
// chooses the JPEG scale (its two low bits) and, when its third bit is
// set, a box the picture is wanted in (its five high bits); the rest is
// the file.
#include "platform/Exception.h"
#include "platform/pictures/PixelGraphic.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int scales[] = {1, 2, 4, 8};
    TPictureRequest request;
    request.JpegScale = scales[data[0] & 3];
    if (data[0] & 4) {
        const int box = 8 + (data[0] >> 3) * 8;
        request.ReducedSize = [box](QSize s) {
            const double factor = std::min(double(box) / s.width(), double(box) / s.height());
            return QSize(std::max(1, int(s.width() * factor)), std::max(1, int(s.height() * factor)));
        };
    }
    try {
        TPixelGraphic graphic;
        graphic.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), request);
        if (graphic.Empty() || graphic.Image().format() != QImage::Format_RGB32)
            __builtin_trap();
        if (!PictureWithinBounds(graphic.Width(), graphic.Height()))
            __builtin_trap();
    } catch (const Exception&) {
    }
    return 0;
}
