// The single edition's four-face set and its faces: the face table and page
// positions, the mapping from the face width, the clip that only discs set,
// the thumbnail, and its design files read and written by each edition's
// registry in one process.
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/EditionProfile.h"
#include "model/FileBlock.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/ModelSetInfo.h"
#include "model/TemplateCD.h"
#include "model/TemplateJewelFront.h"
#include "model/TemplateTrayCard.h"
#include "model/Zlib.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/Exception.h"
#include "platform/files/FileError.h"
#include "platform/streams/Stream.h"
#include "single-edition/SingleEditionProfile.h"
#include "single-edition/TextObject.h"
#include "support/DesignFileBytes.h"
#include "support/DocumentObjects.h"
#include "support/SaveReference.h"
#include "support/TestFiles.h"
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>

namespace {
using Bytes = std::vector<uint8_t>;

// The three sections of a design file, inflated.
std::vector<Bytes> PlainSections(const Bytes& file)
{
    // Each section is a 4-byte little-endian length followed by that many bytes of compressed
    // data; at most three sections are read.
    std::vector<Bytes> plain;
    size_t p = 0;
    // The loop stops after three sections, or when fewer than four bytes remain for a length. The
    // length is not checked against the file, so only files the program wrote are passed in.
    while (p + 4 <= file.size() && plain.size() < 3) {
        const size_t n = size_t(GetLittleEndianInt(&file[p]));
        TMemoryStream in(Bytes(file.begin() + long(p + 4), file.begin() + long(p + 4 + n))), out;
        (void)TZlib().Decompress(in, out);
        plain.push_back(out.Bytes());
        // This moves past the length field and the section. For example, a first section of 30
        // bytes puts the second length at byte 34.
        p += 4 + n;
    }
    return plain;
}

// The caller owns the set; the edition decides how many faces it has, 4 for the single edition and
// 8 for the main one in the tests below.
std::unique_ptr<TModelSet> NewSet(const TEditionProfile& edition)
{
    return std::unique_ptr<TModelSet>(edition.NewModelSet());
}

// The text's top is half its left, so a single number places it; for example, left 12 gives top 6.
// The face takes the text through AddText.
void AddText(const TEditionProfile& edition, TModel* face, const char* line, double left)
{
    TTextObject* text = edition.NewText();
    text->Lines().Add(line);
    text->SetLeft(left);
    text->SetTop(left / 2);
    face->AddText(text);
}

// White is what untouched pixels must still be after drawing.
QImage WhiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

class FourFaceSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with the single edition's classes registered, because some tests
        // register the main edition's. The temporary directory must exist before any file is
        // written.
        SingleEditionProfile().RegisterClasses();
        ASSERT_TRUE(FDir.isValid());
    }
    AnsiString PathOf(const char* name) const { return FDir.filePath(name).toStdString(); }
    // Writes the bytes to a file in the temporary directory and returns that path, ready for
    // LoadFromFile.
    AnsiString WriteBytes(const char* name, const Bytes& bytes) const
    {
        WriteFileBytes(PathOf(name), bytes);
        return PathOf(name);
    }

    QTemporaryDir FDir;
};
}  // namespace

// Registering an edition decides which classes the shared class names create, and the last
// registration wins.
TEST_F(FourFaceSet, EachEditionRegistersExactlyItsClasses)
{
    const char* singleClasses[] = {
        "TModelSet", "TModel",    "TGraphicObject", "TBackgroundObject",   "TClipartObject",   "TTextObject",
        "TBitmap",   "TTemplate", "TTemplateCD",    "TTemplateJewelFront", "TTemplateTrayCard"};
    // Creates an object through the registry by name, or null when the name is not registered or
    // has no factory, so each call shows what the name makes at that moment.
    auto make = [](const char* name) {
        const TComponentClass* cls = FindClass(name);
        return std::unique_ptr<TComponent>(cls && cls->Create ? cls->Create(nullptr) : nullptr);
    };

    SingleEditionProfile().RegisterClasses();
    for (const char* name : singleClasses)
        EXPECT_NE(FindClass(name), nullptr) << name;
    // Making a four-face set registers nothing more.
    NewSet(SingleEditionProfile());
    for (const char* name : {"TTemplateCDSpine", "TTemplateCDCase"})
        EXPECT_EQ(FindClass(name), nullptr) << name;
    // Under single registration, the name makes the edition's own text class, and a clipart made
    // by name carries the single edition's rules, compared by address.
    EXPECT_NE(dynamic_cast<single::TTextObject*>(make("TTextObject").get()), nullptr);
    auto set = make("TModelSet");
    ASSERT_NE(dynamic_cast<TModelSet*>(set.get()), nullptr);
    EXPECT_EQ(static_cast<TModelSet*>(set.get())->GetFaceCount(), 4);
    auto clipart = make("TClipartObject");
    EXPECT_EQ(&dynamic_cast<TClipartObject&>(*clipart).GetRules(), &SingleEditionRules());

    // The main program's registry, even with a set made before it was filled.
    auto early = NewSet(MainEditionProfile());
    // Registering the main edition remaps the shared names. Afterwards TTextObject makes exactly
    // the base class and TModelSet makes eight faces, even though the early set was made before
    // this call.
    MainEditionProfile().RegisterClasses();
    for (const char* name : {"TTemplateCDSpine", "TTemplateCDCase", "TTemplateCD"})
        EXPECT_NE(FindClass(name), nullptr) << name;
    auto text = make("TTextObject");
    const TComponent& made = *text;
    // typeid on a reference gives the dynamic type, so a derived single-edition text would fail
    // this check.
    EXPECT_EQ(typeid(made), typeid(TTextObject));
    auto mainSet = make("TModelSet");
    EXPECT_EQ(static_cast<TModelSet*>(mainSet.get())->GetFaceCount(), 8);
}

// Faces come in the order CD 1, CD 2, jewel front, tray card, each with its template, its page
// position in millimetres and the single edition's rules, on a 215.9 by 279.4 mm page.
TEST_F(FourFaceSet, FacesPositionsAndPage)
{
    auto set = NewSet(SingleEditionProfile());
    ASSERT_EQ(set->GetFaceCount(), 4);
    struct TCase {
        TModel* Face;
        const std::type_info& Template;
        TMmPoint Position;
    };
    const TCase cases[] = {
        {set->GetCD1(), typeid(TTemplateCD), {8.5, 10.1}},
        {set->GetCD2(), typeid(TTemplateCD), {79.5, 140.4}},
        {set->GetJewelFront(), typeid(TTemplateJewelFront), {47, 142.4}},
        {set->GetTrayCard(), typeid(TTemplateTrayCard), {30.5, 13.6}},
    };
    for (int i = 0; i < 4; ++i) {
        const TCase& c = cases[i];
        ASSERT_EQ(set->GetFace(i), c.Face) << i;
        const TTemplate& shape = *c.Face->GetTemplate();
        EXPECT_EQ(typeid(shape), c.Template) << i;
        EXPECT_NEAR(c.Face->FPagePosition.X, c.Position.X, 1e-9) << i;
        EXPECT_NEAR(c.Face->FPagePosition.Y, c.Position.Y, 1e-9) << i;
        // The rules object is shared, not copied, so addresses are compared.
        EXPECT_EQ(&c.Face->GetRules(), &SingleEditionRules());
    }
    // This set has no spine or case faces.
    EXPECT_EQ(set->GetCD1Spine(), nullptr);
    EXPECT_EQ(set->GetCD2Case(), nullptr);
    EXPECT_EQ(set->GetPageWidth(), 215.9);
    EXPECT_EQ(set->GetPageHeight(), 279.4);
    EXPECT_FALSE(set->IsModified());
    // Laid out once: no paper changes the positions.
    set->SetPaper(TModelSet::PaperA4);
    set->LayoutA4();
    EXPECT_NEAR(set->GetCD1()->FPagePosition.Y, 10.1, 1e-9);
    EXPECT_EQ(set->GetPageWidth(), 215.9);
    // Changing the paper and laying out again moves nothing and does not mark the set modified.
    EXPECT_FALSE(set->IsModified());
}

// The window extent is the scale times the face's size in millimetres, with the scale a whole
// number: the disc gives 23 × 128 = 2944, and the tray card 18 × 160 = 2880 by 18 × 128 = 2304.
// The main program's tray card has the same proportions but maps at 23.
TEST_F(FourFaceSet, MappingScaleIs3000DivTheFaceWidth)
{
    auto single = NewSet(SingleEditionProfile());
    auto main = NewSet(MainEditionProfile());
    struct TCase {
        const char* Name;
        TModel* Face;
        double Scale;
        int ExtentX, ExtentY;
    };
    const TCase cases[] = {
        {"disc", single->GetCD1(), 23, 2944, 2944},
        {"jewel front", single->GetJewelFront(), 22, 2882, 2882},
        {"tray card", single->GetTrayCard(), 18, 2880, 2304},
        {"main tray card", main->GetTrayCard(), 23, 3680, 2944},
    };
    for (const TCase& c : cases) {
        QImage image = WhiteImage(320, 256);
        TCanvas canvas(&image);
        EXPECT_EQ(c.Face->BeginMapping(canvas), c.Scale) << c.Name;
        EXPECT_EQ(canvas.Handle()->GetWindowExt().cx, c.ExtentX) << c.Name;
        EXPECT_EQ(canvas.Handle()->GetWindowExt().cy, c.ExtentY) << c.Name;
        // Each mapping is closed with the device size before the next case, which uses a fresh
        // canvas.
        c.Face->EndMapping(canvas, 320, 256);
    }

    // Drawn at its own scale, a tray-card picture still fills the device rectangle.
    TModel* tray = single->GetTrayCard();
    // An 8 by 8 red picture used as the background. The red corners show it is stretched to the
    // full 320 by 256 despite the tray card's smaller scale.
    tray->GetBackground()->SetBitmap(FilledBitmap(8, 8, qRgb(200, 0, 0)).get());
    QImage image = WhiteImage(320, 256);
    TCanvas canvas(&image);
    tray->Draw(canvas, 320, 256, TMmPoint(0, 0), {});
    EXPECT_EQ(image.pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(319, 255), qRgb(200, 0, 0));
}

// Disc faces leave a circular clip selected after drawing; rectangular faces set none.
TEST_F(FourFaceSet, OnlyDiscsClipAndTheirClipStays)
{
    auto set = NewSet(SingleEditionProfile());
    for (TModel* face : {set->GetCD1(), set->GetJewelFront(), set->GetTrayCard()})
        face->GetBackground()->SetBitmap(FilledBitmap(8, 8, qRgb(0, 0, 200)).get());
    const QRgb blue = qRgb(0, 0, 200), white = qRgb(255, 255, 255);

    // A disc: 128 mm on 256 pixels; nothing outside the disc and its bleed
    // (64 mm, 128 pixels, and one logical unit) is touched.
    QImage disc = WhiteImage(256, 256);
    TCanvas discCanvas(&disc);
    // 256 pixels for a 128 mm disc is 2 pixels per mm, so the 64 mm radius is 128 pixels. The
    // 130-pixel limit allows for the bleed and one logical unit.
    set->GetCD1()->Draw(discCanvas, 256, 256, TMmPoint(0, 0), {});
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (std::hypot(x + 0.5 - 128, y + 0.5 - 128) > 130) {
                ASSERT_EQ(disc.pixel(x, y), white) << x << "," << y;
            }
    EXPECT_EQ(disc.pixel(128, 128), blue);
    EXPECT_EQ(disc.pixel(128, 3), blue);
    // The clip is left selected: later drawing on the same canvas stays inside the disc.
    discCanvas.Brush.Color = clBlack;
    // The whole canvas is filled black after Draw, yet the corner outside the disc stays white
    // because the disc's clip is still selected.
    discCanvas.FillRect(Rect(0, 0, 256, 256));
    EXPECT_EQ(disc.pixel(0, 0), white);
    EXPECT_EQ(disc.pixel(128, 128), qRgb(0, 0, 0));

    // Rectangles set no clip: the picture reaches every edge, and so does
    // whatever is drawn after it.
    for (TModel* face : {set->GetJewelFront(), set->GetTrayCard()}) {
        QImage image = WhiteImage(200, 160);
        TCanvas canvas(&image);
        face->Draw(canvas, 200, 160, TMmPoint(0, 0), {});
        // The jewel front covers a 160-pixel-wide square on the 200 by 160 device, and the tray
        // card covers the full width, so the far corner checked differs.
        const int w = face == set->GetTrayCard() ? 200 : 160;
        EXPECT_EQ(image.pixel(0, 0), blue);
        EXPECT_EQ(image.pixel(w - 1, 159), blue);
        canvas.Brush.Color = clBlack;
        canvas.FillRect(Rect(0, 0, 200, 160));
        // The black fill reaches the far corner, so drawing these faces left no clip behind.
        EXPECT_EQ(image.pixel(199, 159), qRgb(0, 0, 0));
    }
}

// Only the tray card has content, so the thumbnail must equal that face drawn on a white 84 by 84
// bitmap.
TEST_F(FourFaceSet, ThumbnailShowsTheFirstFaceWithContent)
{
    auto set = NewSet(SingleEditionProfile());
    set->GetTrayCard()->GetBackground()->SetBitmap(FilledBitmap(4, 4, qRgb(0, 150, 0)).get());
    AddText(SingleEditionProfile(), set->GetTrayCard(), "Tray", 20);
    set->RenderThumbnail();

    TBitmap direct;
    direct.SetSize(84, 84);
    direct.Canvas()->Brush.Color = clWhite;
    direct.Canvas()->FillRect(Rect(0, 0, 84, 84));
    // Drawn with the Selection flag so the two images can be compared pixel for pixel.
    set->GetTrayCard()->Draw(*direct.Canvas(), 84, 84, TMmPoint(0, 0), {.Selection = true});
    EXPECT_EQ(set->GetInfo()->GetBitmap()->Image(), direct.Image());
    EXPECT_EQ(set->GetInfo()->GetBitmap()->Image().pixel(83, 83), qRgb(0, 150, 0));
}

// Saving, loading and saving again under the same name gives identical bytes, keeping each face's
// text, its background offset and a rotation.
TEST_F(FourFaceSet, DesignFileRoundTripsByteForByte)
{
    auto set = NewSet(SingleEditionProfile());
    const char* lines[] = {"Disc one", "Disc two", "Front", "Tray"};
    for (int i = 0; i < 4; ++i) {
        AddText(SingleEditionProfile(), set->GetFace(i), lines[i], 10 + i);
        // Setting the background's left to the face index tells the faces apart after the reload.
        set->GetFace(i)->GetBackground()->SetLeft(i);
    }
    set->GetCD2()->GetText(0)->SetRotation(450);
    const AnsiString first = PathOf("first.tvd");
    set->SaveToFile(first);
    const Bytes written = ReadBytes(QString::fromStdString(first));
    // A saved file has three sections, and the first always inflates to 45 bytes here.
    const std::vector<Bytes> plain = PlainSections(written);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].size(), 45u);

    auto loaded = NewSet(SingleEditionProfile());
    // A full load takes the file's name and leaves the set unmodified.
    EXPECT_EQ(loaded->LoadFromFile(first), loComplete);
    EXPECT_EQ(loaded->GetFileName(), first);
    EXPECT_FALSE(loaded->IsModified());
    for (int i = 0; i < 4; ++i) {
        TModel* face = loaded->GetFace(i);
        ASSERT_EQ(face->GetTextCount(), 1) << i;
        EXPECT_NE(dynamic_cast<single::TTextObject*>(face->GetText(0)), nullptr) << i;
        EXPECT_EQ(face->GetText(0)->Lines().Strings(0), lines[i]);
        EXPECT_EQ(face->GetBackground()->GetLeft(), i);
    }
    EXPECT_EQ(loaded->GetCD2()->GetText(0)->GetRotation(), 450);

    // Saved again under the same name, the file is the same to the byte.
    loaded->SaveToFile(first);
    // A byte-for-byte match shows that loading kept every field that saving writes.
    EXPECT_EQ(ReadBytes(QString::fromStdString(first)), written);
}

// Each generation loads the file and saves it straight back without drawing, so the second
// generation reads what the first loaded set wrote. The pictures must keep their sizes and,
// roughly, their colours.
TEST_F(FourFaceSet, PicturesSurviveAReadAndASaveWithoutDrawing)
{
    auto set = NewSet(SingleEditionProfile());
    set->GetTrayCard()->GetBackground()->SetBitmap(FilledBitmap(64, 48, qRgb(10, 120, 240)).get());
    TClipartObject* clipart = SingleEditionProfile().NewClipart();
    clipart->SetBitmap(FilledBitmap(40, 30, qRgb(250, 250, 0)).get());
    clipart->SetTransparent(false);
    set->GetJewelFront()->AddClipart(clipart);
    const AnsiString path = PathOf("pictures.tvd");
    set->SaveToFile(path);

    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        auto loaded = NewSet(SingleEditionProfile());
        ASSERT_EQ(loaded->LoadFromFile(path), loComplete);
        TBitmap* background = loaded->GetTrayCard()->GetBackground()->GetBitmap();
        EXPECT_EQ(background->Width(), 64);
        EXPECT_EQ(background->Height(), 48);
        ASSERT_EQ(loaded->GetJewelFront()->GetClipartCount(), 1);
        TClipartObject* read = loaded->GetJewelFront()->GetClipart(0);
        EXPECT_FALSE(read->GetTransparent());
        EXPECT_EQ(read->GetBitmap()->Width(), 40);
        EXPECT_EQ(read->GetBitmap()->Height(), 30);
        const QRgb p = read->GetBitmap()->Image().pixel(20, 15);
        // The clipart is stored with lossy compression, so its colours are checked only to within
        // 8 levels.
        EXPECT_NEAR(qRed(p), 250, 8);
        EXPECT_NEAR(qBlue(p), 0, 8);
        loaded->SaveToFile(path);
    }
}

TEST_F(FourFaceSet, MainDesignStopsAtItsFirstSpineFace)
{
    // Written by the main program: CD 1 with a moved background, a text on the jewel front.
    MainEditionProfile().RegisterClasses();
    const AnsiString path = PathOf("main.tvd");
    {
        auto main = NewSet(MainEditionProfile());
        main->GetCD1()->GetBackground()->SetLeft(3);
        AddText(MainEditionProfile(), main->GetJewelFront(), "main", 10);
        main->SaveToFile(path);
    }

    SingleEditionProfile().RegisterClasses();
    auto set = NewSet(SingleEditionProfile());
    // A name set in advance shows that a foreign load does not take the file's name.
    set->SetFileName("before.tvd");
    // It stops as a damaged file does, told apart as another edition's.
    EXPECT_EQ(set->LoadFromFile(path), loForeign);
    EXPECT_EQ(set->GetFileName(), "before.tvd");
    // What was read before the stop stays: CD 1 keeps its moved background.
    EXPECT_EQ(set->GetCD1()->GetBackground()->GetLeft(), 3);
    // The main program's second face is a spine, which this edition cannot make.
    const TTemplate& cd2 = *set->GetCD2()->GetTemplate();
    EXPECT_EQ(typeid(cd2), typeid(TTemplateCD));
    // CD 2 keeps the single edition's disc template, and every face after CD 1 stays empty.
    for (TModel* face : {set->GetCD2(), set->GetJewelFront(), set->GetTrayCard()})
        EXPECT_TRUE(face->IsEmpty());
    EXPECT_EQ(set->GetJewelFront()->GetTextCount(), 0);
}

// In the main program, a single-edition file fills the first four faces and then stops as foreign.
TEST_F(FourFaceSet, SingleEditionDesignStopsAfterFourFacesInTheMainProgram)
{
    const AnsiString path = PathOf("single.tvd");
    {
        auto set = NewSet(SingleEditionProfile());
        const char* lines[] = {"one", "two", "front", "tray"};
        for (int i = 0; i < 4; ++i)
            AddText(SingleEditionProfile(), set->GetFace(i), lines[i], 10);
        set->SaveToFile(path);
    }

    MainEditionProfile().RegisterClasses();
    auto main = NewSet(MainEditionProfile());
    main->SetFileName("before.tvd");
    // It stops as a damaged file does, told apart as the other program's.
    EXPECT_EQ(main->LoadFromFile(path), loForeign);
    EXPECT_EQ(main->GetFileName(), "before.tvd");
    // The four faces land in the main program's first four, templates and all.
    const char* expected[] = {"one", "two", "front", "tray"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(main->GetFace(i)->GetTextCount(), 1) << i;
        const TTextObject& text = *main->GetFace(i)->GetText(0);
        // The texts are made by the main registry, so they are exactly the base class.
        EXPECT_EQ(typeid(text), typeid(TTextObject)) << i;
        EXPECT_EQ(main->GetFace(i)->GetText(0)->Lines().Strings(0), expected[i]);
    }
    const TTemplate& tray = *main->GetFace(3)->GetTemplate();
    EXPECT_EQ(typeid(tray), typeid(TTemplateTrayCard));
    // The main program's last four faces get nothing from the file.
    for (int i = 4; i < 8; ++i)
        EXPECT_TRUE(main->GetFace(i)->IsEmpty()) << i;
}

// Damaged inputs either throw Invalid File Format, when the first section cannot be framed, or
// return a damaged or incompatible result. The file name stays unchanged, and whatever was loaded
// still draws and saves.
TEST_F(FourFaceSet, HostileFilesFailCleanly)
{
    // A good file with a text and a clipart, to be damaged.
    auto source = NewSet(SingleEditionProfile());
    AddText(SingleEditionProfile(), source->GetCD1(), "kept", 10);
    TClipartObject* clipart = SingleEditionProfile().NewClipart();
    clipart->SetBitmap(FilledBitmap(16, 16, qRgb(0, 0, 0)).get());
    source->GetCD2()->AddClipart(clipart);
    TMemoryStream whole;
    source->WriteToStream(whole);
    const Bytes good = whole.Bytes();
    const std::vector<Bytes> plain = PlainSections(good);
    ASSERT_EQ(plain.size(), 3u);

    // Compresses at level 1; a return of 0 means success.
    auto deflate = [](const Bytes& bytes) {
        TMemoryStream in(bytes), out;
        EXPECT_EQ(TZlib().Compress(in, out, 1), 0);
        return out.Bytes();
    };
    // Builds a file from the first two sections, deflated again, plus the given third part as it
    // is, each preceded by its 4-byte little-endian length. The third part can therefore be
    // damaged or left uncompressed.
    auto join = [&](const Bytes& third) {
        Bytes file;
        for (const Bytes& s : {deflate(plain[0]), deflate(plain[1]), third}) {
            uint8_t n[4];
            PutLittleEndianInt(n, int32_t(s.size()));
            file.insert(file.end(), n, n + 4);
            file.insert(file.end(), s.begin(), s.end());
        }
        return file;
    };
    // The clipart's JPEG data without its start marker.
    Bytes badJpeg = plain[2];
    // The first match of these bytes in the label-set section is taken as the start of the
    // clipart's picture data.
    const Bytes soi = {0xFF, 0xD8, 0xFF};
    auto at = std::search(badJpeg.begin(), badJpeg.end(), soi.begin(), soi.end());
    ASSERT_NE(at, badJpeg.end());
    // Zeroing the first two bytes removes the picture's start marker.
    at[0] = 0;
    at[1] = 0;
    // The label-set section cut in the middle, and garbage in its place.
    const Bytes cut(plain[2].begin(), plain[2].begin() + long(plain[2].size() / 2));
    Bytes garbage(plain[2].size(), 0xFF);
    // The garbage keeps the section's first 4 bytes, and every byte after them is 0xFF.
    std::copy_n(plain[2].begin(), 4, garbage.begin());
    Bytes overlong = good;
    // n1 and n2 are the stored lengths of the first two sections, so the third length sits at 4 +
    // n1 + 4 + n2 = 8 + n1 + n2. Setting it to the whole file's size claims more bytes than
    // remain.
    const size_t n1 = size_t(GetLittleEndianInt(&good[0]));
    const size_t n2 = size_t(GetLittleEndianInt(&good[4 + n1]));
    PutLittleEndianInt(&overlong[8 + n1 + n2], int32_t(good.size()));

    enum TExpect { Throws, Damaged, Incompatible };
    struct TCase {
        const char* Name;
        Bytes File;
        TExpect Expect;
        int CD1Texts;
    };
    // CD1Texts is the number of texts CD 1 keeps. It is 1 only where the damage lies after that
    // text in the label-set section.
    const TCase cases[] = {
        {"empty file", {}, Throws, 0},
        {"three bytes", {0x2F, 0, 0}, Throws, 0},
        {"negative first length", {0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x01}, Throws, 0},
        {"first length beyond the file", {0x30, 0, 0, 0, 0x78, 0x01, 0, 0}, Throws, 0},
        {"business edition", DesignFileBytes(1, 0, "tvb", nullptr), Incompatible, 0},
        {"damaged clipart picture", join(deflate(badJpeg)), Damaged, 1},
        {"label-set section cut", join(deflate(cut)), Damaged, 1},
        {"label-set section of garbage", join(deflate(garbage)), Damaged, 0},
        {"label-set section not compressed", join(plain[2]), Damaged, 0},
        {"third length beyond the file", overlong, Damaged, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const AnsiString path = WriteBytes("case.tvd", c.File);
        auto set = NewSet(SingleEditionProfile());
        set->SetFileName("before.tvd");
        // Cases that cannot be framed must throw the exception with that message; the others must
        // return the expected result.
        if (c.Expect == Throws) {
            try {
                (void)set->LoadFromFile(path);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, "Invalid File Format");
            }
        } else {
            EXPECT_EQ(set->LoadFromFile(path), c.Expect == Damaged ? loDamaged : loIncompatible);
        }
        // No failure of any kind takes the file's name.
        EXPECT_EQ(set->GetFileName(), "before.tvd");
        EXPECT_EQ(set->GetCD1()->GetTextCount(), c.CD1Texts);
        // Whatever was read draws and saves without an exception.
        for (int i = 0; i < set->GetFaceCount(); ++i) {
            QImage image = WhiteImage(64, 64);
            TCanvas canvas(&image);
            EXPECT_NO_THROW(set->GetFace(i)->Draw(canvas, 64, 64, TMmPoint(0, 0), {.Design = true, .Selection = true}));
        }
        TMemoryStream out;
        EXPECT_NO_THROW(set->WriteToStream(out));
    }

    // A file that is not there: the open fails it with the system's
    // reason, no stale bytes are read.
    auto set = NewSet(SingleEditionProfile());
    try {
        (void)set->LoadFromFile(PathOf("missing.tvd"));
        ADD_FAILURE() << "no exception";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Failure, TFileFailure::Open);
        EXPECT_EQ(e.SystemError, ENOENT);
    }
    uint8_t buffer[4] = {0xAB, 0xAB, 0xAB, 0xAB};
    // The buffer is filled with 0xAB first, to show that the failed read zeroes it rather than
    // leaving old bytes.
    EXPECT_FALSE(ReadFileBlock(PathOf("missing.tvd"), buffer, 4, 0));
    EXPECT_EQ(Bytes(buffer, buffer + 4), Bytes(4, 0));
}

// The single edition's set gives exactly the bytes its reference file was
// written with, every time; and a save writes them.
TEST_F(FourFaceSet, SavingGivesTheBytesItAlwaysGave)
{
    // The set is built directly from the single label-set profile, not through NewSet, and is
    // filled by the shared reference helper before the comparison.
    TModelSet set(nullptr, SingleLabelSetProfile());
    FillSaveReferenceSet(set);
    ExpectSavingGivesReference(set, QStringLiteral("designs/SingleSaveReference.tvd"), FDir.path());
}
