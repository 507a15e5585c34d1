// Reading large pictures: for each, its import (the whole picture, as the
// Import buttons and a double click read it) and its thumbnail (80 x 60, as
// a browser tile reads it), timed and their peak memory above the start
// measured, each in a process of its own (this program started again with
// --probe), beside the baseline of the same run: reading the same file and
// filling the picture's 32-bit pixels, the least an import of it takes.
// The pictures compress to little and are made by this program:
// - a floating-point and a 16-bit TIFF of 8000 x 8000 and a 16-bit PNG of
//   8192 x 8192, once read in 16 and 8-byte pixels;
// - a run-length coded TGA of 8192 x 8192, once decoded whole for a
//   thumbnail;
// - a 1-bit BMP of 16384 x 16384 and an 81-byte GIF whose screen is 2048 x
//   63744, both beyond the picture bound and refused from their headers;
// and the thumbnail worker (two threads) making the thumbnails of four of
// those TIFFs and four GIFs whose 8000 x 8000 canvas Qt's reader decodes
// whole, beside reading the eight files and filling one such canvas for
// each, one after the other. A smoke run uses pictures of 512 pixels.
#include "bench/ProcessMemory.h"
#include "bench/BenchSmoke.h"
#include "components/ThumbNailLoader.h"
#include "components/ThumbNailWorker.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/PixelGraphic.h"
#include "support/LargePictures.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

AnsiString Name(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

struct TPicture {
    const char* What;
    QString File;
    int Width;
    int Height;
};

// One run in this process: "import", "thumbnail" or "baseline" of the
// files given, or "worker" over all of them; prints the milliseconds, the
// start and the peak resident size (KiB), and what came of it.
int Probe(const QString& mode, const QStringList& files, int width, int height)
{
    const long start = StatusKb("VmRSS:");
    const auto began = std::chrono::steady_clock::now();
    QString result;
    if (mode == "import") {
        try {
            TPixelGraphic graphic;
            graphic.LoadFromFile(Name(files[0]));
            TBitmap bitmap;
            graphic.SaveToBitmap(&bitmap);
            result = QString("%1x%2").arg(bitmap.Width()).arg(bitmap.Height());
        } catch (const std::exception& e) {
            result = "refused";
        }
    } else if (mode == "thumbnail") {
        TThumbNailLoader loader;
        loader.SetWidth(80);
        loader.SetHeight(60);
        const std::unique_ptr<TBitmap> thumb = loader.Load(Name(files[0]));
        result = thumb ? QString("%1x%2").arg(thumb->Width()).arg(thumb->Height()) : "none";
    } else if (mode == "baseline") {
        // One file after the other, each picture let go before the next.
        qint64 read = 0;
        for (const QString& name : files) {
            QFile file(name);
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            QImage picture(width, height, QImage::Format_RGB32);
            picture.fill(qRgb(bytes.size() & 255, 0, 0));
            read += bytes.size();
        }
        result = QString("%1 bytes").arg(read);
    } else if (mode == "worker") {
        TThumbnailCache cache;
        TThumbNailWorker worker(
            cache, [] { return std::make_unique<TThumbNailLoader>(); }, 2);
        for (const QString& file : files) {
            std::unique_ptr<TBitmap> picture;
            worker.Request(Name(file), 80, 60, picture);
        }
        worker.WaitIdle(600000);
        int made = 0;
        for (const QString& file : files) {
            std::unique_ptr<TBitmap> picture;
            made += worker.Request(Name(file), 80, 60, picture) && picture;
        }
        result = QString("%1 of %2 thumbnails").arg(made).arg(files.size());
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    std::printf("%.1f %ld %ld %s\n", ms, start, StatusKb("VmHWM:"), qPrintable(result));
    return 0;
}

struct TFigure {
    double Ms = 0;
    double PeakMb = 0;
    QString Result = "probe failed";
};

TFigure Run(const QString& self, const QString& mode, const QStringList& files, int width, int height)
{
    QProcess p;
    p.start(self, QStringList{"--probe=" + mode, QString::number(width), QString::number(height)} + files);
    p.waitForFinished(600000);
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    TFigure figure;
    if (f.size() < 4)
        return figure;
    figure.Ms = f[0].toDouble();
    figure.PeakMb = (f[2].toDouble() - f[1].toDouble()) / 1024.0;
    figure.Result = QString::fromUtf8(f.mid(3).join(' '));
    return figure;
}

void Print(const char* what, const TFigure& f)
{
    std::printf("  %-10s %9.0f ms %8.1f MB  (%s)\n", what, f.Ms, f.PeakMb, qPrintable(f.Result));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc >= 4 && std::strncmp(argv[1], "--probe=", 8) == 0) {
        QStringList files;
        for (int i = 4; i < argc; ++i)
            files << QString::fromLocal8Bit(argv[i]);
        return Probe(QString::fromLatin1(argv[1] + 8), files, std::atoi(argv[2]), std::atoi(argv[3]));
    }
    const QString self = QCoreApplication::applicationFilePath();
    const bool smoke = BenchSmoke();
    const int side = smoke ? 512 : 8000, wide = smoke ? 512 : 8192, mono = smoke ? 512 : 16384;
    QTemporaryDir dir;
    const std::vector<TPicture> pictures = {
        {"floating-point TIFF", dir.filePath("float.tif"), side, side},
        {"16-bit TIFF", dir.filePath("deep.tif"), side, side},
        {"16-bit PNG", dir.filePath("deep.png"), wide, wide},
        {"run-length coded TGA", dir.filePath("rle.tga"), wide, wide},
        {"1-bit BMP", dir.filePath("mono.bmp"), mono, mono},
        {"81-byte GIF", dir.filePath("screen.gif"), 2048, 63744},
    };
    WriteQuadrantTiff(pictures[0].File, side, side, TTiffSamples::Float32);
    WriteQuadrantTiff(pictures[1].File, side, side, TTiffSamples::Uint16);
    WriteQuadrantPng16(pictures[2].File, wide, wide);
    {
        QFile f(pictures[3].File);
        f.open(QIODevice::WriteOnly);
        f.write(QuadrantTarga(wide, wide));
    }
    WriteMonoBmp(pictures[4].File, mono);
    {
        QFile f(pictures[5].File);
        f.open(QIODevice::WriteOnly);
        f.write(
            QByteArray::fromHex("474946383961000800f9800000000000ffffff2c0000000000000000000000424d14040047494638"
                                "396100080000800000000000ffffff2c00424d140468d19a0190610000000068d19a01906177626d"
                                "00"));
    }
    std::printf("peak memory above start and time, each in a process of its own\n");
    for (const TPicture& p : pictures) {
        std::printf("%s of %d x %d (%lld KB file):\n", p.What, p.Width, p.Height,
                    (long long)QFileInfo(p.File).size() / 1024);
        Print("import", Run(self, "import", {p.File}, p.Width, p.Height));
        Print("thumbnail", Run(self, "thumbnail", {p.File}, p.Width, p.Height));
        // Beyond the bound there is no picture to fill.
        if (PictureWithinBounds(p.Width, p.Height))
            Print("baseline", Run(self, "baseline", {p.File}, p.Width, p.Height));
    }
    QStringList folder;
    const QString gif = dir.filePath("canvas0.gif");
    {
        QFile f(gif);
        f.open(QIODevice::WriteOnly);
        f.write(WideScreenGif(side, side));
    }
    for (int i = 0; i < 4; ++i) {
        const QString tiff = dir.filePath(QString("float%1.tif").arg(i)),
                      canvas = dir.filePath(QString("canvas%1.gif").arg(i));
        if (i > 0) {
            QFile::copy(pictures[0].File, tiff);
            QFile::copy(gif, canvas);
        }
        folder << (i > 0 ? tiff : pictures[0].File) << canvas;
    }
    std::printf("thumbnail worker, two threads, four floating-point TIFFs and four GIFs of %d x %d:\n", side, side);
    Print("worker", Run(self, "worker", folder, side, side));
    Print("baseline", Run(self, "baseline", folder, side, side));
    return 0;
}
