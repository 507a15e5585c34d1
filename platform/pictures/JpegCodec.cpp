#include "platform/pictures/JpegCodec.h"
#include "platform/application/AsideWork.h"
#include "platform/Exception.h"
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace {
// libjpeg's error manager with a way back: error_exit jumps to the setjmp of
// the running call instead of ending the program.
struct TJpegError {
    jpeg_error_mgr Mgr;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
    // A decode's stop, looked at as it goes; set when it gave up for it.
    const std::stop_token* Stop = nullptr;
    bool Stopped = false;
};

void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->Message);
    std::longjmp(err->Jump, 1);
}

void OutputMessage(j_common_ptr) {}

void InitError(TJpegError& err)
{
    jpeg_std_error(&err.Mgr);
    err.Mgr.error_exit = ErrorExit;
    err.Mgr.output_message = OutputMessage;
    err.Message[0] = '\0';
}

// Called by libjpeg for each row read and, while a file of several scans
// is taken in, for each row of blocks: stops a decode that is no longer
// wanted, and one whose file has more scans than any real picture needs.
void MonitorDecode(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
    if (err->Stop && err->Stop->stop_requested()) {
        err->Stopped = true;
        std::longjmp(err->Jump, 1);
    }
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > TJpegCodec::MaxScans) {
        std::snprintf(err->Message, sizeof err->Message, "too many scans");
        std::longjmp(err->Jump, 1);
    }
}

// Inverted CMYK (as stored with an Adobe marker) to RGB32.
void CmykRowToRgb(const uint8_t* cmyk, QRgb* out, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        const unsigned k = cmyk[3];
        out[x] = qRgb(int(cmyk[0] * k / 255), int(cmyk[1] * k / 255), int(cmyk[2] * k / 255));
    }
}

// The encoder's output straight into a vector that grows as it fills, so
// that a picture given up half-way leaves nothing to free by hand.
struct TVectorDestination {
    jpeg_destination_mgr Pub;
    std::vector<uint8_t>* Out = nullptr;

    TVectorDestination()
    {
        Pub.init_destination = Init;
        Pub.empty_output_buffer = Grow;
        Pub.term_destination = Term;
    }
    static TVectorDestination& Of(j_compress_ptr cinfo) { return *reinterpret_cast<TVectorDestination*>(cinfo->dest); }
    // Makes room for size bytes, all but used of them free.
    static void Room(j_compress_ptr cinfo, size_t size, size_t used)
    {
        TVectorDestination& d = Of(cinfo);
        bool grown = true;
        try {
            d.Out->resize(size);
        } catch (...) {
            grown = false;
        }
        if (!grown) {
            cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
            (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
        }
        d.Pub.next_output_byte = d.Out->data() + used;
        d.Pub.free_in_buffer = size - used;
    }
    static void Init(j_compress_ptr cinfo)
    {
        // Room for a detailed picture at high quality, so that the file
        // grows in place (the room is only taken as it is written).
        try {
            Of(cinfo).Out->reserve(size_t(cinfo->image_width) * cinfo->image_height * 3 / 2 + 65536);
        } catch (const std::bad_alloc&) {
            // Without the room the file grows by steps.
        }
        Room(cinfo, 65536, 0);
    }
    static boolean Grow(j_compress_ptr cinfo)
    {
        // Called when the whole buffer is full.
        const size_t used = Of(cinfo).Out->size();
        Room(cinfo, used * 2, used);
        return TRUE;
    }
    static void Term(j_compress_ptr cinfo)
    {
        TVectorDestination& d = Of(cinfo);
        d.Out->resize(d.Out->size() - d.Pub.free_in_buffer);
    }
};

[[noreturn]] void Fail(const char* what, const char* message)
{
    throw Exception(AnsiString(what) + (message && *message ? AnsiString(": ") + message : AnsiString()));
}
}

std::vector<uint8_t> TJpegCodec::Encode(const QImage& source, int quality, const std::stop_token* stop)
{
    std::vector<uint8_t> out;
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        return out;
    const QImage image =
        source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        throw Exception("JPEG error: out of memory");

    jpeg_compress_struct cinfo;
    TJpegError err;
    TVectorDestination destination;
    destination.Out = &out;
    InitError(err);
    cinfo.err = &err.Mgr;
    if (setjmp(err.Jump)) {
        jpeg_destroy_compress(&cinfo);
        Fail("JPEG error", err.Message);
    }
    jpeg_create_compress(&cinfo);
    cinfo.dest = &destination.Pub;
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;  // RGB32 in memory on little-endian machines
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        if (stop && stop->stop_requested()) {
            jpeg_destroy_compress(&cinfo);
            throw TWorkStopped();
        }
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out;
}

namespace {

uint16_t Get16(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}

uint32_t Get32(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? uint32_t(Get16(p, true)) << 16 | Get16(p + 2, true)
                     : uint32_t(Get16(p + 2, false)) << 16 | Get16(p, false);
}

// The orientation tag of the first directory of an Exif block (the
// segment's bytes after "Exif\0\0"); 1 when it has none.
int ExifBlockOrientation(const uint8_t* tiff, size_t size)
{
    if (size < 8 || !((tiff[0] == 'I' && tiff[1] == 'I') || (tiff[0] == 'M' && tiff[1] == 'M')))
        return 1;
    const bool big = tiff[0] == 'M';
    if (Get16(tiff + 2, big) != 42)
        return 1;
    const uint32_t directory = Get32(tiff + 4, big);
    if (directory > size - 2)
        return 1;
    const size_t entries = Get16(tiff + directory, big);
    for (size_t i = 0; i < entries; ++i) {
        const size_t at = size_t(directory) + 2 + 12 * i;
        if (at + 12 > size)
            break;
        const uint8_t* entry = tiff + at;
        if (Get16(entry, big) != 0x0112)
            continue;
        // One SHORT, kept in the entry itself.
        const int value = Get16(entry + 2, big) == 3 ? Get16(entry + 8, big) : 1;
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

// Where decoded rows go in a picture stored turned or mirrored. Source
// pixel (x, y) of a w x h source lands at column x, row y of the picture,
// each mirrored when asked; a transposed picture swaps them first, so that
// source rows become columns.
struct TOrientation {
    bool Transposed = false;
    bool MirrorColumns = false;  // the picture's columns run right to left
    bool MirrorRows = false;     // its rows run bottom to top

    static TOrientation Of(int exif)
    {
        switch (exif) {
        case 2:
            return {false, true, false};
        case 3:
            return {false, true, true};
        case 4:
            return {false, false, true};
        case 5:
            return {true, false, false};
        case 6:
            return {true, true, false};
        case 7:
            return {true, true, true};
        case 8:
            return {true, false, true};
        default:
            return {};
        }
    }
};

// Source rows decoded at once for a transposed picture: each picture row
// then takes this many neighbouring pixels at a time.
constexpr int TransposeStrip = 64;

// Reads the decoder's next row into out as RGB32 (through cmykRow for CMYK
// files). False when the decoder gives no row.
bool ReadRow(jpeg_decompress_struct& cinfo, QRgb* out, std::vector<uint8_t>& cmykRow)
{
    const bool cmyk = !cmykRow.empty();
    JSAMPROW row = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(out);
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
        return false;
    if (cmyk)
        CmykRowToRgb(cmykRow.data(), out, cinfo.output_width);
    return true;
}

// The decode behind both entries: scaleDenom 0 chooses the scale from the
// request's reduced size.
QImage DecodeJpeg(const uint8_t* data, size_t size, int scaleDenom, int64_t maxPixels, const TPictureRequest& request)
{
    if (scaleDenom != 0 && scaleDenom != 1 && scaleDenom != 2 && scaleDenom != 4 && scaleDenom != 8)
        throw Exception("JPEG error: unsupported scale");
    if (!data || size == 0)
        throw Exception("JPEG error: no data");
    const TOrientation orientation = TOrientation::Of(TJpegCodec::Orientation(data, size));

    QImage image;
    std::vector<uint8_t> cmykRow;
    std::vector<QRgb> strip;
    jpeg_decompress_struct cinfo;
    jpeg_progress_mgr progress{};
    TJpegError err;
    InitError(err);
    err.Stop = &request.Stop;
    cinfo.err = &err.Mgr;
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (err.Stopped)
            throw TWorkStopped();
        Fail("JPEG error", err.Message);
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = TJpegCodec::MaxDecoderMemory;
    progress.progress_monitor = MonitorDecode;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const int64_t width = cinfo.image_width, height = cinfo.image_height;
    if (width == 0 || height == 0 || !PictureWithinBounds(width, height) || width * height > maxPixels) {
        jpeg_destroy_decompress(&cinfo);
        throw Exception("JPEG error: picture too large");
    }
    if (scaleDenom == 0) {
        // The smallest decode that is still no smaller than what is wanted,
        // both measured as the picture stands.
        const int64_t shownWidth = orientation.Transposed ? height : width;
        const int64_t shownHeight = orientation.Transposed ? width : height;
        const QSize wanted = request.TargetSize(QSize(int(shownWidth), int(shownHeight)));
        scaleDenom = 1;
        for (int d : {8, 4, 2})
            if ((shownWidth + d - 1) / d >= wanted.width() && (shownHeight + d - 1) / d >= wanted.height()) {
                scaleDenom = d;
                break;
            }
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(scaleDenom);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // RGB32 straight from the decoder (alpha filled with 0xFF); CMYK row by
    // row through a buffer.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(&cinfo);
    const int outWidth = int(cinfo.output_width), outHeight = int(cinfo.output_height);
    // A progressive file keeps the coefficients of the whole picture while
    // its scans arrive: two bytes a sample.
    const int64_t coefficients = cinfo.progressive_mode ? width * height * cinfo.num_components * 2 : 0;
    const int64_t stripBytes = orientation.Transposed ? int64_t(outWidth) * TransposeStrip * 4 : 0;
    try {
        request.Announce(int64_t(outWidth) * outHeight * 4 + coefficients + stripBytes);
    } catch (...) {
        jpeg_destroy_decompress(&cinfo);
        throw;
    }
    jpeg_start_decompress(&cinfo);
    if (orientation.Transposed)
        image = QImage(outHeight, outWidth, QImage::Format_RGB32);
    else
        image = QImage(outWidth, outHeight, QImage::Format_RGB32);
    if (image.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        throw Exception("JPEG error: out of memory");
    }
    if (cmyk)
        cmykRow.resize(size_t(outWidth) * 4);
    if (orientation.Transposed)
        strip.resize(size_t(outWidth) * TransposeStrip);
    // Memory input never suspends; were it to, the rest of the picture
    // would be undefined.
    const auto endsEarly = [&] {
        jpeg_destroy_decompress(&cinfo);
        throw Exception("JPEG error: the data ends early");
    };
    if (!orientation.Transposed) {
        // Each source row is a picture row, its pixels reversed when the
        // columns run right to left.
        while (cinfo.output_scanline < cinfo.output_height) {
            const int y = int(cinfo.output_scanline);
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(orientation.MirrorRows ? outHeight - 1 - y : y));
            if (!ReadRow(cinfo, line, cmykRow))
                endsEarly();
            if (orientation.MirrorColumns)
                std::reverse(line, line + outWidth);
        }
    } else {
        // Source rows are picture columns: a strip of them is decoded, then
        // each picture row takes its run of neighbouring pixels.
        while (cinfo.output_scanline < cinfo.output_height) {
            const int first = int(cinfo.output_scanline);
            const int count = std::min(TransposeStrip, outHeight - first);
            for (int i = 0; i < count; ++i)
                if (!ReadRow(cinfo, strip.data() + size_t(i) * size_t(outWidth), cmykRow))
                    endsEarly();
            for (int x = 0; x < outWidth; ++x) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(orientation.MirrorRows ? outWidth - 1 - x : x));
                for (int i = 0; i < count; ++i) {
                    const int column = orientation.MirrorColumns ? outHeight - 1 - (first + i) : first + i;
                    line[column] = strip[size_t(i) * size_t(outWidth) + size_t(x)];
                }
            }
        }
    }
    // Warnings (a missing end marker, data cut inside the scan, bad Huffman
    // codes) leave a picture libjpeg has completed as best it can, the
    // missing blocks mid grey; it is kept, as picture viewers keep it.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

}  // namespace

QImage TJpegCodec::Decode(const uint8_t* data, size_t size, int scaleDenom, int64_t maxPixels)
{
    if (scaleDenom == 0)
        throw Exception("JPEG error: unsupported scale");
    return DecodeJpeg(data, size, scaleDenom, maxPixels, TPictureRequest());
}

QImage TJpegCodec::Decode(const uint8_t* data, size_t size, const TPictureRequest& request)
{
    return DecodeJpeg(data, size, request.JpegScale == 1 ? 0 : request.JpegScale, MaxPicturePixels, request);
}

int TJpegCodec::Orientation(const uint8_t* data, size_t size)
{
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return 1;
    // The segments ahead of the first scan, each a marker and a length
    // that counts itself; the first Exif block decides.
    size_t pos = 2;
    while (pos < size) {
        if (data[pos] != 0xFF)
            return 1;
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return 1;
        const uint8_t marker = data[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;  // markers without a segment
        if (marker == 0xDA || marker == 0xD9 || size - pos < 2)
            return 1;
        const size_t length = Get16(data + pos, true);
        if (length < 2 || length > size - pos)
            return 1;
        const uint8_t* segment = data + pos + 2;
        const size_t segmentSize = length - 2;
        if (marker == 0xE1 && segmentSize >= 6 && std::memcmp(segment, "Exif\0\0", 6) == 0)
            return ExifBlockOrientation(segment + 6, segmentSize - 6);
        pos += length;
    }
    return 1;
}
