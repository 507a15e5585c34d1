// Pictures under each edition's rules: the clipart's stored format, how a
// picture takes a bitmap, and how a selected picture is shown.
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/EditionProfile.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "single-edition/SingleEditionProfile.h"
#include "support/DocumentObjects.h"
#include "support/StreamBytes.h"
#include <QImage>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

namespace {
using Bytes = std::vector<uint8_t>;

// Pairs a trace label with an edition profile held by reference, so one test body can run under
// each edition's rules from a case table.
struct TEdition {
    const char* Name;
    const TEditionProfile& Profile;
};
}  // namespace

// Each edition's clipart is written, checked for its "Bitmap" property and its picture format's
// leading bytes, then read back by class name; a main-program clipart read after the single
// edition registers its classes must throw.
TEST(PictureVariant, ClipartStreamsInTheEditionsFormat)
{
    // Leading bytes of the stored picture: the JPEG start marker for the single edition, the PNG
    // signature for the main program.
    const Bytes jpeg = {0xFF, 0xD8, 0xFF};
    const Bytes png = {0x89, 'P', 'N', 'G'};
    struct TCase {
        TEdition Edition;
        Bytes Signature;
    };
    const TCase cases[] = {{{"single", SingleEditionProfile()}, jpeg}, {{"main", MainEditionProfile()}, png}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Edition.Name);
        // Registered before reading, so ReadComponent below creates the clipart under this
        // edition; the last block depends on registering again to switch editions.
        c.Edition.Profile.RegisterClasses();
        std::unique_ptr<TClipartObject> clipart(c.Edition.Profile.NewClipart());
        clipart->SetBitmap(FilledBitmap(40, 30, qRgb(30, 60, 90)).get());
        // Set explicitly so the read-back checks that false survives streaming; the next test
        // shows a single-edition clipart left alone reads back transparent.
        clipart->SetTransparent(false);
        TMemoryStream s;
        WriteComponent(s, *clipart);
        // "Bitmap", the binary value's type and length, then the picture.
        const Bytes bytes = s.Bytes();
        EXPECT_TRUE(ContainsBytes(bytes, Concat({ShortStr("Bitmap"), {}})));
        EXPECT_TRUE(ContainsBytes(bytes, c.Signature));

        // Created by name through the edition's registry, under its rules.
        s.SetPosition(0);
        // A null owner leaves the read object to the unique_ptr, which frees it even when an
        // ASSERT below returns early.
        std::unique_ptr<TComponent> read(ReadComponent(s, nullptr));
        auto* copy = dynamic_cast<TClipartObject*>(read.get());
        ASSERT_NE(copy, nullptr);
        // Comparing addresses shows the copy uses the profile's own rules object, not an equal
        // one.
        EXPECT_EQ(&copy->GetRules(), &c.Edition.Profile.Rules());
        EXPECT_FALSE(copy->GetTransparent());
        EXPECT_EQ(copy->GetBitmap()->Width(), 40);
        EXPECT_EQ(copy->GetBitmap()->Height(), 30);
    }
    // A main-program clipart's PNG is no JPEG to the single edition.
    MainEditionProfile().RegisterClasses();
    std::unique_ptr<TClipartObject> mainClipart(MainEditionProfile().NewClipart());
    mainClipart->SetBitmap(FilledBitmap(8, 8, qRgb(1, 2, 3)).get());
    TMemoryStream s;
    WriteComponent(s, *mainClipart);
    SingleEditionProfile().RegisterClasses();
    s.SetPosition(0);
    // Wrapping the result in a unique_ptr frees the object if the read does not throw as expected.
    EXPECT_THROW(std::unique_ptr<TComponent>(ReadComponent(s, nullptr)), std::exception);
}

// A white 16x16 picture with a black square over 4..11 is stored as JPEG, which turns some white
// into near-white; the read-back clipart keys out every pixel whose channels all lie within the
// tolerance of the decoded pixel at (0, 15).
TEST(PictureVariant, TransparentClipartKeysOnTheDecodedBottomLeftPixel)
{
    SingleEditionProfile().RegisterClasses();
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    TBitmap bitmap;
    bitmap.SetImage(picture);
    std::unique_ptr<TClipartObject> clipart(SingleEditionProfile().NewClipart());
    clipart->SetBitmap(&bitmap);
    TMemoryStream s;
    WriteComponent(s, *clipart);
    s.SetPosition(0);
    std::unique_ptr<TComponent> read(ReadComponent(s, nullptr));
    auto* copy = dynamic_cast<TClipartObject*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetTransparent());
    // Bounds 0..16 drawn at scale 1 from origin (0, 0) put each decoded pixel on the same target
    // pixel, so the two images compare one to one.
    copy->SetLeft(0);
    copy->SetTop(0);
    copy->SetRight(16);
    copy->SetBottom(16);
    QImage target(16, 16, QImage::Format_RGB32);
    target.fill(qRgb(255, 0, 0));
    TCanvas canvas(&target);
    copy->Draw(canvas, false, TMmPoint(0, 0), 1);
    // The pixels of the decoded picture's bottom-left colour let the red
    // through, and so do the near-white neighbours JPEG made of the white
    // ground (all joined to it here); every other pixel shows as decoded.
    // The decoded picture keeps its near-white pixels.
    const QImage& decoded = copy->GetBitmap()->Image();
    // (0, 15) is the bottom-left corner, in the white ground, so the key is the ground's decoded
    // colour.
    const QRgb key = decoded.pixel(0, 15);
    constexpr int t = TClipartObject::JpegKeyTolerance;
    int keyed = 0, nearKey = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = decoded.pixel(x, y);
            // The mask drops alpha, so only the colour decides an exact match.
            const bool exact = (p & 0xFFFFFF) == (key & 0xFFFFFF);
            // Per channel, e.g. a key red of 250 and a pixel red of 247 differ by 3 and pass only
            // when the tolerance is at least 3.
            const bool isKey = std::abs(qRed(p) - qRed(key)) <= t && std::abs(qGreen(p) - qGreen(key)) <= t &&
                               std::abs(qBlue(p) - qBlue(key)) <= t;
            keyed += exact;
            nearKey += isKey && !exact;
            EXPECT_EQ(target.pixel(x, y), isKey ? qRgb(255, 0, 0) : p) << x << "," << y;
        }
    // Both counts above zero prove keying matches the exact colour and also uses the tolerance.
    EXPECT_GT(keyed, 0);
    EXPECT_GT(nearKey, 0);
    // The black square's centre must not be keyed: red under 40 shows it was drawn dark, not as
    // the red fill.
    EXPECT_LT(qRed(target.pixel(8, 8)), 40);
}

// Handing a picture its own bitmap marks it modified in the single edition only; in both it keeps
// the 5x5 picture, and a null bitmap empties it.
TEST(PictureVariant, SettingItsOwnBitmapMarksModifiedOnlyInTheSingleEdition)
{
    struct TCase {
        TEdition Edition;
        bool Marks;
    };
    for (const TCase& c :
         {TCase{{"single", SingleEditionProfile()}, true}, TCase{{"main", MainEditionProfile()}, false}}) {
        auto picture = std::make_unique<TBackgroundObject>();
        picture->SetRules(c.Edition.Profile.Rules());
        picture->SetBitmap(FilledBitmap(5, 5, qRgb(9, 9, 9)).get());
        picture->SetModified(false);
        picture->SetBitmap(picture->GetBitmap());
        EXPECT_EQ(picture->IsModified(), c.Marks) << c.Edition.Name;
        EXPECT_EQ(picture->GetBitmap()->Width(), 5) << c.Edition.Name;
        picture->SetBitmap(nullptr);
        EXPECT_TRUE(picture->IsEmpty());
    }
}

// Single edition: a selected picture gets inverted corner handles and no edge, a current one a
// dotted edge; main program: dotted when selected, solid when current.
TEST(PictureVariant, SelectionLook)
{
    // A picture from (10, 10) to (60, 40) at one unit per mm on white.
    struct TCase {
        TEdition Edition;
        bool Current;
        bool CornerHandle;  // the 2 mm square about the corner inverted
        int EdgeInk;        // -1: none, 0: dotted, 1: solid along the top edge
    };
    const TCase cases[] = {
        {{"single", SingleEditionProfile()}, false, true, -1},
        {{"single", SingleEditionProfile()}, true, false, 0},
        {{"main", MainEditionProfile()}, false, false, 0},
        {{"main", MainEditionProfile()}, true, false, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Edition.Name << (c.Current ? " current" : " selected"));
        std::unique_ptr<TClipartObject> picture(c.Edition.Profile.NewClipart());
        picture->SetLeft(10);
        picture->SetTop(10);
        picture->SetRight(60);
        picture->SetBottom(40);
        picture->SetSelected(true);
        picture->FCurrent = c.Current;
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        TCanvas canvas(&image);
        picture->DrawSelection(canvas, TMmPoint(0, 0), 1);
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        // The handle about (10, 10) covers 9..10, so (9, 9) is black only with handles while (8,
        // 8) stays white; (61, 41) lies outside every handle and edge.
        EXPECT_EQ(image.pixel(9, 9), c.CornerHandle ? black : white);
        EXPECT_EQ(image.pixel(61, 41), white);
        if (c.CornerHandle) {
            EXPECT_EQ(image.pixel(60, 40), black);
            EXPECT_EQ(image.pixel(10, 40), black);
            EXPECT_EQ(image.pixel(8, 8), white);
        }
        int inked = 0;
        // x from 15 to 54 keeps clear of the corner handles: a dotted edge inks some of these 40
        // pixels on row 10, a solid one all 40.
        for (int x = 15; x < 55; ++x)
            inked += image.pixel(x, 10) == black;
        if (c.EdgeInk < 0)
            EXPECT_EQ(inked, 0);
        else if (c.EdgeInk == 0)
            EXPECT_TRUE(inked > 0 && inked < 40) << inked;
        else
            EXPECT_EQ(inked, 40);
    }
}
