#pragma once
// Photo-like JPEG files for the picture benchmarks, made once and kept in
// the build tree (beside the benchmark programs, in photos/), so that later
// runs find them.
//
// A photo's cost is in its detail: libjpeg spends its time on the
// coefficients a file holds, and a smooth gradient holds almost none (it
// decodes about ten times faster than a camera picture of the same size).
// These pictures have what a camera picture has: large areas of colour,
// textured areas beside smooth ones at several scales, and sensor grain in
// every pixel; at 4000 x 3000 a file is about 1.8 MB, as a phone's photo of
// that size is. Each file is encoded by the program's own encoder (quality
// 90) and written atomically, so that benchmarks running at the same time
// never read half a file.
#include "platform/pictures/JpegCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

namespace PhotoJpegs {

inline uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Value noise: random values in [-0.5, 0.5] on a grid of cells, smoothly
// interpolated in between; made a row at a time.
class TNoise {
public:
    TNoise(int width, int height, int cell, uint32_t seed)
        : FCell(cell), FColumns(width / cell + 2), FGrid(size_t(FColumns) * size_t(height / cell + 2)), FEase(cell)
    {
        for (size_t i = 0; i < FGrid.size(); ++i)
            FGrid[i] = float(Hash(seed * 0x9e3779b9U + uint32_t(i)) & 0xffff) / 65535.f - 0.5f;
        for (int i = 0; i < cell; ++i) {
            const float f = float(i) / float(cell);
            FEase[size_t(i)] = f * f * (3 - 2 * f);
        }
    }

    void Row(int y, int width, float* out) const
    {
        const float fy = FEase[size_t(y % FCell)];
        const float* above = &FGrid[size_t(y / FCell) * size_t(FColumns)];
        const float* below = above + FColumns;
        for (int gx = 0, x0 = 0; x0 < width; ++gx, x0 += FCell) {
            const float left = above[gx] + (below[gx] - above[gx]) * fy;
            const float right = above[gx + 1] + (below[gx + 1] - above[gx + 1]) * fy;
            const int n = std::min(FCell, width - x0);
            for (int i = 0; i < n; ++i)
                out[x0 + i] = left + (right - left) * FEase[size_t(i)];
        }
    }

private:
    int FCell;
    int FColumns;
    std::vector<float> FGrid;
    std::vector<float> FEase;
};

// A photo-like picture; the same seed and size give the same pixels.
inline QImage MakePhoto(int width, int height, uint32_t seed)
{
    QImage photo(width, height, QImage::Format_RGB32);
    const int large = std::max(8, width / 6);
    // The colour of the scene's large areas, where it is detailed, and its
    // textures (foliage, fabric, stone) at two scales.
    const TNoise red(width, height, large, seed * 8 + 1), green(width, height, large + large / 6, seed * 8 + 2),
        blue(width, height, large - large / 6, seed * 8 + 3),
        detail(width, height, std::max(4, large / 2), seed * 8 + 4), coarse(width, height, 37, seed * 8 + 5),
        fine(width, height, 9, seed * 8 + 6);
    const size_t n = size_t(width);
    std::vector<float> r(n), g(n), b(n), d(n), c(n), f(n);
    uint32_t state = Hash(seed) | 1;
    for (int y = 0; y < height; ++y) {
        red.Row(y, width, r.data());
        green.Row(y, width, g.data());
        blue.Row(y, width, b.data());
        detail.Row(y, width, d.data());
        coarse.Row(y, width, c.data());
        fine.Row(y, width, f.data());
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float strength = std::clamp(d[size_t(x)] * 4.f + 0.5f, 0.f, 1.f);
            const float texture = (c[size_t(x)] * 0.5f + f[size_t(x)] * 0.35f) * 60.f * strength;
            // Grain: a triangular distribution of about 6 levels either side.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const float grain = (float(state & 0xff) + float((state >> 8) & 0xff) - 255.f) / 255.f * 6.f;
            const float level = 128.f + texture + grain;
            const auto channel = [](float v) { return int(std::clamp(v, 0.f, 255.f)); };
            line[x] = qRgb(channel(level + r[size_t(x)] * 200.f), channel(level + g[size_t(x)] * 200.f),
                           channel(level + b[size_t(x)] * 200.f + float((state >> 16) & 7)));
        }
    }
    return photo;
}

// The folder of the kept photos: photos/ beside the running program.
inline QString CacheFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/photos");
}

// count different photo-like JPEG files of width x height, made when they
// are not kept yet; their paths. Empty when one could not be written.
inline std::vector<std::string> Photos(int count, int width, int height)
{
    const QString folder = CacheFolder();
    QDir().mkpath(folder);
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        // The version in the name changes with the generator's pictures.
        const QString path = folder + QString::asprintf("/photo-v1-%dx%d-%03d.jpg", width, height, i);
        if (!QFile::exists(path)) {
            const std::vector<uint8_t> jpeg = TJpegCodec::Encode(MakePhoto(width, height, uint32_t(i) + 1));
            QSaveFile out(path);
            if (!out.open(QIODevice::WriteOnly) ||
                out.write(reinterpret_cast<const char*>(jpeg.data()), qint64(jpeg.size())) != qint64(jpeg.size()) ||
                !out.commit())
                return {};
        }
        files.push_back(QFile::encodeName(path).toStdString());
    }
    return files;
}

// Fills a folder with count files named photo000.jpg, ..., each a hard link
// to one of the photos in turn (a copy where no link can be made), so that
// a folder of hundreds of camera pictures takes the room of a few. Their
// paths, in the browser's order.
inline std::vector<std::string> FillFolder(const QString& folder, const std::vector<std::string>& photos, int count)
{
    std::vector<std::string> files;
    if (photos.empty())
        return files;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const std::string& photo = photos[size_t(i) % photos.size()];
        const std::string file = QFile::encodeName(folder + QString::asprintf("/photo%03d.jpg", i)).toStdString();
        if (::link(photo.c_str(), file.c_str()) != 0 &&
            !QFile::copy(QFile::decodeName(photo.c_str()), QFile::decodeName(file.c_str())))
            return {};
        files.push_back(file);
    }
    return files;
}

}  // namespace PhotoJpegs
