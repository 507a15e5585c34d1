#pragma once
// The raw side of the benchmarks' JPEG work: libjpeg called directly,
// decoding into a 32-bit image at full size or scaled down by 1/denom.
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

inline QImage RawJpegDecode(const std::vector<uint8_t>& jpeg, unsigned denom = 1)
{
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d, TRUE);
    d.scale_num = 1;
    d.scale_denom = denom;
    d.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&d);
    QImage image(int(d.output_width), int(d.output_height), QImage::Format_RGB32);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = image.scanLine(int(d.output_scanline));
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return image;
}
