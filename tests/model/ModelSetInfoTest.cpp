/*
 * Tests how the set's thumbnail holder is streamed. With an empty bitmap, only the property
 * FBitmap is written. With a picture, the property Bitmap.Data carries a binary block that holds a
 * byte count and a complete BMP file, and reading checks that count against the block's length.
 */
#include "model/ModelSetInfo.h"
#include "platform/pictures/Bitmap.h"
#include "platform/Exception.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include <gtest/gtest.h>

namespace {
using Bytes = std::vector<uint8_t>;

// Appends a string as a length byte followed by its characters.
void Str(Bytes& b, const std::string& s)
{
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

Bytes Write(TModelSetInfo& info)
{
    TMemoryStream s;
    WriteComponent(s, info);
    return s.Bytes();
}
}

TEST(ModelSetInfo, EmptyHolderWritesOnlyFBitmap)
{
    TModelSetInfo info;
    Bytes expected = {'T', 'P', 'F', '0'};
    Str(expected, "TModelSetInfo");
    expected.push_back(0);
    Str(expected, "FBitmap");
    expected.insert(expected.end(), {0, 0});
    EXPECT_EQ(Write(info), expected);
}

TEST(ModelSetInfo, ThumbnailSectionLayoutAndRoundTrip)
{
    TModelSetInfo info;
    TBitmap* bmp = info.GetBitmap();
    bmp->SetPixelFormat(pf32bit);
    bmp->SetSize(84, 84);
    QImage img(84, 84, QImage::Format_RGB32);
    for (int y = 0; y < 84; ++y)
        for (int x = 0; x < 84; ++x)
            img.setPixel(x, y, qRgb(x * 3, y * 3, 7));
    bmp->SetImage(img);

    const Bytes bytes = Write(info);
    // 84 x 84 pixels at 4 bytes each, plus a 54-byte BMP header, make 28,278 bytes. Adding the
    // 4-byte count gives a 28,282-byte binary, and the leading headers and trailing FBitmap entry
    // bring the total to 28,328.
    ASSERT_EQ(bytes.size(), 28328u);
    Bytes head = {'T', 'P', 'F', '0'};
    Str(head, "TModelSetInfo");
    head.push_back(0);
    Str(head, "Bitmap.Data");
    // Binary of 28,282 bytes holding the count 28,278 and the BMP file.
    head.insert(head.end(), {0x0A, 0x7A, 0x6E, 0, 0, 0x76, 0x6E, 0, 0, 'B', 'M'});
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    Bytes tail;
    Str(tail, "FBitmap");
    tail.insert(tail.end(), {0, 0});
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - long(tail.size())));

    TModelSetInfo back;
    TMemoryStream in(bytes);
    ReadComponent(in, &back);
    ASSERT_EQ(back.GetBitmap()->Width(), 84);
    EXPECT_EQ(back.GetBitmap()->Image().pixel(10, 20), qRgb(30, 60, 7));
    EXPECT_EQ(back.GetBitmap()->Image().pixel(83, 0), qRgb(249, 0, 7));
    EXPECT_FALSE(back.IsLoading());

    // A BMP count past the Binary's end is refused.
    Bytes bad = bytes;
    // This is the low byte of the BMP count, which becomes 0x6EFF = 28,415, more than the 28,278
    // bytes that follow.
    bad[head.size() - 6] = 0xFF;
    TModelSetInfo broken;
    TMemoryStream badIn(bad);
    EXPECT_THROW(ReadComponent(badIn, &broken), Exception);
}
