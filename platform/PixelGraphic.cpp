#include "platform/PixelGraphic.h"

#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/PcxReader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace {

// Largest picture file read whole into memory (only PCX files are).
constexpr qint64 MaxPcxFileSize = qint64(256) * 1024 * 1024;

bool IsKnownQtFormat(const QByteArray& format)
{
    static const char* const known[] = {"bmp", "jpeg", "png", "pbm", "pgm", "ppm", "tga", "tiff"};
    for (const char* k : known)
        if (format == k) return true;
    return false;
}

// The Targa reader is lenient about what it takes for a header; the
// colour-map type, image type and pixel depth must be ones Targa defines.
bool LooksLikeTarga(const QByteArray& head)
{
    if (head.size() < 18) return false;
    const int mapType = uchar(head[1]), imageType = uchar(head[2]), depth = uchar(head[16]);
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                           imageType == 10 || imageType == 11;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    return mapType <= 1 && knownType && knownDepth;
}

} // namespace

void TPixelGraphic::LoadFromFile(const AnsiString& fileName)
{
    QFile file;
    if (!OpenFileForReading(fileName, file)) throw Exception("Cannot open file " + fileName);
    Decode(file, file.size());
}

void TPixelGraphic::LoadFromBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Decode(buffer, bytes.size());
}

void TPixelGraphic::Decode(QIODevice& device, qint64 size)
{
    const QByteArray head = device.peek(128);
    if (TPcxReader::CanRead(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()))) {
        if (size > MaxPcxFileSize) throw Exception("The picture is too large");
        const QByteArray all = device.readAll();
        QImage image = TPcxReader::Read(reinterpret_cast<const uint8_t*>(all.constData()), size_t(all.size()));
        FImage = std::move(image);
        FFormat = "pcx";
        return;
    }

    const qint64 start = device.pos();
    QByteArray format;
    {
        QImageReader probe(&device);
        probe.setDecideFormatFromContent(true);
        format = probe.format();
    }
    if (!IsKnownQtFormat(format)) {
        // Targa files carry no signature at their start, and other readers
        // (icons) may claim them: ask the Targa reader itself.
        if (!LooksLikeTarga(head)) throw Exception("Unknown picture format");
        device.seek(start);
        QImageReader targa(&device, "tga");
        if (!targa.canRead()) throw Exception("Unknown picture format");
        format = "tga";
    }
    device.seek(start);
    QImageReader reader(&device, format);
    const QSize dimensions = reader.size();
    if (dimensions.isValid() &&
        (dimensions.width() > MaxPictureSide || dimensions.height() > MaxPictureSide ||
         int64_t(dimensions.width()) * dimensions.height() > MaxPicturePixels))
        throw Exception("The picture is too large");
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw Exception("Cannot read the picture: " + reader.errorString().toStdString());
    if (image.width() > MaxPictureSide || image.height() > MaxPictureSide ||
        int64_t(image.width()) * image.height() > MaxPicturePixels)
        throw Exception("The picture is too large");
    QImage opaque;
    if (image.hasAlphaChannel()) {
        // Transparent areas come out white, as a viewer shows them, not as
        // whatever colour the file keeps under them.
        opaque = QImage(image.size(), QImage::Format_RGB32);
        if (!opaque.isNull()) {
            opaque.fill(Qt::white);
            QPainter painter(&opaque);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(0, 0, image);
        }
    } else {
        opaque = image.convertToFormat(QImage::Format_RGB32);
    }
    if (opaque.isNull()) throw Exception("Out of memory");
    FImage = std::move(opaque);
    FFormat = format;
}

void TPixelGraphic::SaveToBitmap(TBitmap* bitmap) const
{
    if (!bitmap) return;
    bitmap->SetImage(FImage);
    bitmap->SetPixelFormat(pf32bit);
}
