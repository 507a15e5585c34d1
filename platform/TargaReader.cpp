#include "platform/TargaReader.h"
#include "platform/Exception.h"

#include <cstdlib>
#include <memory>

// stb_image, as Debian packages it, built here for Targa files only and kept
// inside this file. The pictures it is given are bounded before it sees them.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 32767
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

constexpr size_t HeaderSize = 18;

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

}  // namespace

bool TTargaReader::CanRead(const uint8_t* data, size_t size)
{
    if (!data || size < HeaderSize)
        return false;
    const int mapType = data[1], imageType = data[2], depth = data[16];
    const bool knownType =
        imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 || imageType == 11;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    const bool mapped = imageType == 1 || imageType == 9;
    // A colour-mapped picture has a map; the others may carry one unused.
    return mapType <= 1 && (!mapped || mapType == 1) && knownType && knownDepth && Get16(data + 12) > 0 &&
           Get16(data + 14) > 0;
}

QSize TTargaReader::Size(const uint8_t* data, size_t size)
{
    if (!CanRead(data, size))
        return QSize();
    return QSize(Get16(data + 12), Get16(data + 14));
}

QImage TTargaReader::Read(const uint8_t* data, size_t size, int64_t maxPixels)
{
    if (!CanRead(data, size) || size > size_t(INT32_MAX))
        throw Exception("Unknown picture format");
    const QSize dimensions = Size(data, size);
    if (int64_t(dimensions.width()) * dimensions.height() > maxPixels)
        throw Exception("The picture is too large");
    // The pixels must be there, every one: a file cut short is refused,
    // not completed with made-up pixels. Run-length coded packets are
    // walked (not decoded) to find where the pixels end.
    const int64_t pixelBytes = (data[16] + 7) / 8;
    const int64_t mapBytes = data[1] ? int64_t(Get16(data + 5)) * ((data[7] + 7) / 8) : 0;
    const int64_t start = int64_t(HeaderSize) + data[0] + mapBytes;
    const int64_t count = int64_t(dimensions.width()) * dimensions.height();
    int64_t end = start + count * pixelBytes;
    if (data[2] >= 9) {
        end = start;
        int64_t left = count;
        while (left > 0 && end < int64_t(size)) {
            const int header = data[end++];
            const int64_t n = (header & 0x7F) + 1;
            end += header & 0x80 ? pixelBytes : n * pixelBytes;
            left -= n;
        }
        if (left > 0)
            end = int64_t(size) + 1;
    }
    if (end > int64_t(size))
        throw Exception("Cannot read the picture: the file is cut short");
    // 32-bit pixels keep alpha only when the header says they have
    // attribute bits; many programs leave them 0 and mean opaque.
    const bool alpha = data[16] == 32 && (data[17] & 0x0F) != 0;
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, int(size), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels || width != dimensions.width() || height != dimensions.height())
        throw Exception(AnsiString("Cannot read the picture: ") + (stbi_failure_reason() ? stbi_failure_reason() : ""));
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw Exception("Out of memory");
    const stbi_uc* src = pixels.get();
    for (int y = 0; y < height; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, src += 4)
            dst[x] = qRgba(src[0], src[1], src[2], alpha ? src[3] : 255);
    }
    return image;
}
