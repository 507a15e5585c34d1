// Feeds arbitrary bytes to picture import, the road every imported picture
// and every picture thumbnail takes: each reader (BMP with run-length
// coding, JPEG at full and reduced size, Targa, PCX, and Qt's readers) must
// refuse or decode, never crash, read out of bounds or allocate beyond its
// bounds. The first byte chooses the JPEG scale, the rest is the file.
#include "platform/Exception.h"
#include "platform/PixelGraphic.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int scales[] = {1, 2, 4, 8};
    const int scale = scales[data[0] & 3];
    try {
        TPixelGraphic graphic;
        graphic.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), scale);
        if (graphic.Empty() || graphic.Image().format() != QImage::Format_RGB32)
            __builtin_trap();
        if (int64_t(graphic.Width()) * graphic.Height() > MaxPicturePixels)
            __builtin_trap();
    } catch (const Exception&) {
    }
    return 0;
}
