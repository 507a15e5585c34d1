// Background and clipart objects: picture setting, resampling, placement,
// drawing (opaque and transparent) and their JPEG and PNG streams.
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/JPEGImageBitmap.h"
#include "model/TemplateCD.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/Exception.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "support/StreamBytes.h"
#include "support/ObjectBounds.h"
#include <gtest/gtest.h>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A bitmap of the given size whose pixels encode their position.
std::unique_ptr<TBitmap> Picture(int w, int h, TPixelFormat format = pf24bit)
{
    // The bitmap takes the requested pixel format first; the tests below rely on a 24-bit source
    // coming back as 32-bit after SetBitmap.
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(format);
    // Only a positive size gets pixel content; a zero side just sets the size, which is how the 0
    // x 50 resample case gets a picture with no area.
    if (w > 0 && h > 0) {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, 128));
        b->SetImage(image);
    } else {
        b->SetSize(w, h);
    }
    return b;
}

std::vector<uint8_t> Stream(TComponent& c)
{
    TMemoryStream s;
    // Writes into a fresh memory stream; the returned bytes are what the stream tests inspect and
    // feed back through ReadInto.
    WriteComponent(s, c);
    return s.Bytes();
}

void ReadInto(const std::vector<uint8_t>& bytes, TComponent& c)
{
    TMemoryStream s(bytes);
    // Reads into the given object rather than creating one, so its state before reading, such as a
    // picture already in place, can be checked afterwards.
    ReadComponent(s, &c);
}

QImage Filled(int w, int h, Qt::GlobalColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A solid fill makes any pixel the drawing leaves alone compare equal to a known colour.
    image.fill(color);
    return image;
}

// The "Bitmap" property's data in a stream of a picture object.
std::vector<uint8_t> BitmapData(const std::vector<uint8_t>& bytes)
{
    const std::vector<uint8_t> name = ShortStr("Bitmap");
    // Finds the first occurrence of the property name; after it come a type byte and a four-byte
    // length.
    auto it = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    EXPECT_NE(it, bytes.end());
    it += long(name.size());
    EXPECT_EQ(*it, 0x0A);
    // Little-endian length: the bytes 0x10, 0x02, 0, 0 give 0x210 = 528.
    const uint32_t len = uint32_t(it[1]) | uint32_t(it[2]) << 8 | uint32_t(it[3]) << 16 | uint32_t(it[4]) << 24;
    // Skips the type byte and the four length bytes; a zero length, as an empty picture streams,
    // yields an empty vector.
    return std::vector<uint8_t>(it + 5, it + 5 + len);
}

// The bytes a coordinate of 128 is expected to stream as, after its type byte 5 in the expected
// streams.
const std::vector<uint8_t> Extended128 = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x06, 0x40};

}  // namespace

TEST(BackgroundObject, NewBackgroundIsEmptyAndDrawsNothing)
{
    TBackgroundObject bg;
    EXPECT_TRUE(bg.IsEmpty());
    // A fresh background holds a zero-size bitmap object rather than none, so GetBitmap can be
    // dereferenced.
    EXPECT_EQ(bg.GetBitmap()->Width(), 0);
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::green);
    // The copy is taken before drawing, since the canvas draws into image itself.
    const QImage before = image.copy();
    TCanvas canvas(&image);
    bg.Draw(canvas, false, TMmPoint(0, 0), 1);
    EXPECT_EQ(image, before);
}

TEST(BackgroundObject, SetBitmapCopiesIgnoresItselfAndEmpties)
{
    TBackgroundObject bg;
    auto source = Picture(30, 20, pf24bit);
    bg.SetBitmap(source.get());
    EXPECT_TRUE(bg.IsModified());
    // SetBitmap copies: the object keeps its own bitmap, and a 24-bit source comes back as 32-bit
    // with the same pixels.
    EXPECT_NE(bg.GetBitmap(), source.get());
    EXPECT_EQ(bg.GetBitmap()->Width(), 30);
    EXPECT_EQ(bg.GetBitmap()->PixelFormat(), pf32bit);
    EXPECT_EQ(bg.GetBitmap()->Image().pixel(29, 19), source->Image().pixel(29, 19));
    EXPECT_FALSE(bg.IsEmpty());

    // Clearing the flag first lets the self-assignment below show that passing the current bitmap
    // changes nothing.
    bg.SetModified(false);
    bg.SetBitmap(bg.GetBitmap());
    EXPECT_FALSE(bg.IsModified());
    EXPECT_EQ(bg.GetBitmap()->Width(), 30);

    // Null empties the picture but keeps a zero-size bitmap, and counts as a change.
    bg.SetBitmap(nullptr);
    EXPECT_TRUE(bg.IsModified());
    EXPECT_TRUE(bg.IsEmpty());
    EXPECT_EQ(bg.GetBitmap()->Height(), 0);
}

TEST(BackgroundObject, ResampleEnlargesTheShorterSideTo200ByReplication)
{
    struct Case {
        // Source width and height, then the expected size. The scale is 200 over the shorter side,
        // applied to both: 150 x 600 gives 4/3 and so 200 x 800; 100 x 50 gives 4 and so 400 x
        // 200; a shorter side already 200 or more, or zero, keeps the size.
        int w, h, ew, eh;
    } cases[] = {
        {150, 600, 200, 800},     {200, 200, 200, 200}, {100, 50, 400, 200},
        {300, 250, 300, 250},     {0, 50, 0, 50},       {97, 300, 199, 618},  // 97 * (200 / 97.0) truncates to 199
        {150, 20000, 200, 26666},  // a tall strip stays within the picture bound (a side up to 32767)
    };
    for (const Case& c : cases) {
        TBackgroundObject bg;
        auto source = Picture(c.w, c.h);
        bg.SetBitmap(source.get());
        // The flag is cleared so the check below sees that resampling sets the picture again even
        // where the size does not change.
        bg.SetModified(false);
        bg.ResampleToMinimum();
        EXPECT_EQ(bg.GetBitmap()->Width(), c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(bg.GetBitmap()->Height(), c.eh) << c.w << "x" << c.h;
        EXPECT_EQ(bg.GetBitmap()->PixelFormat(), pf32bit);
        EXPECT_TRUE(bg.IsModified()) << "the resampled picture is always set again";
    }
    // Enlarging replicates pixels: 100 x 50 becomes blocks of 4 x 4.
    TBackgroundObject bg;
    auto source = Picture(100, 50);
    bg.SetBitmap(source.get());
    bg.ResampleToMinimum();
    // Output pixel (x, y) comes from source pixel (x / 4, y / 4): rows and columns 3 and 4 sit on
    // either side of a block edge, and column 399 maps to the last source column, 99.
    for (int y : {0, 3, 4, 199})
        for (int x : {0, 3, 4, 201, 399})
            EXPECT_EQ(bg.GetBitmap()->Image().pixel(x, y), source->Image().pixel(x / 4, y / 4)) << x << "," << y;
}

TEST(BackgroundObject, ResampleRefusesAPictureTooThinToEnlarge)
{
    TBackgroundObject bg;
    auto source = Picture(1, 4000);  // would become 200 x 800000
    bg.SetBitmap(source.get());
    bg.SetModified(false);
    // The refusal comes before any change: the size and the modified flag stay as they were.
    EXPECT_THROW(bg.ResampleToMinimum(), Exception);
    EXPECT_EQ(bg.GetBitmap()->Width(), 1);
    EXPECT_EQ(bg.GetBitmap()->Height(), 4000);
    EXPECT_FALSE(bg.IsModified());
}

TEST(BackgroundObject, DrawStretchesOverTheTruncatedBounds)
{
    TBackgroundObject bg;
    auto source = Picture(2, 2);
    bg.SetBitmap(source.get());
    // Left, top, right and bottom in millimetres.
    SetBounds(bg, 1.5, 2, 5.9, 6);
    QImage image = Filled(60, 60, Qt::green);
    TCanvas canvas(&image);
    // Scale 10, origin (0.5, 0): x from trunc(15.5) = 15 to trunc(59.5) = 59, y from 20 to 60.
    bg.Draw(canvas, false, TMmPoint(0.5, 0), 10);
    // Column 14 lies just left of the drawn area.
    EXPECT_EQ(image.pixel(14, 30), qRgb(0, 255, 0));
    // The top-left drawn pixel shows source pixel (0, 0); each of the 2 x 2 source pixels covers a
    // block of 22 by 20 pixels.
    EXPECT_EQ(image.pixel(15, 20), source->Image().pixel(0, 0));
    // Column 58 and row 59 are the last ones drawn, since the right and bottom bounds 59 and 60
    // are excluded.
    EXPECT_EQ(image.pixel(58, 59), source->Image().pixel(1, 1));
    EXPECT_EQ(image.pixel(59, 30), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(30, 19), qRgb(0, 255, 0));
}

TEST(BackgroundObject, SelectionOutlineIsInvertedAndVanishesWhenDrawnTwice)
{
    for (bool current : {false, true}) {
        TBackgroundObject bg;
        // FCurrent selects the outline's style: solid when set, dotted otherwise.
        bg.FCurrent = current;
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QImage before = image.copy();
        TCanvas canvas(&image);
        canvas.Pen.Color = clRed;
        bg.DrawSelection(canvas, TMmPoint(0, 0), 1);
        // DrawSelection restores the pen's colour and mode, so later drawing on the same canvas is
        // not left inverting.
        EXPECT_EQ(canvas.Pen.Color, clRed);
        EXPECT_EQ(canvas.Pen.Mode, pmCopy);
        // A solid outline inverts every pixel along the top edge, a dotted one some.
        int black = 0;
        for (int x = 0; x < 50; ++x)
            black += image.pixel(x, 0) == qRgb(0, 0, 0);
        if (current)
            EXPECT_EQ(black, 50);
        else
            EXPECT_TRUE(black > 10 && black < 40) << black;
        // Inverting the same pixels again restores them, which is how a selection outline is
        // erased.
        bg.DrawSelection(canvas, TMmPoint(0, 0), 1);
        EXPECT_EQ(image, before);
    }
}

TEST(BackgroundObject, EmptyBackgroundStreamsAZeroLengthPicture)
{
    TBackgroundObject bg;
    bg.SetRight(128);
    bg.SetBottom(128);
    // Right is set twice with the same value; Left and Top at 0 do not appear in the expected
    // stream, only Right and Bottom.
    bg.SetRight(128);
    bg.SetTop(0);
    bg.SetLeft(0);
    // The signature bytes, the class name, a zero byte, each property as name, type byte and
    // value, the Bitmap property with a zero length, and two zero bytes closing the stream.
    const std::vector<uint8_t> expected = Concat({{'T', 'P', 'F', '0'},
                                                  ShortStr("TBackgroundObject"),
                                                  {0},
                                                  ShortStr("Right"),
                                                  {5},
                                                  Extended128,
                                                  ShortStr("Bottom"),
                                                  {5},
                                                  Extended128,
                                                  ShortStr("Bitmap"),
                                                  {0x0A, 0, 0, 0, 0},
                                                  {0, 0}});
    EXPECT_EQ(Stream(bg), expected);

    TBackgroundObject back;
    auto source = Picture(8, 8);
    back.SetBitmap(source.get());
    back.SetModified(false);
    // Reading the zero-length picture over an 8 x 8 one empties it without marking the object
    // modified.
    ReadInto(expected, back);
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_FALSE(back.IsModified());
    EXPECT_DOUBLE_EQ(back.GetRight(), 128);
}

TEST(BackgroundObject, PictureStreamsAsJpegWithinCodecTolerance)
{
    TBackgroundObject bg;
    auto source = Picture(64, 48);
    bg.SetBitmap(source.get());
    const std::vector<uint8_t> bytes = Stream(bg);
    const std::vector<uint8_t> jpeg = BitmapData(bytes);
    ASSERT_GT(jpeg.size(), 4u);
    // JPEG data begins with the start-of-image marker followed by an APP0 marker, the four bytes
    // checked here.
    EXPECT_EQ(std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 4), (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0}));
    // The stream names no field such as FLeft.
    EXPECT_FALSE(ContainsBytes(bytes, ShortStr("FLeft")));

    TBackgroundObject back;
    ReadInto(bytes, back);
    EXPECT_FALSE(back.IsModified());
    ASSERT_EQ(back.GetBitmap()->Width(), 64);
    ASSERT_EQ(back.GetBitmap()->Height(), 48);
    EXPECT_EQ(back.GetBitmap()->PixelFormat(), pf32bit);
    // JPEG is lossy, so the round trip is checked by the largest difference on any channel of any
    // pixel, allowed up to 12.
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb a = source->Image().pixel(x, y), b = back.GetBitmap()->Image().pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 12);
}

TEST(BackgroundObject, DamagedJpegThrowsAndKeepsThePicture)
{
    TBackgroundObject bg;
    auto source = Picture(64, 48);
    bg.SetBitmap(source.get());
    std::vector<uint8_t> bytes = Stream(bg);
    // Cut the JPEG data in half and fix the Binary length.
    const std::vector<uint8_t> name = ShortStr("Bitmap");
    // it points at the four length bytes, past the name and its type byte.
    auto it = std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) + long(name.size()) + 1;
    const uint32_t len = uint32_t(it[0]) | uint32_t(it[1]) << 8 | uint32_t(it[2]) << 16 | uint32_t(it[3]) << 24;
    // Everything before the length is kept as it was.
    std::vector<uint8_t> cut(bytes.begin(), it);
    const uint32_t half = len / 2;
    for (int i = 0; i < 4; ++i)
        cut.push_back(uint8_t(half >> (8 * i)));
    // Only the first half of the JPEG data follows the new length.
    cut.insert(cut.end(), it + 4, it + 4 + half);
    // Two zero bytes close the stream, as at the end of the expected empty-background stream.
    cut.push_back(0);
    cut.push_back(0);
    TBackgroundObject back;
    auto kept = Picture(5, 5);
    // This picture must survive the failed read.
    back.SetBitmap(kept.get());
    EXPECT_THROW(ReadInto(cut, back), Exception);
    EXPECT_EQ(back.GetBitmap()->Width(), 5);
}

TEST(BackgroundObject, JpegWithoutItsEndMarkerLoads)
{
    // Recoverable damage, as libjpeg only warns about it: the picture is all there.
    TBackgroundObject bg;
    auto source = Picture(64, 48);
    bg.SetBitmap(source.get());
    std::vector<uint8_t> bytes = Stream(bg);
    const std::vector<uint8_t> name = ShortStr("Bitmap");
    auto it = std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) + long(name.size()) + 1;
    const uint32_t len = uint32_t(it[0]) | uint32_t(it[1]) << 8 | uint32_t(it[2]) << 16 | uint32_t(it[3]) << 24;
    // The data must end in the JPEG end-of-image marker, the two bytes this test removes.
    ASSERT_EQ(it[4 + len - 2], 0xFF);
    ASSERT_EQ(it[4 + len - 1], 0xD9);
    std::vector<uint8_t> cut(bytes.begin(), it);
    for (int i = 0; i < 4; ++i)
        cut.push_back(uint8_t((len - 2) >> (8 * i)));
    cut.insert(cut.end(), it + 4, it + 4 + (len - 2));
    cut.insert(cut.end(), it + 4 + len, bytes.end());
    TBackgroundObject back;
    ASSERT_NO_THROW(ReadInto(cut, back));
    ASSERT_EQ(back.GetBitmap()->Width(), 64);
    TBackgroundObject whole;
    ReadInto(bytes, whole);
    // The decoded image must equal the one from the intact stream, not just match its size.
    EXPECT_EQ(back.GetBitmap()->Image(), whole.GetBitmap()->Image());
}

TEST(JPEGImageBitmap, DecodesAtAQuarterForThumbnails)
{
    auto source = Picture(100, 100);
    TJPEGImageBitmap jpeg;
    jpeg.Assign(*source);
    TMemoryStream data;
    // The rewind below is needed to read back what was just written.
    jpeg.SaveToStream(data);
    data.SetPosition(0);
    TJPEGImageBitmap thumb;
    // The quarter scale, set before loading, gives a 25-pixel-wide decode of the 100-pixel
    // picture.
    thumb.SetScale(jsQuarter);
    thumb.LoadFromStream(data);
    EXPECT_EQ(thumb.Width(), 25);
    thumb.SetScale(jsFullSize);
    // Changing the scale after loading gives the full width without loading again.
    EXPECT_EQ(thumb.Width(), 100);
    TMemoryStream none;
    thumb.LoadFromStream(none);
    // An empty stream loads as an empty picture rather than throwing.
    EXPECT_TRUE(thumb.Empty());
}

TEST(ClipartObject, PlacedWithoutAFaceAtItsOwnSize)
{
    TClipartObject clip;
    clip.PlaceDefault(nullptr);  // no picture: nothing happens
    // Without a picture PlaceDefault leaves the bounds alone, so Right keeps its default of 50.
    EXPECT_DOUBLE_EQ(clip.GetRight(), 50);
    auto tall = Picture(100, 300);
    clip.SetBitmap(tall.get());
    clip.PlaceDefault(nullptr);
    EXPECT_DOUBLE_EQ(clip.GetLeft(), 0);
    EXPECT_DOUBLE_EQ(clip.GetTop(), 0);
    // The 100 x 300 picture is placed at the origin with height 25 and width 25 * 100 / 300,
    // keeping its shape.
    EXPECT_NEAR(clip.GetRight(), 25.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(clip.GetBottom(), 25);
}

TEST(ClipartObject, PlacedCentredNearTheTopOfTheFace)
{
    TTemplateCD disc;
    TClipartObject clip;
    auto wide = Picture(400, 200);
    clip.SetBitmap(wide.get());
    clip.PlaceOnTemplate(&disc);
    // The 400 x 200 picture becomes 25 by 12.5 mm, keeping its 2:1 shape, with its centre x at
    // (51.5 + 76.5) / 2 = 64.
    EXPECT_DOUBLE_EQ(clip.GetLeft(), 51.5);
    EXPECT_DOUBLE_EQ(clip.GetTop(), 14.4375);
    EXPECT_DOUBLE_EQ(clip.GetRight(), 76.5);
    EXPECT_DOUBLE_EQ(clip.GetBottom(), 26.9375);
}

TEST(ClipartObject, TransparencyIsStoredOnlyWhenOffAndLeavesModifiedAlone)
{
    TClipartObject clip;
    EXPECT_TRUE(clip.GetTransparent());
    // Transparent is on by default, and then it is not written.
    EXPECT_FALSE(ContainsBytes(Stream(clip), ShortStr("Transparent")));
    clip.SetTransparent(false);
    // Changing transparency does not mark the object modified.
    EXPECT_FALSE(clip.IsModified());
    const std::vector<uint8_t> bytes = Stream(clip);
    // Turned off, it is written with the value byte 0x08, just before the Bitmap property.
    EXPECT_TRUE(ContainsBytes(bytes, Concat({ShortStr("Transparent"), {0x08}, ShortStr("Bitmap")})));

    TClipartObject back;
    ReadInto(bytes, back);
    EXPECT_FALSE(back.GetTransparent());
    EXPECT_FALSE(back.IsModified());
}

TEST(ClipartObject, PictureStreamsAsExactPng)
{
    TClipartObject clip;
    auto source = Picture(37, 23);
    clip.SetBitmap(source.get());
    const std::vector<uint8_t> bytes = Stream(clip);
    const std::vector<uint8_t> png = BitmapData(bytes);
    ASSERT_GT(png.size(), 8u);
    // The eight-byte PNG file signature.
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    EXPECT_FALSE(ContainsBytes(bytes, ShortStr("FLeft")));

    // Reading with no object to fill creates one from the stream's class name, which needs the
    // class registered; the registry is cleared again at the end.
    RegisterNewClass(TClipartObject::StreamClass());
    TMemoryStream s(bytes);
    std::unique_ptr<TComponent> read(ReadComponent(s, nullptr));
    auto* back = dynamic_cast<TClipartObject*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->IsModified());
    ASSERT_EQ(back->GetBitmap()->Width(), 37);
    // PNG is lossless, so every pixel must match exactly, unlike the JPEG background.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(back->GetBitmap()->Image().pixel(x, y), source->Image().pixel(x, y));
    UnregisterAllClasses();
}

TEST(ClipartObject, EmptyClipartStreamsNoPictureAndDamagedPngThrows)
{
    TClipartObject clip;
    const std::vector<uint8_t> bytes = Stream(clip);
    EXPECT_TRUE(BitmapData(bytes).empty());
    TClipartObject back;
    auto kept = Picture(5, 5);
    back.SetBitmap(kept.get());
    // Reading the empty clipart empties the 5 x 5 picture already there.
    ReadInto(bytes, back);
    EXPECT_TRUE(back.IsEmpty());

    auto source = Picture(16, 16);
    clip.SetBitmap(source.get());
    std::vector<uint8_t> damaged = Stream(clip);
    const std::vector<uint8_t> name = ShortStr("Bitmap");
    // it points at the first byte of the PNG data, past the name, the type byte and the four
    // length bytes.
    auto it = std::search(damaged.begin(), damaged.end(), name.begin(), name.end()) + long(name.size()) + 5;
    for (int i = 16; i < 40; ++i)
        it[i] ^= 0x5A;  // inside the header chunk: its checksum fails
    TClipartObject victim;
    victim.SetBitmap(kept.get());
    // The read throws, and the picture already in place stays.
    EXPECT_THROW(ReadInto(damaged, victim), Exception);
    EXPECT_EQ(victim.GetBitmap()->Width(), 5);
}

TEST(ClipartObject, TransparentDrawingLeavesOutTheBottomLeftColour)
{
    // A white picture with a blue cross; its bottom-left pixel is white.
    QImage pic(10, 10, QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int i = 0; i < 10; ++i) {
        pic.setPixel(i, 5, qRgb(0, 0, 255));
        pic.setPixel(5, i, qRgb(0, 0, 255));
    }
    TBitmap source;
    source.SetImage(pic);
    // The same picture is drawn both ways over red: transparent leaves the white out, opaque draws
    // it.
    for (bool transparent : {true, false}) {
        TClipartObject clip;
        clip.SetBitmap(&source);
        clip.SetTransparent(transparent);
        SetBounds(clip, 0, 0, 10, 10);
        QImage image = Filled(40, 40, Qt::red);
        TCanvas canvas(&image);
        // At scale 2 the 10 by 10 mm bounds cover 20 x 20 pixels, so each picture pixel becomes a
        // 2 x 2 block.
        clip.Draw(canvas, false, TMmPoint(0, 0), 2);
        int red = 0, white = 0, blue = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                red += image.pixel(x, y) == qRgb(255, 0, 0);
                white += image.pixel(x, y) == qRgb(255, 255, 255);
                blue += image.pixel(x, y) == qRgb(0, 0, 255);
            }
        // The cross has 10 + 10 - 1 = 19 blue pixels, each drawn as 4.
        EXPECT_EQ(blue, 19 * 4) << transparent;
        // The other 400 - 76 = 324 pixels are white in the picture: with transparency they stay
        // red, without it they are drawn white.
        EXPECT_EQ(red, transparent ? 400 - 76 : 0);
        EXPECT_EQ(white, transparent ? 0 : 400 - 76);
    }
}
