#pragma once
// A JPEG picture: the JPEG data of a picture and its decoded pixels. A
// bitmap assigned to it is compressed as baseline colour JFIF at quality
// 90; JPEG data loaded into it is decoded at full size or, for thumbnails,
// scaled down by the decoder.
#include "platform/pictures/Bitmap.h"
#include <cstdint>
#include <vector>

class TStream;

enum TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };

class TJPEGImageBitmap {
public:
    TJPEGImageBitmap();
    TJPEGImageBitmap(const TJPEGImageBitmap&) = delete;
    TJPEGImageBitmap& operator=(const TJPEGImageBitmap&) = delete;
    ~TJPEGImageBitmap();

    // Takes a copy of the bitmap's pixels; the JPEG data is made by Compress.
    void Assign(const TBitmap& bitmap);
    // Encodes the pixels (nothing for an empty picture).
    void Compress();
    // Writes the JPEG data at the stream's position, compressing first when
    // the pixels changed since; an empty picture writes nothing.
    void SaveToStream(TStream& stream);
    // Reads the rest of the stream as JPEG data and decodes it at the
    // current scale. No data gives an empty picture; damaged data throws
    // and leaves the picture as it was.
    void LoadFromStream(TStream& stream);

    // Size of the decoded picture.
    int Width() const { return FBitmap.Width(); }
    int Height() const { return FBitmap.Height(); }
    bool Empty() const { return FBitmap.Empty(); }

    // The decoding scale; changing it decodes the data again.
    TJPEGScale Scale() const { return FScale; }
    void SetScale(TJPEGScale scale);
    int CompressionQuality() const { return FQuality; }
    void SetCompressionQuality(int quality) { FQuality = quality; }

    // The decoded pixels (32 bits per pixel).
    const TBitmap& Bitmap() const { return FBitmap; }
    // Copies the decoded pixels into the bitmap.
    void AssignTo(TBitmap& bitmap) const;
    const std::vector<uint8_t>& Data() const { return FData; }

    // The palette and the clipboard formats do not apply to JPEG pictures
    // kept by this program; these do nothing.
    void SetPalette(int) {}
    void LoadFromClipboardFormat(unsigned, const void*, const void*) {}
    void SaveToClipboardFormat(unsigned&, const void*&, const void*&) const {}

private:
    void Decode();

    TBitmap FBitmap;
    std::vector<uint8_t> FData;
    bool FDataValid = true;  // FData holds the encoding of FBitmap
    TJPEGScale FScale = jsFullSize;
    int FQuality = 90;
};
