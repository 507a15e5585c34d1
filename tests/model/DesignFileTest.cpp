// Design files end to end: the sections as written, the thumbnail section,
// a full round trip of every object kind on every face, the outcomes of
// loading damaged or foreign files, failed saves, and the built-in sample.
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/FileBlock.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/ModelSetInfo.h"
#include "model/Template.h"
#include "model/TextObject.h"
#include "model/Version.h"
#include "model/Zlib.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/Exception.h"
#include "platform/files/FileError.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "support/DesignFileBytes.h"
#include "support/SampleDesign.h"
#include "support/SaveReference.h"
#include "support/DocumentObjects.h"
#include <gtest/gtest.h>
#include "support/RawNames.h"
#include "support/TestFiles.h"
#include <cerrno>
#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <sys/stat.h>
#include <memory>

namespace {
using Bytes = std::vector<uint8_t>;

// Inflates a whole zlib stream in memory. A failure marks the test failed but still returns
// whatever was written.
Bytes Inflate(const Bytes& packed)
{
    TMemoryStream in(packed), out;
    EXPECT_EQ(TZlib().Decompress(in, out), 0);
    return out.Bytes();
}

// Compresses at level 1, the level whose zlib header 0x78 0x01 the tests expect in written files.
Bytes Deflate(const Bytes& plain)
{
    TMemoryStream in(plain), out;
    EXPECT_EQ(TZlib().Compress(in, out, 1), 0);
    return out.Bytes();
}

// The three sections of a design file, compressed and inflated; fails the
// test unless the lengths account for every byte.
struct TSections {
    Bytes Packed[3];
    Bytes Plain[3];
};

// Each section is a 4-byte little-endian length followed by that many bytes. For example, a file
// starting 0x2F,0,0,0 has a 47-byte first section, and the next length sits at offset 51. On a
// short or negative length it returns the sections read so far and leaves the rest empty.
TSections Split(const Bytes& file)
{
    TSections s;
    size_t p = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(p + 4, file.size());
        if (p + 4 > file.size())
            return s;
        // The length is read as signed, so 0xFFFFFFFF becomes -1 and is rejected before it is
        // converted to size_t.
        const int32_t n = GetLittleEndianInt(&file[p]);
        EXPECT_GE(n, 0);
        EXPECT_LE(p + 4 + size_t(n), file.size());
        if (n < 0 || p + 4 + size_t(n) > file.size())
            return s;
        s.Packed[i] = Bytes(file.begin() + long(p + 4), file.begin() + long(p + 4 + size_t(n)));
        s.Plain[i] = Inflate(s.Packed[i]);
        p += 4 + size_t(n);
    }
    // Bytes left after the third section fail the test.
    EXPECT_EQ(p, file.size());
    return s;
}

// Joins the sections as given, each with its length prefix, and compresses nothing. Three empty
// sections give twelve zero bytes.
Bytes Join(const Bytes (&sections)[3])
{
    Bytes file;
    for (const Bytes& s : sections) {
        uint8_t n[4];
        PutLittleEndianInt(n, int32_t(s.size()));
        file.insert(file.end(), n, n + 4);
        file.insert(file.end(), s.begin(), s.end());
    }
    return file;
}

// A busy pattern that varies with the seed, for cliparts whose pixels must come back exact.
QImage Pattern(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 37 + seed * 11) & 255, (y * 53 + seed * 7) & 255, (x * y + seed) & 255));
    return image;
}

// Smooth gradients for backgrounds, which go through JPEG; they keep the round-trip error within
// the tolerance checked later.
QImage Smooth(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, (seed * 40) & 255));
    return image;
}

std::unique_ptr<TBitmap> BitmapOf(const QImage& image)
{
    auto b = std::make_unique<TBitmap>();
    b->SetImage(image);
    return b;
}

class DesignFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentClasses();
        ASSERT_TRUE(FDir.isValid());
    }
    AnsiString PathOf(const char* name) const { return FDir.filePath(name).toStdString(); }
    // Writes the bytes into the test's temporary directory and returns the path. Reusing a name
    // overwrites the earlier file.
    AnsiString WriteBytes(const char* name, const Bytes& bytes) const
    {
        const AnsiString path = PathOf(name);
        WriteFileBytes(path, bytes);
        return path;
    }

    QTemporaryDir FDir;
};

// Fills every face with a background picture, two cliparts and two texts
// whose properties all differ from their defaults and from face to face.
void FillEveryFace(TModelSet& set)
{
    // Every value depends on f, t or c, so a round trip that swapped faces or objects would show
    // up as a mismatch.
    for (int f = 0; f < TModelSet::FaceCount; ++f) {
        TModel* face = set.GetFace(f);
        TBackgroundObject* bg = face->GetBackground();
        bg->SetBitmap(BitmapOf(Smooth(40 + f, 30, f)).get());
        bg->SetLeft(1.5 + f);
        bg->SetTop(-2.25);
        bg->SetRight(100.125);
        bg->SetBottom(90.0 + f);
        for (int c = 0; c < 2; ++c) {
            auto* clip = new TClipartObject(nullptr);
            clip->SetBitmap(BitmapOf(Pattern(7 + c, 5 + f, f * 2 + c)).get());
            clip->SetTransparent(c == 1);
            clip->SetLeft(3 + c);
            clip->SetTop(4 + f);
            clip->SetRight(20.5 + c);
            clip->SetBottom(30.75);
            face->AddClipart(clip);
        }
        for (int t = 0; t < 2; ++t) {
            auto* text = new TTextObject(nullptr);
            text->SetLeft(10.1 + f);
            text->SetTop(20.2 + t);
            text->SetRight(60.3);
            text->SetBottom(70.4 + f);
            text->SetFontName(t == 0 ? "Times New Roman" : "Courier New");
            text->SetFontSize(9 + f);
            // A negative font height, which must survive as it is.
            text->SetFontHeight(-12 - f);
            text->SetFontColor(t == 0 ? TColor(0x0000FF) : TColor(0x123456 + f));
            text->SetAlignment(t == 0 ? taCenter : taRightJustify);
            text->SetRotation(450 + f);
            text->SetFontCharset(uint8_t(1 + f));
            text->SetFontPitch(t == 0 ? fpFixed : fpVariable);
            text->SetCircleText(t == 1);
            text->SetCircleTextStartAngle(0.5 + f * 0.1);
            text->SetCircleTextOutward(t == 1);
            TFontStyles style;
            style.Include(t == 0 ? fsBold : fsItalic);
            style.Include(t == 0 ? fsStrikeOut : fsUnderline);
            text->SetFontStyle(style);
            text->Lines().Add("Face " + std::to_string(f) + " text " + std::to_string(t));
            text->Lines().Add("");
            text->Lines().Add(AnsiString(300, char('a' + f)));  // an LString line
            // Ends in one byte above 127 to check that non-ASCII bytes pass through unchanged.
            text->Lines().Add("Caf\xE9");
            face->AddText(text);
        }
    }
}
}

TEST_F(DesignFile, SectionsAsWritten)
{
    TModelSet set;
    const AnsiString path = PathOf("plain.tvd");
    // Any change marks the set modified. Saving records the path and clears the flag.
    set.GetCD1()->GetBackground()->SetLeft(1);
    ASSERT_TRUE(set.IsModified());
    set.SaveToFile(path);
    EXPECT_EQ(set.GetFileName(), path);
    EXPECT_FALSE(set.IsModified());

    const Bytes file = ReadBytes(QString::fromStdString(path));
    ASSERT_GE(file.size(), 6u);
    // The first length is 0x2F, i.e. 47 packed bytes, which inflate to the 45 checked next; the
    // zlib header follows at offset 4.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{0x2F, 0, 0, 0, 0x78, 0x01}));
    const TSections s = Split(file);
    EXPECT_EQ(s.Plain[0].size(), 45u);
    // Every section is a zlib stream at level 1.
    for (const Bytes& packed : s.Packed)
        EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 2), (Bytes{0x78, 0x01}));

    // The set's section names the file it was saved to, before its faces.
    Bytes head = {'T', 'P', 'F', '0', 9, 'T', 'M', 'o', 'd', 'e', 'l', 'S', 'e', 't', 0, 8};
    // After "TPF0" comes the length-prefixed class name (9, "TModelSet"), an empty object name,
    // then "FileName" with its length 8.
    for (char c : AnsiString("FileName"))
        head.push_back(uint8_t(c));
    // Type byte 6, then a one-byte length, so this expected prefix assumes a path shorter than 256
    // bytes.
    head.push_back(6);
    head.push_back(uint8_t(path.size()));
    for (char c : path)
        head.push_back(uint8_t(c));
    // The explicit length 19 is needed because the literal holds a NUL: 1 + 10 + 1 + 6 + 1 bytes.
    for (char c : AnsiString("\x0AObjectList\x06TModel\x00", 19))
        head.push_back(uint8_t(c));
    ASSERT_GE(s.Plain[2].size(), head.size());
    EXPECT_EQ(Bytes(s.Plain[2].begin(), s.Plain[2].begin() + long(head.size())), head);
}

TEST_F(DesignFile, ThumbnailSectionIsAn84x84BmpAt32And24Bits)
{
    for (TPixelFormat format : {pfDevice, pf24bit}) {
        TModelSet set;
        set.GetCD1()->GetBackground()->SetBitmap(BitmapOf(Smooth(20, 20, 3)).get());
        set.GetInfo()->GetBitmap()->SetPixelFormat(format);
        TMemoryStream out;
        set.WriteToStream(out);
        const TSections s = Split(out.Bytes());
        const int bits = format == pf24bit ? 24 : 32;
        // 54 header bytes plus 84 rows of 84 pixels. A 24-bit row is 252 bytes, a multiple of 4,
        // so no row padding is added: 21222 or 28278 bytes in all.
        const uint32_t bmpSize = format == pf24bit ? 54 + 84 * 3 * 84 : 54 + 84 * 4 * 84;
        // "TPF0", class, name, "Bitmap.Data", Binary(4 + S), S, the BMP, "FBitmap", 0, 0.
        EXPECT_EQ(s.Plain[1].size(), 4 + 14 + 1 + 12 + 1 + 4 + 4 + bmpSize + 8 + 1 + 1) << bits;
        // The BMP starts 40 bytes in: 4 + 14 + 1 + 12 + 1 + 4 + 4.
        const size_t bmp = 4 + 14 + 1 + 12 + 1 + 4 + 4;
        ASSERT_GT(s.Plain[1].size(), bmp + 54);
        EXPECT_EQ(s.Plain[1][bmp], 'B');
        EXPECT_EQ(s.Plain[1][bmp + 1], 'M');
        // Offset 28 of a BMP holds the bits per pixel.
        EXPECT_EQ(s.Plain[1][bmp + 28], bits);

        TModelSetInfo info;
        TMemoryStream in(s.Plain[1]);
        ReadComponent(in, &info);
        // Reading back must consume the section exactly and give the same image.
        EXPECT_EQ(in.Position(), in.Size());
        ASSERT_EQ(info.GetBitmap()->Width(), 84);
        ASSERT_EQ(info.GetBitmap()->Height(), 84);
        EXPECT_EQ(info.GetBitmap()->Image(), set.GetInfo()->GetBitmap()->Image()) << bits;
    }
}

TEST_F(DesignFile, EveryPropertyOfEveryObjectOnEveryFaceSurvives)
{
    TModelSet set;
    FillEveryFace(set);
    const AnsiString path = PathOf("full.tvd");
    set.SaveToFile(path);

    TModelSet read;
    EXPECT_EQ(read.LoadFromFile(path), loComplete);
    EXPECT_EQ(read.GetFileName(), path);
    for (int f = 0; f < TModelSet::FaceCount; ++f) {
        SCOPED_TRACE("face " + std::to_string(f));
        TModel* a = set.GetFace(f);
        TModel* b = read.GetFace(f);
        // Template classes are compared by name only.
        EXPECT_EQ(b->GetTemplate()->ClassName(), a->GetTemplate()->ClassName());

        TBackgroundObject* ab = a->GetBackground();
        TBackgroundObject* bb = b->GetBackground();
        EXPECT_EQ(bb->GetBounds(), ab->GetBounds());
        EXPECT_EQ(bb->GetLeft(), ab->GetLeft());
        EXPECT_EQ(bb->GetBottom(), ab->GetBottom());
        // JPEG: same size, pixels close.
        const QImage aj = ab->GetBitmap()->Image(), bj = bb->GetBitmap()->Image();
        ASSERT_EQ(bj.size(), aj.size());
        int worst = 0;
        for (int y = 0; y < aj.height(); ++y)
            for (int x = 0; x < aj.width(); ++x)
                worst = std::max({worst, std::abs(qRed(aj.pixel(x, y)) - qRed(bj.pixel(x, y))),
                                  std::abs(qGreen(aj.pixel(x, y)) - qGreen(bj.pixel(x, y))),
                                  std::abs(qBlue(aj.pixel(x, y)) - qBlue(bj.pixel(x, y)))});
        // 24 is the largest per-channel error accepted from the JPEG background.
        EXPECT_LE(worst, 24);

        ASSERT_EQ(b->GetClipartCount(), 2);
        for (int c = 0; c < 2; ++c) {
            TClipartObject* ac = a->GetClipart(c);
            TClipartObject* bc = b->GetClipart(c);
            EXPECT_EQ(bc->GetLeft(), ac->GetLeft());
            EXPECT_EQ(bc->GetTop(), ac->GetTop());
            EXPECT_EQ(bc->GetRight(), ac->GetRight());
            EXPECT_EQ(bc->GetBottom(), ac->GetBottom());
            EXPECT_EQ(bc->GetTransparent(), ac->GetTransparent());
            // PNG: the very same pixels.
            EXPECT_EQ(bc->GetBitmap()->Image().convertToFormat(QImage::Format_RGB32),
                      ac->GetBitmap()->Image().convertToFormat(QImage::Format_RGB32));
        }

        ASSERT_EQ(b->GetTextCount(), 2);
        for (int t = 0; t < 2; ++t) {
            TTextObject* at = a->GetText(t);
            TTextObject* bt = b->GetText(t);
            EXPECT_EQ(bt->GetLeft(), at->GetLeft());
            EXPECT_EQ(bt->GetTop(), at->GetTop());
            EXPECT_EQ(bt->GetRight(), at->GetRight());
            EXPECT_EQ(bt->GetBottom(), at->GetBottom());
            EXPECT_EQ(bt->GetFontName(), at->GetFontName());
            EXPECT_EQ(bt->GetFontSize(), at->GetFontSize());
            EXPECT_EQ(bt->GetFontHeight(), at->GetFontHeight());
            EXPECT_EQ(bt->GetFontColor(), at->GetFontColor());
            EXPECT_EQ(bt->GetAlignment(), at->GetAlignment());
            EXPECT_EQ(bt->GetRotation(), at->GetRotation());
            EXPECT_EQ(bt->GetFontCharset(), at->GetFontCharset());
            EXPECT_EQ(bt->GetFontPitch(), at->GetFontPitch());
            EXPECT_EQ(bt->GetCircleText(), at->GetCircleText());
            EXPECT_EQ(bt->GetCircleTextStartAngle(), at->GetCircleTextStartAngle());
            EXPECT_EQ(bt->GetCircleTextOutward(), at->GetCircleTextOutward());
            EXPECT_EQ(bt->GetFontStyle(), at->GetFontStyle());
            EXPECT_EQ(bt->Lines().Text(), at->Lines().Text());
            // Four lines, including the empty one, so empty lines are kept.
            EXPECT_EQ(bt->Lines().Count(), 4);
        }
    }
}

TEST_F(DesignFile, LoadOutcomes)
{
    // A design whose CD 1 and CD 2 hold a text each, to be damaged.
    TModelSet source;
    for (TModel* face : {source.GetCD1(), source.GetCD2()}) {
        auto* t = new TTextObject(nullptr);
        t->Lines().Add("kept");
        face->AddText(t);
    }
    // The name stored in the stream differs from where the file is written. A complete load must
    // take the path it was opened from.
    source.SetFileName("/elsewhere/stored.tvd");
    TMemoryStream whole;
    source.WriteToStream(whole);
    const TSections good = Split(whole.Bytes());

    // The label-set section cut inside CD 2 (after its template).
    const Bytes& plain = good.Plain[2];
    // Length byte 11 followed by "TTemplateCD". The second match starts CD 2, so the search for it
    // begins after the first match.
    const Bytes cd2 = {11, 'T', 'T', 'e', 'm', 'p', 'l', 'a', 't', 'e', 'C', 'D'};
    auto first = std::search(plain.begin(), plain.end(), cd2.begin(), cd2.end());
    auto second = std::search(first + 1, plain.end(), cd2.begin(), cd2.end());
    ASSERT_NE(second, plain.end());
    // Cut 20 bytes after CD 2's class name begins: its 12 bytes plus 8 more. The cut is
    // recompressed, so the zlib stream is valid while the content is incomplete.
    Bytes cut[3] = {good.Packed[0], good.Packed[1], Deflate(Bytes(plain.begin(), second + 20))};
    // The same section naming a class no program of ours has at CD 2: no
    // design of the other program either.
    Bytes renamed = plain;
    const size_t at = size_t(second - plain.begin());
    // Indices 10 and 11 are the "CD" of the class name, which becomes "TTemplateXY".
    renamed[at + 10] = 'X';
    renamed[at + 11] = 'Y';
    Bytes unknownClass[3] = {good.Packed[0], good.Packed[1], Deflate(renamed)};
    // A third length beyond the end of the file.
    Bytes overlong = whole.Bytes();
    // Third length offset: 4 + first section + 4 + second section.
    const size_t n3At = 8 + good.Packed[0].size() + good.Packed[1].size();
    // One byte more than the file holds after this length.
    PutLittleEndianInt(&overlong[n3At], int32_t(good.Packed[2].size() + 1));

    // Another minor version still loads.
    TVersion seven;
    seven.SetMajorVersion(1);
    seven.SetMinorVersion(7);
    seven.SetStringID("tvd");
    Bytes minorSeven[3] = {CompressedComponent(seven), good.Packed[1], good.Packed[2]};

    struct TCase {
        const char* Name;
        Bytes File;
        bool Throws;
        TLoadOutcome Outcome;
        int CD1Texts;
    };
    // The cases that throw leave the set untouched. Damaged loads keep CD 1's text when the
    // label-set section got that far (none when its length overruns), but they keep the former
    // file name.
    const TCase cases[] = {
        {"three bytes", {0x2F, 0, 0}, true, loComplete, 0},
        {"first length beyond the file", {0x30, 0, 0, 0, 0x78, 0x01, 0, 0}, true, loComplete, 0},
        {"negative first length", {0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x01}, true, loComplete, 0},
        {"empty file", {}, true, loComplete, 0},
        {"business edition", DesignFileBytes(1, 0, "tvb", nullptr), false, loIncompatible, 0},
        {"major version 2", DesignFileBytes(2, 0, "tvd", nullptr), false, loIncompatible, 0},
        {"minor version differs", Join(minorSeven), false, loComplete, 1},
        {"label-set section cut inside CD 2", Join(cut), false, loDamaged, 1},
        {"label-set section names an unknown class", Join(unknownClass), false, loDamaged, 1},
        {"third length beyond the file", overlong, false, loDamaged, 0},
        {"whole", whole.Bytes(), false, loComplete, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const AnsiString path = WriteBytes("case.tvd", c.File);
        TModelSet set;
        set.SetFileName("before.tvd");
        // A known name with the modified flag cleared, so each case can check whether the load
        // replaced them.
        set.SetModified(false);
        if (c.Throws) {
            try {
                (void)set.LoadFromFile(path);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, "Invalid File Format");
            }
            EXPECT_EQ(set.GetFileName(), "before.tvd");
            EXPECT_TRUE(set.GetCD1()->IsEmpty());
            continue;
        }
        const TLoadOutcome outcome = set.LoadFromFile(path);
        EXPECT_EQ(outcome, c.Outcome);
        EXPECT_EQ(set.GetFileName(), outcome == loComplete ? path : AnsiString("before.tvd"));
        EXPECT_EQ(set.GetCD1()->GetTextCount(), c.CD1Texts);
        // Every face but CD 1 and index 3 must hold nothing.
        for (int i = 1; i < TModelSet::FaceCount; ++i) {
            if (i != 3) {
                EXPECT_TRUE(set.GetFace(i)->IsEmpty()) << i;
            }
        }
    }

    // A file that is not there at all, a folder and a pipe (which must not
    // wait for a writer) are no design files; the open says why, where the
    // system gave a reason.
    ASSERT_EQ(mkfifo(PathOf("pipe.tvd").c_str(), 0600), 0);
    const struct {
        AnsiString path;
        int error;
    } unopened[] = {{PathOf("missing.tvd"), ENOENT}, {PathOf(""), EISDIR}, {PathOf("pipe.tvd"), 0}};
    for (const auto& c : unopened) {
        SCOPED_TRACE(c.path);
        TModelSet set;
        try {
            (void)set.LoadFromFile(c.path);
            ADD_FAILURE() << "no exception";
        } catch (const EFileError& e) {
            EXPECT_EQ(e.Failure, TFileFailure::Open);
            EXPECT_EQ(e.Path, c.path);
            EXPECT_EQ(e.SystemError, c.error);
        }
    }
}

TEST_F(DesignFile, MalformedVersionSectionThrowsTheReadersError)
{
    // A version section holding a property named "Bad"; the other two sections are empty, so Join
    // writes zero lengths for them.
    Bytes bad[3] = {
        Deflate({'T', 'P', 'F', '0', 8, 'T', 'V', 'e', 'r', 's', 'i', 'o', 'n', 0, 3, 'B', 'a', 'd', 2, 1, 0, 0}),
        {},
        {}};
    const AnsiString path = WriteBytes("badversion.tvd", Join(bad));
    TModelSet set;
    EXPECT_THROW((void)set.LoadFromFile(path), Exception);
    // The reader's own exception comes through, and the fresh set keeps its empty name.
    EXPECT_EQ(set.GetFileName(), "");
}

namespace {
// A text whose writing fails, to make a save fail while the sections are built.
class TFailingText : public TTextObject {
protected:
    // Throws while the object list is written. The save reports its own message instead, as
    // checked further on.
    void WriteObjectList(TWriter&) override { throw Exception("disk full of lines"); }
};
}

TEST_F(DesignFile, FailedSavesLeaveTheFormerFileAndNoTrace)
{
    // A folder that does not exist: no file, nothing left in the parent.
    {
        TModelSet set;
        set.GetCD1()->GetBackground()->SetLeft(2);
        const AnsiString path = PathOf("missing/label.tvd");
        // The path is recorded even though the save failed. The set stays modified, and the
        // directory stays empty, so no partial or temporary file is left.
        EXPECT_THROW(set.SaveToFile(path), Exception);
        EXPECT_EQ(set.GetFileName(), path);
        EXPECT_TRUE(set.IsModified());
        EXPECT_TRUE(QDir(FDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
    // A failure while the sections are built: the former file stays as it was.
    {
        const Bytes former = {1, 2, 3, 4, 5};
        const AnsiString path = WriteBytes("former.tvd", former);
        TModelSet set;
        set.GetTrayCard()->GetBackground()->SetLeft(3);
        set.GetTrayCard()->AddText(new TFailingText);
        try {
            set.SaveToFile(path);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Could not allocate stream. Out of memory?");
        }
        EXPECT_EQ(set.GetFileName(), path);
        EXPECT_TRUE(set.IsModified());
        // The former bytes are unchanged, and former.tvd is the only entry, so no temporary file
        // is left beside it.
        EXPECT_EQ(ReadBytes(QString::fromStdString(path)), former);
        EXPECT_EQ(QDir(FDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"former.tvd"});
    }
}

// The reference file was written by the label set, under the name of
// the file, as it wrote sections before pictures were encoded side by side
// and sections compressed aside: the same set must still give exactly
// those bytes, every time; and a save writes them. (The single edition's
// set has a reference of its own, checked in its tests.)
TEST_F(DesignFile, SavingGivesTheBytesItAlwaysGave)
{
    TModelSet set;
    FillSaveReferenceSet(set);
    ExpectSavingGivesReference(set, QStringLiteral("designs/SaveReference.tvd"), FDir.path());
}

TEST_F(DesignFile, SampleDesign)
{
    const Bytes fixture = ReadBytes(TAVRUNE_FIXTURES "/designs/SampleDesign.tvd");
    ASSERT_FALSE(fixture.empty());
    // The program carries the same bytes.
    EXPECT_EQ(ReadBytes(SampleDesignResource), fixture);

    const TSections s = Split(fixture);
    EXPECT_EQ(s.Plain[0].size(), 45u);
    EXPECT_EQ(s.Plain[1].size(), 28328u);
    EXPECT_EQ(s.Plain[2].size(), 5525u);
    // The generator still writes the same version and label-set sections.
    const TSections made = Split(MakeSampleDesignFile());
    EXPECT_EQ(made.Plain[0], s.Plain[0]);
    EXPECT_EQ(made.Plain[2], s.Plain[2]);

    // Each section parses to its last byte.
    TVersion version;
    TModelSetInfo info;
    TModelSet parsed;
    // Each root reads its own section: version, set info, label set.
    TComponent* roots[3] = {&version, &info, &parsed};
    for (int i = 0; i < 3; ++i) {
        TMemoryStream in(s.Plain[i]);
        ReadComponent(in, roots[i]);
        EXPECT_EQ(in.Position(), in.Size()) << i;
    }
    EXPECT_EQ(parsed.GetFileName(), SampleDesignFileName);
    EXPECT_EQ(parsed.GetFileName().size(), 50u);

    // As the wizard reads it: the label-set section from the resource.
    TMemoryStream resource(ReadBytes(SampleDesignResource));
    TModelSet set;
    set.ReadFromStream(resource);
    for (int f = 0; f < TModelSet::FaceCount; ++f) {
        TModel* face = set.GetFace(f);
        // Faces 0, 3, 6 and 7 carry six texts each and the rest none. Every background is empty,
        // yet its right edge equals the template's width.
        const bool carriesTexts = f == 0 || f == 3 || f == 6 || f == 7;
        EXPECT_EQ(face->GetTextCount(), carriesTexts ? 6 : 0) << f;
        EXPECT_EQ(face->GetClipartCount(), 0) << f;
        EXPECT_TRUE(face->GetBackground()->IsEmpty()) << f;
        EXPECT_EQ(face->GetBackground()->GetRight(), face->GetTemplate()->GetWidth()) << f;
    }
    TTextObject* tracks = set.GetJewelFront()->GetText(2);
    ASSERT_EQ(tracks->Lines().Count(), 7);
    EXPECT_EQ(tracks->Lines().Strings(0), "Track  #1");
    EXPECT_EQ(tracks->Lines().Strings(6), "Track  #7");
    EXPECT_EQ(set.GetTrayCard()->GetText(5)->Lines().Strings(6), "Track #14");
    // An exact double comparison: the stored value must read back as written.
    EXPECT_EQ(set.GetTrayCard()->GetText(1)->GetLeft(), 68.650);
    EXPECT_TRUE(set.GetCD1()->GetText(0)->GetFontStyle().Contains(fsBold));
    EXPECT_EQ(set.GetCD1()->GetText(0)->GetFontCharset(), 0);
    EXPECT_EQ(set.GetCD1()->GetText(3)->GetFontHeight(), -12);

    // Opened as a file it loads whole.
    TModelSet opened;
    EXPECT_EQ(opened.LoadFromFile(WriteBytes("sample.tvd", fixture)), loComplete);
    EXPECT_EQ(opened.GetTrayCard()->GetTextCount(), 6);
}

TEST_F(DesignFile, ANameThatIsNotUtf8IsSavedAndLoadedUnderItsOwnBytes)
{
    TRemoveContentsOnExit cleanup(FDir);
    // The directory part is encoded by Qt; the appended name holds bytes 0xE9 and 0xFF, which are
    // not valid UTF-8.
    const AnsiString path = QFile::encodeName(FDir.path()).toStdString() + "/Caf\xe9 \xff.tvd";
    TModelSet set;
    set.GetCD1()->GetBackground()->SetLeft(7);
    set.SaveToFile(path);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << "the file has the name it was given";
    std::fclose(f);
    // No file under the name Qt would make of it (U+FFFD for each byte
    // that does not decode).
    const QByteArray mangled = QFile::encodeName(QFile::decodeName(QByteArray::fromStdString(path)));
    ASSERT_NE(mangled.toStdString(), path);
    // No file exists under the altered name, which shows the save used the raw bytes of the path.
    EXPECT_EQ(std::fopen(mangled.constData(), "rb"), nullptr);

    TModelSet read;
    EXPECT_EQ(read.LoadFromFile(path), loComplete);
    EXPECT_EQ(read.GetFileName(), path);
    EXPECT_EQ(read.GetCD1()->GetBackground()->GetLeft(), 7);
}
