#pragma once
// JPEG pictures over libjpeg-turbo: baseline colour JFIF encoding and
// decoding at full size or scaled down by the decoder (1/2, 1/4, 1/8).
// Every libjpeg error becomes an Exception. Recoverable damage that libjpeg
// only warns about (a missing end marker, a file cut inside the scan)
// decodes as libjpeg completes it, the missing part mid grey. Pictures
// larger than the picture bound (or a tighter pixel bound of the caller)
// are refused from the header, before any pixel memory is taken.
//
// A file whose Exif block gives an orientation (as cameras and phones
// write them) is decoded standing as that orientation says, as picture
// viewers show it: every road that decodes JPEG (import, thumbnails, the
// clipboard, pictures in design files) comes through here and so sees the
// same picture. The encoder writes no orientation.
//
// A small file can declare a huge picture: a progressive file keeps every
// coefficient of the picture in libjpeg's memory while its scans arrive,
// and each scan passes over the whole picture. libjpeg's memory is bounded
// (MaxDecoderMemory) and so is the number of scans (MaxScans), so such a
// file is refused at once instead of taking gigabytes and seconds.
// Greyscale, YCbCr, RGB, CMYK and YCCK files decode; CMYK is taken as
// the inverted values that print programs store.
#include "platform/pictures/PictureBounds.h"
#include "platform/pictures/PictureRows.h"
#include <QImage>
#include <cstdint>
#include <vector>
#include <stop_token>

class TJpegCodec {
public:
    static constexpr int DefaultQuality = 90;
    static constexpr int64_t DefaultMaxPixels = MaxPicturePixels;
    // libjpeg's working memory for one decode, beyond the picture handed
    // back: the coefficients of a progressive 64-megapixel colour picture
    // (384 MB) fit, those of a 16000-pixel square (1.5 GB) do not.
    static constexpr long MaxDecoderMemory = 512L << 20;
    // Scans one file may have; progressive files have about ten.
    static constexpr int MaxScans = 100;

    // The picture (any format; converted to RGB32) as a JPEG file. A null or
    // empty picture gives no bytes. Encoding looks at the stop token after
    // every row and gives up with TWorkStopped when asked to.
    static std::vector<uint8_t> Encode(const QImage& image, int quality = DefaultQuality,
                                       const std::stop_token* stop = nullptr);
    // A JPEG file as an RGB32 picture, its size divided by scaleDenom (1, 2,
    // 4 or 8; the decoder rounds up). A picture of more than maxPixels
    // pixels (at full size) is refused.
    static QImage Decode(const uint8_t* data, size_t size, int scaleDenom = 1, int64_t maxPixels = DefaultMaxPixels);
    // The same as the request asks: at 1 / JpegScale, or, when that is 1,
    // at the smallest scale the decoder offers that still gives at least
    // the reduced size the request wants.
    static QImage Decode(const uint8_t* data, size_t size, const TPictureRequest& request);
    static QImage Decode(const std::vector<uint8_t>& data, int scaleDenom = 1)
    {
        return Decode(data.data(), data.size(), scaleDenom);
    }
    // The Exif orientation of a JPEG file (1 to 8; 1, upright, when the file
    // gives none or an unknown one): 3 is stored upside down, 6 and 8 on
    // their side, 2, 4, 5 and 7 mirrored.
    static int Orientation(const uint8_t* data, size_t size);
};
