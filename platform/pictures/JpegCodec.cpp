#include "platform/pictures/JpegCodec.h"
#include "platform/application/AsideWork.h"
#include "platform/Exception.h"
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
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

// Stops a decode whose file has more scans than any real picture needs.
void CountScans(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > TJpegCodec::MaxScans) {
        auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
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

// The decode behind both entries: scaleDenom 0 chooses the scale from the
// request's reduced size.
QImage DecodeJpeg(const uint8_t* data, size_t size, int scaleDenom, int64_t maxPixels, const TPictureRequest& request)
{
    if (scaleDenom != 0 && scaleDenom != 1 && scaleDenom != 2 && scaleDenom != 4 && scaleDenom != 8)
        throw Exception("JPEG error: unsupported scale");
    if (!data || size == 0)
        throw Exception("JPEG error: no data");

    QImage image;
    std::vector<uint8_t> cmykRow;
    jpeg_decompress_struct cinfo;
    jpeg_progress_mgr progress{};
    TJpegError err;
    InitError(err);
    cinfo.err = &err.Mgr;
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        Fail("JPEG error", err.Message);
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = TJpegCodec::MaxDecoderMemory;
    progress.progress_monitor = CountScans;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const int64_t width = cinfo.image_width, height = cinfo.image_height;
    if (width == 0 || height == 0 || width > TJpegCodec::MaxDimension || height > TJpegCodec::MaxDimension ||
        !PictureWithinBounds(width, height) || width * height > maxPixels) {
        jpeg_destroy_decompress(&cinfo);
        throw Exception("JPEG error: picture too large");
    }
    if (scaleDenom == 0) {
        // The smallest decode that is still no smaller than what is wanted.
        const QSize wanted = request.TargetSize(QSize(int(width), int(height)));
        scaleDenom = 1;
        for (int d : {8, 4, 2})
            if ((width + d - 1) / d >= wanted.width() && (height + d - 1) / d >= wanted.height()) {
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
    // A progressive file keeps the coefficients of the whole picture while
    // its scans arrive: two bytes a sample.
    const int64_t coefficients = cinfo.progressive_mode ? width * height * cinfo.num_components * 2 : 0;
    try {
        request.Announce(int64_t(cinfo.output_width) * cinfo.output_height * 4 + coefficients);
    } catch (...) {
        jpeg_destroy_decompress(&cinfo);
        throw;
    }
    jpeg_start_decompress(&cinfo);
    image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (image.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        throw Exception("JPEG error: out of memory");
    }
    if (cmyk)
        cmykRow.resize(size_t(cinfo.output_width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = cmyk ? cmykRow.data() : image.scanLine(y);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            // Memory input never suspends; were it to, the rest of the
            // picture would be undefined.
            jpeg_destroy_decompress(&cinfo);
            throw Exception("JPEG error: the data ends early");
        }
        if (cmyk)
            CmykRowToRgb(cmykRow.data(), reinterpret_cast<QRgb*>(image.scanLine(y)), cinfo.output_width);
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
