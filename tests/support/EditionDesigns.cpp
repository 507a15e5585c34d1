/*
 * Makes saved design files for both editions, with a background picture, a clipart and a text on
 * every face, and damages copies of them in their third, label-set section. Each design is written
 * through its model set into a memory stream. The damage helpers step over the first two
 * length-prefixed sections, inflate the third, let a callback change it, compress it again at
 * level 1 and put it back behind its new length.
 */
#include "support/EditionDesigns.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/FileBlock.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "model/Zlib.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/Stream.h"
#include "single-edition/SingleEditionProfile.h"
#include "support/DocumentObjects.h"
#include <gtest/gtest.h>
#include <QImage>
#include <algorithm>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// A small picture with a dark square on a coloured ground.
std::unique_ptr<TBitmap> Motif(int width, int height, QRgb ground)
{
    auto bitmap = FilledBitmap(width, height, ground);
    QImage image = bitmap->Image();
    // The dark square covers the middle half in each direction; for 40 x 30 that is x 10 to 29 and
    // y 7 to 21.
    for (int y = height / 4; y < height * 3 / 4; ++y)
        for (int x = width / 4; x < width * 3 / 4; ++x)
            image.setPixel(x, y, qRgb(20, 20, 60));
    bitmap->SetImage(std::move(image));
    return bitmap;
}

void Furnish(TModelSet& set, const TEditionProfile& edition)
{
    for (int i = 0; i < set.GetFaceCount(); ++i) {
        TModel* face = set.GetFace(i);
        // The ground's green grows by 10 with each face, so face 0 gets 120 and face 1 gets 130,
        // which keeps the faces' backgrounds apart.
        face->GetBackground()->SetBitmap(Motif(40, 30, qRgb(200, 120 + 10 * i, 40)).get());
        face->GetBackground()->PlaceDefault(face);
        TClipartObject* clipart = edition.NewClipart();
        clipart->SetBitmap(Motif(16, 16, qRgb(255, 255, 255)).get());
        face->AddClipart(clipart);
        clipart->PlaceDefault(face);
        TTextObject* text = edition.NewText();
        // The empty second line gives every text two lines.
        text->Lines().Add("Face " + std::to_string(i + 1));
        text->Lines().Add("");
        text->SetLeft(5);
        text->SetTop(5);
        face->AddText(text);
    }
}

Bytes Saved(TModelSet& set)
{
    TMemoryStream stream;
    set.WriteToStream(stream);
    return stream.Bytes();
}

Bytes Deflated(const Bytes& plain)
{
    TMemoryStream in(plain), out;
    // A non-zero result from the compressor fails the test, but the bytes are still returned and
    // the test goes on.
    EXPECT_EQ(TZlib().Compress(in, out, 1), 0);
    return out.Bytes();
}

}  // namespace

Bytes MakeMainDesignWithPictures()
{
    const TEditionProfile& edition = MainEditionProfile();
    std::unique_ptr<TModelSet> set(edition.NewModelSet());
    Furnish(*set, edition);
    TModel* cd1 = set->GetCD1();
    TClipartObject* opaque = edition.NewClipart();
    opaque->SetBitmap(Motif(12, 20, qRgb(0, 128, 0)).get());
    opaque->SetTransparent(false);
    cd1->AddClipart(opaque);
    cd1->GetText(0)->SetCircleText(true);
    cd1->GetText(0)->SetCircleTextStartAngle(45);
    return Saved(*set);
}

Bytes MakeSingleDesignWithPictures()
{
    const TEditionProfile& edition = SingleEditionProfile();
    std::unique_ptr<TModelSet> set(edition.NewModelSet());
    Furnish(*set, edition);
    return Saved(*set);
}

Bytes WithLabelSetSection(const Bytes& file, const std::function<void(Bytes&)>& edit)
{
    size_t at = 0;
    // Each section is a 4-byte little-endian length followed by that many bytes; with lengths 100
    // and 50 the third section starts at 104 + 54 = 158.
    for (int section = 0; section < 2; ++section)
        at += 4 + size_t(GetLittleEndianInt(&file[at]));
    const size_t length = size_t(GetLittleEndianInt(&file[at]));
    // The file must hold at least three such sections, because the third one's bytes are taken
    // from the file as they stand.
    TMemoryStream packed(Bytes(file.begin() + long(at + 4), file.begin() + long(at + 4 + length))), plain;
    EXPECT_EQ(TZlib().Decompress(packed, plain), 0);
    Bytes section = plain.Bytes();
    edit(section);
    const Bytes repacked = Deflated(section);
    // Only the bytes before the third section are kept, and the new length is written ahead of the
    // recompressed bytes; anything after the third section in the file is dropped.
    Bytes result(file.begin(), file.begin() + long(at));
    uint8_t n[4];
    PutLittleEndianInt(n, int32_t(repacked.size()));
    result.insert(result.end(), n, n + 4);
    result.insert(result.end(), repacked.begin(), repacked.end());
    return result;
}

Bytes WithLabelSetSectionCut(const Bytes& file)
{
    // Halving the inflated bytes and compressing them again leaves a complete zlib stream whose
    // content stops part-way through the label set.
    return WithLabelSetSection(file, [](Bytes& section) { section.resize(section.size() / 2); });
}

Bytes WithClipartPictureSpoiled(const Bytes& file, bool behindSignature)
{
    return WithLabelSetSection(file, [behindSignature](Bytes& section) {
        const std::string name = "TClipartObject";
        const Bytes bitmap = {6, 'B', 'i', 't', 'm', 'a', 'p', 10};
        // The Bitmap property is searched for only after the clipart's class name, so a Bitmap
        // property earlier in the section, such as a background's, is skipped.
        auto clipart = std::search(section.begin(), section.end(), name.begin(), name.end());
        auto data = std::search(clipart, section.end(), bitmap.begin(), bitmap.end());
        ASSERT_NE(data, section.end());
        // The picture's bytes follow the Binary tag's 4-byte length.
        const auto picture = data + long(bitmap.size()) + 4;
        // More than 16 bytes must follow, so both the 2 bytes at the start and the 8 bytes at
        // offset 8 lie inside the section.
        ASSERT_GT(section.end() - picture, 16);
        std::fill_n(picture + (behindSignature ? 8 : 0), behindSignature ? 8 : 2, uint8_t(0));
    });
}
