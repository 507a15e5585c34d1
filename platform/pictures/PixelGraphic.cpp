#include "platform/pictures/PixelGraphic.h"

#include "platform/pictures/Bitmap.h"
#include "platform/Exception.h"
#include "platform/files/FileError.h"
#include "platform/files/FileNames.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PcxReader.h"
#include "platform/pictures/PngCodec.h"
#include "platform/pictures/PnmReader.h"
#include "platform/streams/Stream.h"
#include "platform/pictures/TargaReader.h"
#include "platform/pictures/TiffReader.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const TooLarge = PictureTooLargeMessage;

// Qt's readers refuse to allocate more than their own limit. Only GIF
// pictures go through them, as 32-bit pixels: the limit is what the
// largest picture within the bound takes in those.
constexpr int QtAllocationLimitMB = int(MaxPictureBytes >> 20);

void LimitQtAllocation()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(QtAllocationLimitMB); });
}

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

// Whether the LZW data of a GIF frame, from its code size byte at pos on,
// gives at least the frame's pixels before its blocks (or the file) end. The
// codes are followed through the string table by length alone, nothing is
// decoded: a frame cut short is refused instead of completed with blank
// pixels.
bool GifFrameComplete(const uint8_t* data, size_t size, size_t pos, int64_t pixels)
{
    if (pixels <= 0)
        return true;
    if (pos >= size)
        return false;
    const int minCodeSize = data[pos++];
    if (minCodeSize < 1 || minCodeSize > 11)
        return false;
    const int clear = 1 << minCodeSize, end = clear + 1;
    std::vector<uint16_t> length(4096, 1);  // of each table entry's string
    int codeSize = minCodeSize + 1, next = clear + 2, previous = -1;
    uint32_t bits = 0;
    int bitCount = 0;
    int64_t given = 0;
    while (pos < size) {
        const size_t declared = data[pos++];
        const size_t blockSize = std::min(declared, size - pos);
        if (blockSize == 0)
            return false;
        for (size_t i = 0; i < blockSize; ++i) {
            bits |= uint32_t(data[pos + i]) << bitCount;
            bitCount += 8;
            while (bitCount >= codeSize) {
                const int code = int(bits & ((1u << codeSize) - 1));
                bits >>= codeSize;
                bitCount -= codeSize;
                if (code == clear) {
                    codeSize = minCodeSize + 1;
                    next = clear + 2;
                    previous = -1;
                    continue;
                }
                if (code == end || code > next || (previous < 0 && code >= clear))
                    return false;  // the frame ends (or its data is broken) early
                int stringLength = length[size_t(code)];
                if (previous >= 0 && next < 4096) {
                    if (code == next)
                        stringLength = length[size_t(previous)] + 1;
                    length[size_t(next++)] = uint16_t(length[size_t(previous)] + 1);
                    if (next == (1 << codeSize) && codeSize < 12)
                        ++codeSize;
                }
                given += stringLength;
                if (given >= pixels)
                    return true;
                previous = code;
            }
        }
        pos += blockSize;
    }
    return false;
}

// Walks a GIF file's blocks before Qt's reader sees it and returns the
// bytes of the canvas Qt will allocate for the first frame: the logical
// screen, or where the screen gives no size, the first frame's extent.
// The canvas and every frame must lie within the picture bound. The
// disposal of the first frame is cleared: only that frame is read, so its
// disposal never applies, and keeping the part of the canvas it would
// restore would take a second canvas.
int64_t GifCanvasBytes(uint8_t* data, size_t size)
{
    if (size < 13)
        throw Exception("Cannot read the picture: the GIF header is cut short");
    const int screenWidth = Get16(data + 6), screenHeight = Get16(data + 8);
    size_t pos = 13;
    if (data[10] & 0x80)
        pos += size_t(3) << ((data[10] & 7) + 1);
    const auto skipBlocks = [&] {
        while (pos < size) {
            const size_t n = data[pos++];
            if (n == 0)
                return;
            pos += n;
        }
    };
    int64_t canvas = 0;
    size_t control = 0;  // the packed byte of the graphic control ahead of the first frame
    while (pos < size) {
        const uint8_t introducer = data[pos++];
        if (introducer == 0x2C) {
            if (size - pos < 9)
                break;
            const int left = Get16(data + pos), top = Get16(data + pos + 2);
            const int width = Get16(data + pos + 4), height = Get16(data + pos + 6);
            const uint8_t packed = data[pos + 8];
            if (!PictureWithinBounds(width, height))
                throw Exception(TooLarge);
            const bool first = canvas == 0;
            if (first) {
                const int64_t canvasWidth = screenWidth > 0 ? screenWidth : int64_t(left) + width;
                const int64_t canvasHeight = screenHeight > 0 ? screenHeight : int64_t(top) + height;
                if (!PictureWithinBounds(canvasWidth, canvasHeight))
                    throw Exception(TooLarge);
                canvas = canvasWidth * canvasHeight * 4;
                if (control)
                    data[control] &= uint8_t(~0x1C);
            }
            pos += 9;
            if (packed & 0x80)
                pos += size_t(3) << ((packed & 7) + 1);
            if (first && !GifFrameComplete(data, size, pos, int64_t(width) * height))
                throw Exception("Cannot read the picture: the GIF data ends before its first frame does");
            ++pos;  // the code size
            skipBlocks();
        } else if (introducer == 0x21) {
            if (pos >= size)
                break;
            const uint8_t label = data[pos++];
            if (label == 0xF9 && canvas == 0 && pos + 1 < size && data[pos] >= 1)
                control = pos + 1;
            skipBlocks();
        } else {
            break;  // the trailer, or bytes Qt's reader stops at too
        }
    }
    return canvas;
}

// Up to count bytes of the file from offset on; fewer at its end.
size_t ReadAt(int fd, const AnsiString& fileName, uint8_t* buffer, size_t count, int64_t offset)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, buffer + done, count - done, off_t(offset + int64_t(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EFileError(TFileFailure::Read, fileName, errno);
        if (n == 0)
            break;  // the file shrank while it was read
        done += size_t(n);
    }
    return done;
}

// The part of the decode budget a TIFF file read in pieces takes for its
// bytes before the reader knows its layout: libtiff's directory and tables
// (the stored bytes of the strips and tiles it holds are announced by the
// reader), or the whole file when it is smaller.
constexpr int64_t TiffFileShare = int64_t(4) << 20;

// A GIF picture's first frame, read by Qt's reader once its canvas is known
// to lie within the bound.
QImage ReadGif(std::vector<uint8_t>& bytes, const TPictureRequest& request)
{
    const int64_t canvas = GifCanvasBytes(bytes.data(), bytes.size());
    if (canvas == 0)
        throw Exception("Cannot read the picture: the GIF has no frame");
    request.Announce(canvas);
    LimitQtAllocation();
    QBuffer device;
    device.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, "gif");
    QImage image;
    // An animation gives its first frame.
    if (!reader.read(&image) || image.isNull())
        throw Exception("Cannot read the picture: " + reader.errorString().toStdString());
    return image;
}

// The picture with its transparent parts laid on white, as a viewer shows
// them rather than whatever colour the file keeps under them, in place.
QImage Opaque(QImage image)
{
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32)
        return image;
    if (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return image.convertToFormat(QImage::Format_RGB32);
    const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = premultiplied ? line[x] : qPremultiply(line[x]);
            const int white = 255 - qAlpha(p);
            line[x] = qRgb(qRed(p) + white, qGreen(p) + white, qBlue(p) + white);
        }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

}  // namespace

void TPixelGraphic::LoadFromFile(const AnsiString& fileName, int jpegScale)
{
    TPictureRequest request;
    request.JpegScale = jpegScale;
    LoadFromFile(fileName, request);
}

void TPixelGraphic::LoadFromFile(const AnsiString& fileName, const TPictureRequest& request)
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
    const int64_t fileSize = int64_t(st.st_size);
    // With a budget, the bytes held of the file are taken from it before
    // they are read.
    TDecodeBudget::TShare share;
    const auto take = [&](int64_t held) {
        const int64_t bytes = std::max(held, FReserve);
        if (FBudget && !FBudget->TryTake(bytes, share))
            throw TDecodeBudget::TBusy(bytes);
    };
    // A TIFF file is read in pieces, as its reader decodes it; its size is
    // bound by its picture's, not by what it would take in memory.
    uint8_t head[4] = {};
    if (ReadAt(fd, fileName, head, sizeof head, 0) == sizeof head && TTiffReader::CanRead(head, sizeof head)) {
        const int64_t held = std::min(fileSize, TiffFileShare);
        take(held);
        Deliver(held, request, std::move(share), [&](const TPictureRequest& read, QByteArray& format) {
            format = "tiff";
            return TTiffReader::ReadFile(fd, fileSize, read);
        });
        return;
    }
    // Other pictures are decoded from their bytes, read whole.
    if (fileSize > MaxPictureFileSize)
        throw Exception(TooLarge);
    take(fileSize);
    std::vector<uint8_t> bytes(static_cast<size_t>(fileSize));
    bytes.resize(ReadAt(fd, fileName, bytes.data(), bytes.size(), 0));
    Decode(std::move(bytes), request, std::move(share));
}

void TPixelGraphic::LoadFromBytes(const QByteArray& bytes, int jpegScale)
{
    TPictureRequest request;
    request.JpegScale = jpegScale;
    LoadFromBytes(bytes, request);
}

void TPixelGraphic::LoadFromBytes(const QByteArray& bytes, const TPictureRequest& request)
{
    Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), request, TDecodeBudget::TShare());
}

void TPixelGraphic::Decode(std::vector<uint8_t> bytes, const TPictureRequest& request, TDecodeBudget::TShare share)
{
    const int64_t fileBytes = int64_t(bytes.size());
    Deliver(fileBytes, request, std::move(share),
            [&](const TPictureRequest& read, QByteArray& format) { return DecodeBytes(bytes, read, format); });
}

void TPixelGraphic::Deliver(int64_t heldBytes, const TPictureRequest& request, TDecodeBudget::TShare share,
                            const std::function<QImage(const TPictureRequest&, QByteArray&)>& reader)
{
    if (request.JpegScale != 1 && request.JpegScale != 2 && request.JpegScale != 4 && request.JpegScale != 8)
        throw Exception("JPEG error: unsupported scale");
    // The memory of this read is known once the reader knows the
    // picture's size: the bytes held of the file, which stay held while it
    // decodes, and what the reader announces. The share taken for the
    // file's bytes grows to it then; when it cannot, the read gives up with
    // what it needs, and gives back what it took.
    bool announced = false;
    TPictureRequest read = request;
    read.Reserve = [&](int64_t decodeBytes) {
        if (announced)
            return;
        announced = true;
        const int64_t total = heldBytes + decodeBytes;
        if (request.Reserve)
            request.Reserve(total);
        if (!FBudget)
            return;
        if (share.Holds() ? !FBudget->TryResize(share, total) : !FBudget->TryTake(total, share))
            throw TDecodeBudget::TBusy(total);
    };
    QByteArray format;
    // The file's bytes may have taken a while; a reader Qt's (GIF) gives up
    // only before and after its read.
    request.ThrowIfStopped();
    QImage image = reader(read, format);
    request.ThrowIfStopped();
    if (image.isNull())
        throw Exception("Cannot read the picture");
    if (!PictureWithinBounds(image.width(), image.height()))
        throw Exception(TooLarge);
    FImage = Opaque(std::move(image));
    FFormat = format;
    FShare = std::move(share);
}

QImage TPixelGraphic::DecodeBytes(std::vector<uint8_t>& bytes, const TPictureRequest& read, QByteArray& format)
{
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    static const uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    QImage image;
    if (TPcxReader::CanRead(data, size)) {
        image = TPcxReader::Read(data, size, read);
        format = "pcx";
    } else if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        // The bitmap reader refuses files cut short and defines every pixel
        // of run-length coded ones.
        TMemoryStream stream(std::move(bytes));
        image = TBitmap::ReadPicture(stream, read);
        format = "bmp";
    } else if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        image = TJpegCodec::Decode(data, size, read);
        format = "jpeg";
    } else if (size >= 8 && std::memcmp(data, PngSignature, 8) == 0) {
        image = TPngCodec::Decode(data, size, read, true);
        format = "png";
    } else if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0)) {
        image = ReadGif(bytes, read);
        format = "gif";
    } else if (TTiffReader::CanRead(data, size)) {
        image = TTiffReader::Read(data, size, read);
        format = "tiff";
    } else if (TPnmReader::CanRead(data, size)) {
        image = TPnmReader::Read(data, size, read);
        format = TPnmReader::Format(data, size);
    } else if (TTargaReader::CanRead(data, size)) {
        // Targa files carry no signature at their start: the header
        // decides, after every format that has one.
        image = TTargaReader::Read(data, size, read);
        format = "tga";
    } else {
        throw Exception("Unknown picture format");
    }
    return image;
}

void TPixelGraphic::SaveToBitmap(TBitmap* bitmap) const
{
    if (!bitmap)
        return;
    bitmap->SetImage(FImage);
    bitmap->SetPixelFormat(pf32bit);
}
