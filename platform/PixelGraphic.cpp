#include "platform/PixelGraphic.h"

#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/JpegCodec.h"
#include "platform/PcxReader.h"
#include "platform/Stream.h"
#include "platform/TargaReader.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <cerrno>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const TooLarge = "The picture is too large";

// Qt's readers refuse to allocate a picture beyond a limit of their own,
// far below the pictures this program takes. It is raised to what the
// largest picture takes in the widest pixels Qt gives (16 bytes, floating
// point TIFF); the sizes are checked here before any reader decodes.
constexpr int64_t QtAllocationLimitMB = MaxPicturePixels * 16 / (1024 * 1024);

void RaiseQtAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (QImageReader::allocationLimit() < QtAllocationLimitMB)
            QImageReader::setAllocationLimit(int(QtAllocationLimitMB));
    });
}

bool WithinBounds(int64_t width, int64_t height)
{
    return width <= MaxPictureSide && height <= MaxPictureSide && width * height <= MaxPicturePixels;
}

// The formats read through Qt's readers; the others have readers of their
// own here.
bool IsQtFormat(const QByteArray& format)
{
    static const char* const known[] = {"png", "gif", "pbm", "pgm", "ppm", "tiff"};
    for (const char* k : known)
        if (format == k)
            return true;
    return false;
}

std::vector<uint8_t> ReadPictureFile(const AnsiString& fileName)
{
    const int fd = OpenRegularFile(fileName);
    if (fd < 0)
        throw EFileError(TFileFailure::Open, fileName, errno);
    struct Closer {
        int Fd;
        ~Closer() { ::close(Fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw EFileError(TFileFailure::Open, fileName, errno);
    if (st.st_size > MaxPictureFileSize)
        throw Exception(TooLarge);
    std::vector<uint8_t> bytes(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EFileError(TFileFailure::Read, fileName, errno);
        if (n == 0)
            break;  // the file shrank while it was read
        done += size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

// A picture read by one of Qt's readers, within the program's bounds.
QImage ReadWithQt(const std::vector<uint8_t>& bytes, QByteArray& format)
{
    RaiseQtAllocationLimit();
    const QByteArray view =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer device;
    device.setData(view);
    device.open(QIODevice::ReadOnly);
    {
        QImageReader probe(&device);
        probe.setDecideFormatFromContent(true);
        format = probe.format();
    }
    if (!IsQtFormat(format))
        return QImage();
    device.seek(0);
    QImageReader reader(&device, format);
    const QSize dimensions = reader.size();
    if (dimensions.isValid() && !WithinBounds(dimensions.width(), dimensions.height()))
        throw Exception(TooLarge);
    QImage image;
    // An animation gives its first frame.
    if (!reader.read(&image) || image.isNull())
        throw Exception("Cannot read the picture: " + reader.errorString().toStdString());
    return image;
}

}  // namespace

void TPixelGraphic::LoadFromFile(const AnsiString& fileName, int jpegScale)
{
    Decode(ReadPictureFile(fileName), jpegScale);
}

void TPixelGraphic::LoadFromBytes(const QByteArray& bytes, int jpegScale)
{
    Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), jpegScale);
}

void TPixelGraphic::Decode(std::vector<uint8_t> bytes, int jpegScale)
{
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    QImage image;
    QByteArray format;
    if (TPcxReader::CanRead(data, size)) {
        image = TPcxReader::Read(data, size);
        format = "pcx";
    } else if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        // The bitmap reader refuses files cut short and defines every pixel
        // of run-length coded ones.
        TBitmap bitmap;
        TMemoryStream stream(std::move(bytes));
        bitmap.LoadFromStream(stream);
        image = bitmap.Image();
        format = "bmp";
    } else if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        image = TJpegCodec::Decode(data, size, jpegScale, MaxPicturePixels);
        format = "jpeg";
    } else {
        image = ReadWithQt(bytes, format);
        if (image.isNull()) {
            // Targa files carry no signature at their start, and other
            // readers (icons) may claim them: the header decides.
            if (!TTargaReader::CanRead(data, size))
                throw Exception("Unknown picture format");
            image = TTargaReader::Read(data, size, MaxPicturePixels);
            format = "tga";
        }
    }
    if (image.isNull())
        throw Exception("Cannot read the picture");
    if (!WithinBounds(image.width(), image.height()))
        throw Exception(TooLarge);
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
    if (opaque.isNull())
        throw Exception("Out of memory");
    FImage = std::move(opaque);
    FFormat = format;
}

void TPixelGraphic::SaveToBitmap(TBitmap* bitmap) const
{
    if (!bitmap)
        return;
    bitmap->SetImage(FImage);
    bitmap->SetPixelFormat(pf32bit);
}
