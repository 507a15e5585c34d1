#include "platform/pictures/PngCodec.h"
#include "platform/application/AsideWork.h"
#include "platform/Exception.h"
#include "platform/pictures/PictureBounds.h"
#include <optional>
#include <csetjmp>
#include <cstring>
#include <png.h>
#include <new>
#include <string>

namespace {
// What the error callback left for the caller, and the reading position.
struct TPngState {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    size_t Pos = 0;
    std::vector<uint8_t>* Out = nullptr;
    const std::stop_token* Stop = nullptr;
    bool Stopped = false;
    char Message[200] = {};
};

void OnError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<TPngState*>(png_get_error_ptr(png));
    std::snprintf(state->Message, sizeof state->Message, "%s", message ? message : "");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadData(png_structp png, png_bytep out, png_size_t count)
{
    auto* state = static_cast<TPngState*>(png_get_io_ptr(png));
    if (count > state->Size - state->Pos)
        png_error(png, "unexpected end of data");
    std::memcpy(out, state->Data + state->Pos, count);
    state->Pos += count;
}

void WriteData(png_structp png, png_bytep data, png_size_t count)
{
    auto* state = static_cast<TPngState*>(png_get_io_ptr(png));
    state->Out->insert(state->Out->end(), data, data + count);
}

void FlushData(png_structp) {}

// After each row written: gives up when the work was asked to stop.
void RowWritten(png_structp png, png_uint_32, int)
{
    auto* state = static_cast<TPngState*>(png_get_io_ptr(png));
    if (state->Stop && state->Stop->stop_requested()) {
        state->Stopped = true;
        png_error(png, "stopped");
    }
}

// Every chunk's length against the bytes that follow it: libpng takes a
// buffer of the declared length for an ancillary chunk (and clears it)
// before it reads the chunk, so 150 bytes could make it take a gigabyte.
// A file whose chunks reach past its end is cut short, and refused here.
void CheckChunkLengths(const uint8_t* data, size_t size)
{
    size_t pos = 8;
    while (size - pos >= 8) {
        const uint32_t length = uint32_t(data[pos]) << 24 | uint32_t(data[pos + 1]) << 16 |
                                uint32_t(data[pos + 2]) << 8 | uint32_t(data[pos + 3]);
        if (length > size - pos - 8 || size - pos - 8 - length < 4)
            throw Exception("PNG error: a chunk reaches past the end of the data");
        const bool end = std::memcmp(data + pos + 4, "IEND", 4) == 0;
        pos += 12 + size_t(length);
        if (end)
            return;
    }
}

[[noreturn]] void Fail(const TPngState& state)
{
    throw Exception(AnsiString("PNG error") + (state.Message[0] ? AnsiString(": ") + state.Message : AnsiString()));
}
}

QImage TPngCodec::Decode(const uint8_t* data, size_t size, const TPictureRequest& request, bool keepAlpha)
{
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        throw Exception("PNG error: not a PNG picture");
    CheckChunkLengths(data, size);

    TPngState state;
    state.Data = data;
    state.Size = size;
    // Everything the error jump passes over lives before it, and the reader
    // goes on every road out.
    struct TReader {
        png_structp Png = nullptr;
        png_infop Info = nullptr;
        ~TReader() { png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr); }
    } reader;
    std::optional<TPictureRows> target;
    std::vector<png_bytep> rows;
    std::vector<uint8_t> skipped;
    QImage image;
    reader.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!reader.Png)
        throw Exception("PNG error: out of memory");
    reader.Info = png_create_info_struct(reader.Png);
    if (!reader.Info)
        throw Exception("PNG error: out of memory");
    png_structp png = reader.Png;
    png_infop info = reader.Info;
    if (setjmp(png_jmpbuf(png)))
        Fail(state);
    png_set_read_fn(png, &state, ReadData);
    // The picture bound decides below, with its own message.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    if (width == 0 || height == 0 || !PictureWithinBounds(width, height))
        throw Exception(PictureTooLargeMessage);

    const bool alpha =
        keepAlpha && ((colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0);
    png_set_expand(png);    // palette to RGB, grey below 8 bits to 8 bits, tRNS to alpha
    png_set_strip_16(png);  // 16-bit channels are narrowed as they are read
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!alpha)
        png_set_strip_alpha(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // B G R FF: RGB32 on little-endian machines
    const int passes = png_set_interlace_handling(png);
    const bool interlaced = passes > 1;
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4)
        png_error(png, "unsupported pixel layout");

    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (interlaced) {
        // The passes fill the rows a few pixels at a time: the whole picture
        // is read, then reduced when a smaller one was asked for.
        TPictureRequest whole = request;
        whole.ReducedSize = nullptr;
        target.emplace(int(width), int(height), whole, format);
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = reinterpret_cast<png_bytep>(target->Row(int(y)));
        // Each pass goes over every row (libpng skips those it leaves
        // out); the read gives up between rows once it is not wanted.
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y) {
                request.ThrowIfStopped();
                png_read_row(png, rows[y], nullptr);
            }
        for (png_uint_32 y = 0; y < height; ++y)
            target->Put(int(y));
    } else {
        target.emplace(int(width), int(height), request, format, int64_t(width) * 4);
        skipped.resize(size_t(width) * 4);
        for (png_uint_32 y = 0; y < height; ++y) {
            const bool wanted = target->Wants(int(y));
            png_read_row(png, wanted ? reinterpret_cast<png_bytep>(target->Row(int(y))) : skipped.data(), nullptr);
            target->Put(int(y));
        }
    }
    png_read_end(png, nullptr);
    image = target->Take();
    if (interlaced) {
        const QSize reduced = request.TargetSize(image.size());
        if (reduced != image.size())
            image = TPictureRows::Scaled(image, reduced.width(), reduced.height());
    }
    return image;
}

std::vector<uint8_t> TPngCodec::Encode(const QImage& source, const std::stop_token* stop)
{
    std::vector<uint8_t> out;
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        return out;
    const QImage image =
        source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        throw Exception("PNG error: out of memory");

    TPngState state;
    state.Out = &out;
    state.Stop = stop;
    // Room for the picture's bytes without compression, so that the file
    // grows in place (the room is only taken as it is written); without it
    // the file grows by steps.
    try {
        out.reserve(size_t(image.height()) * (size_t(image.width()) * 3 + 1) + 65536);
    } catch (const std::bad_alloc&) {
    }
    std::vector<png_bytep> rows(size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows[size_t(y)] = const_cast<png_bytep>(image.constScanLine(y));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!png)
        throw Exception("PNG error: out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw Exception("PNG error: out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (state.Stopped)
            throw TWorkStopped();
        Fail(state);
    }
    png_set_write_fn(png, &state, WriteData, FlushData);
    png_set_write_status_fn(png, RowWritten);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);  // the fourth byte of each pixel is dropped
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
