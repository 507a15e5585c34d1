/*
 * Builds test images and compares them pixel by pixel, measures colour contrast and encodes images
 * into memory with Qt's writers; the noise image is made the same way on every call.
 */
#include "support/PixelImages.h"
#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

QImage WhiteImage(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    return img;
}

QImage NoiseImage(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    // A fixed start value makes every call produce the same image, so expected results hold from
    // run to run.
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Each step gives a new 32-bit seed; its top 24 bits become the RGB value, and the
            // alpha byte is forced to 255 so the image is opaque.
            img.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    return img;
}

std::set<std::pair<int, int>> ChangedPixels(const QImage& a, const QImage& b)
{
    std::set<std::pair<int, int>> out;
    // Walks the size of a only, so b must be at least as large as a.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out.insert({x, y});
    return out;
}

double RelativeLuminance(QRgb colour)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double ContrastRatio(QRgb a, QRgb b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // White against black gives (1 + 0.05) / (0 + 0.05) = 21; the same colour twice gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QByteArray EncodedImage(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

bool SamePixelBytes(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    // Only the pixels' bytes are compared, not any padding at the end of a scan line; a 3-pixel
    // row of 24-bit pixels compares 9 bytes.
    const size_t rowBytes = size_t(a.width()) * size_t(a.depth() / 8);
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0)
            return false;
    return true;
}
