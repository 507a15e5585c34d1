// The label face: its lists, whole-face operations, view geometry, the
// mapping and drawing, copying another face's design, and "ObjectList".
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/TemplateCD.h"
#include "model/TemplateJewelFront.h"
#include "model/TemplateTrayCard.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/Exception.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include "support/DocumentObjects.h"
#include <gtest/gtest.h>
#include <QImage>
#include <functional>
#include <memory>

namespace {
// Builds a one-line text at left, top; the caller either hands it to a face or deletes it.
TTextObject* Text(const AnsiString& line, double left = 10, double top = 20)
{
    auto* t = new TTextObject(nullptr);
    t->SetLeft(left);
    t->SetTop(top);
    t->Lines().Add(line);
    return t;
}

// Builds a clipart holding a 3 x 3 blue bitmap, with all four bounds set.
TClipartObject* Clipart(double left = 1, double top = 2, double right = 30, double bottom = 40)
{
    auto* c = new TClipartObject(nullptr);
    c->SetBitmap(FilledBitmap(3, 3, qRgb(0, 0, 255)).get());
    c->SetLeft(left);
    c->SetTop(top);
    c->SetRight(right);
    c->SetBottom(bottom);
    return c;
}

// A face with a template of the kind T.
template <class T>
std::unique_ptr<TModel> Face()
{
    auto face = std::make_unique<TModel>();
    // The template is created with the face as its owner before it is set on the face.
    face->SetTemplate(new T(face.get()));
    return face;
}

// A stream of a face whose "ObjectList" holds the given template component
// and text-list components, written by hand.
std::vector<uint8_t> FaceStream(TComponent& layout, const std::vector<TComponent*>& texts)
{
    // Writes the stream by hand, so tests can put any component in the template slot and in the
    // text list.
    TMemoryStream s;
    TWriter w(s);
    w.Write("TPF0", 4);
    w.WriteStr("TModel");
    w.WriteStr("");
    w.WriteStr("ObjectList");
    // The first component of ObjectList fills the template's place. A background and an empty list
    // follow it, and then the list of texts.
    w.WriteComponent(layout);
    TBackgroundObject background;
    w.WriteComponent(background);
    w.WriteListBegin();
    w.WriteListEnd();
    w.WriteListBegin();
    for (TComponent* t : texts)
        w.WriteComponent(*t);
    w.WriteListEnd();
    // Two null values end the stream.
    w.WriteValue(vaNull);
    w.WriteValue(vaNull);
    return s.Bytes();
}
}

TEST(Model, NewFaceHasABackgroundAndNoTemplate)
{
    TModel face;
    ASSERT_NE(face.GetBackground(), nullptr);
    EXPECT_EQ(face.GetTemplate(), nullptr);
    EXPECT_EQ(face.FViewMargin, 20);
    EXPECT_EQ(face.FPagePosition.X, 0);
    EXPECT_TRUE(face.IsEmpty());
    EXPECT_FALSE(face.IsModified());
    // Without a template: scale 1, origin (0, 0), and nothing is drawn.
    EXPECT_EQ(face.GetFitScale(400, 300), 1.0);
    EXPECT_EQ(face.GetViewOrigin(500, 400).X, 0);
    TBitmap bitmap;
    bitmap.SetSize(32, 32);
    face.GetBackground()->SetBitmap(FilledBitmap(4, 4, qRgb(255, 0, 0)).get());
    const QImage before = bitmap.Image().copy();
    // Even with a red background, a face without a template draws nothing and leaves the canvas in
    // MM_TEXT mode.
    face.Draw(*bitmap.Canvas(), 32, 32, TMmPoint(0, 0), {.Clip = true});
    EXPECT_EQ(bitmap.Image(), before);
    EXPECT_EQ(bitmap.Canvas()->Handle()->GetMapMode(), MM_TEXT);
}

TEST(Model, ListOperations)
{
    auto face = Face<TTemplateCD>();
    TTextObject* a = Text("a");
    TTextObject* b = Text("b");
    TTextObject* c = Text("c");
    face->AddText(a);
    // AddText and InsertText ignore null objects.
    face->AddText(nullptr);
    face->InsertText(0, b);  // below the count: inserted there
    face->InsertText(2, c);  // at the count: appended
    face->InsertText(0, nullptr);
    ASSERT_EQ(face->GetTextCount(), 3);
    EXPECT_EQ(face->GetText(0), b);
    EXPECT_EQ(face->GetText(1), a);
    EXPECT_EQ(face->GetText(2), c);
    // DeleteText ignores indexes that are out of range.
    face->DeleteText(-1);
    face->DeleteText(3);
    EXPECT_EQ(face->GetTextCount(), 3);
    EXPECT_EQ(face->IndexOfText(c), 2);
    EXPECT_TRUE(face->ContainsText(a));
    // Removing hands the object back without freeing it.
    EXPECT_EQ(face->RemoveText(a), 1);
    EXPECT_EQ(face->RemoveText(a), -1);
    EXPECT_FALSE(face->ContainsText(a));
    EXPECT_EQ(a->Lines().Strings(0), "a");
    delete a;
    // The test deletes b and c itself after ClearTexts.
    face->ClearTexts();
    EXPECT_EQ(face->GetTextCount(), 0);
    delete b;
    delete c;

    // Cliparts append whatever the number of texts; inserting below the
    // clipart count puts one there, at or beyond it appends.
    face->AddText(Text("t1"));
    face->AddText(Text("t2"));
    TClipartObject* x = Clipart();
    TClipartObject* y = Clipart();
    TClipartObject* z = Clipart();
    face->AddClipart(x);
    // With one clipart, index 1 is at the count, so y is appended. Index 0 then puts z first,
    // which gives z, x, y.
    face->InsertClipart(1, y);
    face->InsertClipart(0, z);
    face->AddClipart(nullptr);
    face->InsertClipart(0, nullptr);
    ASSERT_EQ(face->GetClipartCount(), 3);
    EXPECT_EQ(face->GetClipart(0), z);
    EXPECT_EQ(face->GetClipart(1), x);
    EXPECT_EQ(face->GetClipart(2), y);
    // Removing x leaves z, y. Index 5 is beyond the count, so DeleteClipart ignores it.
    EXPECT_EQ(face->RemoveClipart(x), 1);
    face->DeleteClipart(5);
    EXPECT_EQ(face->GetClipartCount(), 2);
    delete x;
}

TEST(Model, ClearSelectionAndModifiedState)
{
    auto face = Face<TTemplateCD>();
    TBackgroundObject* background = face->GetBackground();
    background->SetBitmap(FilledBitmap(5, 5, qRgb(1, 2, 3)).get());
    face->AddClipart(Clipart());
    face->AddText(Text("x"));
    // The flag is cleared after setup, so only the selections below can set it.
    face->SetModified(false);
    EXPECT_FALSE(face->IsModified());
    EXPECT_EQ(face->GetFirstSelected(), nullptr);

    // Text before clipart before background.
    background->SetSelected(true);
    EXPECT_EQ(face->GetFirstSelected(), background);
    face->GetClipart(0)->SetSelected(true);
    EXPECT_EQ(face->GetFirstSelected(), face->GetClipart(0));
    face->GetText(0)->SetSelected(true);
    EXPECT_EQ(face->GetFirstSelected(), face->GetText(0));
    // Each of the selections above marked the face modified.
    EXPECT_TRUE(face->IsModified());
    face->SetModified(false);
    face->GetText(0)->SetLeft(50);
    EXPECT_TRUE(face->IsModified());

    // Clear keeps the same background object but empties its bitmap, deselects it and resets it to
    // cover the 128 mm disc template.
    face->Clear();
    EXPECT_TRUE(face->IsEmpty());
    EXPECT_EQ(face->GetBackground(), background);
    EXPECT_EQ(background->GetBitmap()->Width(), 0);
    EXPECT_EQ(background->GetBitmap()->Height(), 0);
    EXPECT_EQ(background->GetRight(), 128);
    EXPECT_FALSE(background->IsSelected());
    EXPECT_EQ(face->GetFirstSelected(), nullptr);
}

TEST(Model, TextsAtTheSameBounds)
{
    auto face = Face<TTemplateCD>();
    TTextObject* a = Text("same", 10, 20);
    TTextObject* b = Text("same", 10.00001, 20);
    TTextObject* c = Text("same", 40, 20);
    face->AddText(a);
    // An object is not compared with itself, so a single text gives false.
    EXPECT_FALSE(face->HasTextAtSameBounds(a));
    face->AddText(b);
    face->AddText(c);
    // b differs from a by 0.00001 mm, which is within the bounds tolerance, so a has a twin; c at
    // 40 mm has none.
    EXPECT_TRUE(face->HasTextAtSameBounds(a));
    EXPECT_FALSE(face->HasTextAtSameBounds(c));
}

TEST(Model, FitScaleAndViewOrigin)
{
    auto tray = Face<TTemplateTrayCard>();
    // The tray card is 160 x 128 mm. Here 400 / 160 = 2.5 and 300 / 128 = 2.34375, and the smaller
    // ratio is used.
    EXPECT_DOUBLE_EQ(tray->GetFitScale(400, 300), 2.34375);
    // Here 160 / 160 = 1 is the smaller ratio.
    EXPECT_DOUBLE_EQ(tray->GetFitScale(160, 1000), 1.0);
    auto cd = Face<TTemplateCD>();
    const TMmPoint origin = cd->GetViewOrigin(500, 400);
    // The numbers match 20-pixel margins. The 128 mm disc fits 400 - 40 = 360 pixels of height,
    // and it is centred across at (500 - 360) / 2 = 70.
    EXPECT_DOUBLE_EQ(origin.X, 70);
    EXPECT_DOUBLE_EQ(origin.Y, 20);
}

TEST(Model, MappingIs23UnitsPerMillimetreStretchedIntoTheRectangle)
{
    struct TCase {
        std::unique_ptr<TModel> Face;
        int Width, Height;
        TSize WindowExt;
    };
    // Window extents are 23 units per millimetre of the template: 128 * 23 = 2944 for the disc,
    // and 160 * 23 = 3680 by 2944 for the tray card.
    TCase cases[] = {{Face<TTemplateCD>(), 256, 256, {2944, 2944}}, {Face<TTemplateTrayCard>(), 84, 84, {3680, 2944}}};
    for (TCase& c : cases) {
        TBitmap bitmap;
        bitmap.SetSize(c.Width, c.Height);
        TDeviceContext* dc = bitmap.Canvas()->Handle();
        EXPECT_EQ(c.Face->BeginMapping(*bitmap.Canvas()), 23.0);
        c.Face->SetViewport(*bitmap.Canvas(), c.Width, c.Height, TMmPoint(3.9, -2.5));
        EXPECT_EQ(dc->GetMapMode(), MM_ANISOTROPIC);
        EXPECT_EQ(dc->GetWindowExt(), c.WindowExt);
        EXPECT_EQ(dc->GetViewportExt(), (TSize{c.Width, c.Height}));
        // The origin 3.9, -2.5 is truncated to whole pixels.
        EXPECT_EQ(dc->GetViewportOrg(), (TPoint{3, -2}));
        // EndMapping restores MM_TEXT and a zero viewport origin.
        c.Face->EndMapping(*bitmap.Canvas(), c.Width, c.Height);
        EXPECT_EQ(dc->GetMapMode(), MM_TEXT);
        EXPECT_EQ(dc->GetViewportOrg(), (TPoint{0, 0}));
    }
}

TEST(Model, DrawingClipsToTheLabelAndDrawsGuidesInDesignMode)
{
    const QRgb red = qRgb(255, 0, 0);
    auto face = Face<TTemplateCD>();
    face->GetBackground()->SetBitmap(FilledBitmap(10, 10, red).get());
    struct TCase {
        const char* Name;
        bool Design, Selection, Clip;
        bool CornerDrawn, GuidesDrawn;
    };
    // Only the editor case, with Design on and no clipping, shows the background in the corner
    // outside the disc. Guides appear whenever Design is set.
    const TCase cases[] = {
        {"printing", false, false, true, false, false},
        {"preview", true, false, true, false, true},
        {"editor", true, true, false, true, true},
        {"thumbnail", false, true, false, false, false},
    };
    for (const TCase& c : cases) {
        TBitmap bitmap;
        bitmap.SetSize(256, 256);
        face->Draw(*bitmap.Canvas(), 256, 256, TMmPoint(0, 0),
                   {.Design = c.Design, .Selection = c.Selection, .Clip = c.Clip});
        const QImage& image = bitmap.Image();
        EXPECT_EQ(image.pixel(1, 1) == red, c.CornerDrawn) << c.Name;
        // The centre of the disc shows the background in every case.
        EXPECT_EQ(image.pixel(128, 128), red) << c.Name;
        // The disc's solid edge guide crosses column 128 at y = 2 * 5 = 10.
        bool guide = false;
        // Rows 8 to 12 of that column are searched for any pixel that is not red.
        for (int y = 8; y <= 12; ++y)
            guide = guide || image.pixel(128, y) != red;
        EXPECT_EQ(guide, c.GuidesDrawn) << c.Name;
        EXPECT_EQ(bitmap.Canvas()->Handle()->GetMapMode(), MM_TEXT) << c.Name;
    }
    // A rectangle without area draws nothing.
    TBitmap empty;
    empty.SetSize(8, 8);
    const QImage before = empty.Image().copy();
    // A width of 0 gives a rectangle without area.
    face->Draw(*empty.Canvas(), 0, 8, TMmPoint(0, 0), {.Clip = true});
    EXPECT_EQ(empty.Image(), before);
}

TEST(Model, CopyDesignScalesPicturesAndMovesTexts)
{
    RegisterDocumentClasses();
    auto cd = Face<TTemplateCD>();
    cd->GetBackground()->SetBitmap(FilledBitmap(6, 6, qRgb(9, 9, 9)).get());
    cd->GetBackground()->SetLeft(12.8);
    cd->AddClipart(Clipart(12.8, 25.6, 64, 128));
    TTextObject* text = Text("moved", 64, 32);
    text->SetRight(100);
    text->SetBottom(50);
    cd->AddText(text);

    auto jewel = Face<TTemplateJewelFront>();
    jewel->AddText(Text("already there"));
    jewel->CopyDesignFrom(cd.get());
    // The jewel front is 131 mm wide against the disc's 128 mm, so pictures scale by 131 / 128;
    // for example, 12.8 becomes 13.1.
    const double f = 131.0 / 128.0;
    TBackgroundObject* bg = jewel->GetBackground();
    EXPECT_NE(bg, cd->GetBackground());
    // The copied background is a new object whose bounds and bitmap follow the source, with the
    // bounds scaled.
    EXPECT_DOUBLE_EQ(bg->GetLeft(), 12.8 * f);
    EXPECT_DOUBLE_EQ(bg->GetRight(), 128 * f);
    EXPECT_DOUBLE_EQ(bg->GetBottom(), 128 * f);
    EXPECT_EQ(bg->GetBitmap()->Width(), 6);
    ASSERT_EQ(jewel->GetClipartCount(), 1);
    EXPECT_DOUBLE_EQ(jewel->GetClipart(0)->GetLeft(), 12.8 * f);
    EXPECT_DOUBLE_EQ(jewel->GetClipart(0)->GetTop(), 25.6 * f);
    EXPECT_DOUBLE_EQ(jewel->GetClipart(0)->GetBottom(), 128 * f);
    // Not cleared first; texts keep their size.
    ASSERT_EQ(jewel->GetTextCount(), 2);
    TTextObject* copy = jewel->GetText(1);
    EXPECT_NE(copy, text);
    EXPECT_EQ(copy->Lines().Strings(0), "moved");
    // Left becomes 64 * f = 65.5, while right and bottom stay at 100 and 50.
    EXPECT_DOUBLE_EQ(copy->GetLeft(), 64 * f);
    EXPECT_DOUBLE_EQ(copy->GetTop(), 32 * f);
    EXPECT_EQ(copy->GetRight(), 100);
    EXPECT_EQ(copy->GetBottom(), 50);
    EXPECT_TRUE(jewel->IsModified());
    // The source is untouched; copying onto itself doubles its objects once.
    EXPECT_EQ(cd->GetText(0), text);
    // Copying a face onto itself copies what it held before the call, so each list doubles only
    // once.
    cd->CopyDesignFrom(cd.get());
    EXPECT_EQ(cd->GetTextCount(), 2);
    EXPECT_EQ(cd->GetClipartCount(), 2);
    // A null source leaves the face unchanged.
    jewel->CopyDesignFrom(nullptr);
    EXPECT_EQ(jewel->GetTextCount(), 2);
}

TEST(Model, ObjectListRoundTripAppends)
{
    RegisterDocumentClasses();
    auto tray = Face<TTemplateTrayCard>();
    tray->GetBackground()->SetLeft(5);
    tray->AddClipart(Clipart(1, 1, 2, 2));
    tray->AddClipart(Clipart(3, 3, 4, 4));
    tray->AddText(Text("first"));
    tray->AddText(Text("second"));
    TMemoryStream s;
    WriteComponent(s, *tray);

    // Read into a CD face that already holds objects: the template is
    // replaced, the objects are appended.
    auto face = Face<TTemplateCD>();
    face->AddText(Text("old"));
    s.SetPosition(0);
    // Reading replaces the template with the tray card and restores the background's bounds. The
    // cliparts and texts are appended after what the face already held.
    ReadComponent(s, face.get());
    // The whole stream is consumed.
    EXPECT_EQ(s.Position(), s.Size());
    ASSERT_NE(dynamic_cast<TTemplateTrayCard*>(face->GetTemplate()), nullptr);
    EXPECT_EQ(face->GetBackground()->GetLeft(), 5);
    // The background's right edge of 160 matches the tray card's width.
    EXPECT_EQ(face->GetBackground()->GetRight(), 160);
    ASSERT_EQ(face->GetClipartCount(), 2);
    EXPECT_EQ(face->GetClipart(0)->GetRight(), 2);
    EXPECT_EQ(face->GetClipart(1)->GetRight(), 4);
    ASSERT_EQ(face->GetTextCount(), 3);
    EXPECT_EQ(face->GetText(0)->Lines().Strings(0), "old");
    EXPECT_EQ(face->GetText(1)->Lines().Strings(0), "first");
    EXPECT_EQ(face->GetText(2)->Lines().Strings(0), "second");
}

TEST(Model, ObjectListAcceptsOnlyTemplatesAndTexts)
{
    RegisterDocumentClasses();
    TClipartObject clipart;
    TTemplateCD disc;
    TTextObject text;
    struct TCase {
        const char* Name;
        TComponent* Layout;
        std::vector<TComponent*> Texts;
    };
    const TCase cases[] = {
        {"a clipart for the template", &clipart, {}},
        {"a clipart in the text list", &disc, {&text, &clipart}},
    };
    for (const TCase& c : cases) {
        auto face = Face<TTemplateJewelFront>();
        TTemplate* layout = face->GetTemplate();
        TMemoryStream s(FaceStream(*c.Layout, c.Texts));
        try {
            // Each stream puts a clipart where ObjectList accepts only a template or texts, so
            // reading must fail.
            ReadComponent(s, face.get());
            ADD_FAILURE() << c.Name;
        } catch (const Exception& e) {
            // The failure carries the message Invalid file format.
            EXPECT_EQ(e.Message, "Invalid file format") << c.Name;
        }
        if (c.Texts.empty()) {
            // Nothing of the face changed.
            EXPECT_EQ(face->GetTemplate(), layout);
            EXPECT_EQ(face->GetBackground()->GetRight(), 131);
        }
        // In the second case, the text before the clipart may already have been added, so at most
        // one text is allowed.
        EXPECT_LE(face->GetTextCount(), 1) << c.Name;
        // The background's loading state is cleared even when reading fails.
        EXPECT_FALSE(face->GetBackground()->IsLoading());
    }
}
