// The label set: faces and their page layouts, modified state, the
// thumbnail's choice of face, and the set's own stream.
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/ModelSetInfo.h"
#include "model/Template.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Stream.h"
#include "platform/text/StringList.h"
#include "support/DocumentObjects.h"
#include <gtest/gtest.h>
#include <QImage>
#include <memory>

namespace {
// Adds a one-line text at the given position; the object is handed to the face and is not deleted
// here.
TTextObject* AddText(TModel* face, const AnsiString& line, double left, double top)
{
    auto* t = new TTextObject(nullptr);
    t->SetLeft(left);
    t->SetTop(top);
    t->Lines().Add(line);
    face->AddText(t);
    return t;
}

// The face drawn as the thumbnail draws it, into a fresh 84 x 84 bitmap.
QImage DrawnAsThumbnail(TModel* face)
{
    TBitmap b;
    b.SetSize(84, 84);
    // The options match the thumbnail drawing: Selection is on, and neither design guides nor
    // clipping are used.
    face->Draw(*b.Canvas(), 84, 84, TMmPoint(0, 0), {.Selection = true});
    // The image is copied so that it outlives the local bitmap.
    return b.Image().copy();
}

QImage Thumbnail(TModelSet& set)
{
    // RenderThumbnail draws into the info holder's bitmap, and the image is copied out before the
    // next render overwrites it.
    set.RenderThumbnail();
    return set.GetInfo()->GetBitmap()->Image().copy();
}

// Expected page positions of the eight faces in millimetres, in GetFace order.
struct TPositions {
    double X[8];
    double Y[8];
};
}

TEST(ModelSet, NewSetIsLaidOutForA4AndUnmodified)
{
    TModelSet set;
    EXPECT_FALSE(set.IsModified());
    EXPECT_EQ(set.GetPaper(), 0);
    EXPECT_EQ(set.GetFileName(), "");
    EXPECT_EQ(set.GetPaperName(), "");
    // GetFace indexes the faces as CD 1, its spine, its case, CD 2, its spine, its case, the jewel
    // front and the tray card.
    const char* kinds[8] = {"TTemplateCD",      "TTemplateCDSpine", "TTemplateCDCase",     "TTemplateCD",
                            "TTemplateCDSpine", "TTemplateCDCase",  "TTemplateJewelFront", "TTemplateTrayCard"};
    TModel* faces[8] = {set.GetCD1(),      set.GetCD1Spine(), set.GetCD1Case(),    set.GetCD2(),
                        set.GetCD2Spine(), set.GetCD2Case(),  set.GetJewelFront(), set.GetTrayCard()};
    for (int i = 0; i < 8; ++i) {
        // The index and the named getter must return the same face object.
        ASSERT_EQ(set.GetFace(i), faces[i]);
        ASSERT_NE(faces[i]->GetTemplate(), nullptr);
        EXPECT_EQ(faces[i]->GetTemplate()->ClassName(), kinds[i]) << i;
        EXPECT_TRUE(faces[i]->IsEmpty()) << i;
        // The background covers the face's template.
        EXPECT_EQ(faces[i]->GetBackground()->GetRight(), faces[i]->GetTemplate()->GetWidth());
        EXPECT_EQ(faces[i]->GetBackground()->GetBottom(), faces[i]->GetTemplate()->GetHeight());
    }
}

TEST(ModelSet, PageLayoutsForA4AndLetter)
{
    const TPositions a4 = {{5, 135.5, 151.5, 76, 62.5, 7.5, 39.7, 25.5},
                           {19, 21.5, 21.5, 149, 151.5, 151.5, 147.1, 18.6}};
    const TPositions letter = {{8.5, 139.5, 155.5, 79.5, 66.5, 11, 42, 28.5},
                               {11, 13.5, 13.5, 140.4, 142.9, 142.9, 137.4, 8.6}};
    struct TCase {
        int Paper;
        const TPositions* Expected;
        double Width, Height;
    };
    // Codes 0, 9 and 5 all give the A4 page and layout, and code 1 gives the Letter one.
    for (const TCase& c :
         {TCase{0, &a4, 210, 297}, TCase{9, &a4, 210, 297}, TCase{5, &a4, 210, 297}, TCase{1, &letter, 215.9, 279.4}}) {
        TModelSet set;
        set.SetPaper(c.Paper);
        EXPECT_EQ(set.GetPageWidth(), c.Width);
        EXPECT_EQ(set.GetPageHeight(), c.Height);
        for (int i = 0; i < 8; ++i) {
            EXPECT_DOUBLE_EQ(set.GetFace(i)->FPagePosition.X, c.Expected->X[i]) << "paper " << c.Paper << " face " << i;
            EXPECT_DOUBLE_EQ(set.GetFace(i)->FPagePosition.Y, c.Expected->Y[i]) << "paper " << c.Paper << " face " << i;
        }
    }
}

TEST(ModelSet, SetPaperMarksModifiedOnlyForANewCode)
{
    TModelSet set;
    set.SetPaper(0);
    EXPECT_FALSE(set.IsModified());
    set.SetPaper(1);
    EXPECT_TRUE(set.IsModified());
    EXPECT_DOUBLE_EQ(set.GetCD1()->FPagePosition.X, 8.5);
    set.SetModified(false);
    set.SetPaper(1);
    EXPECT_FALSE(set.IsModified());
    // Back from Letter to A4 through another code than the first.
    set.SetPaper(9);
    EXPECT_TRUE(set.IsModified());
    EXPECT_DOUBLE_EQ(set.GetTrayCard()->FPagePosition.X, 25.5);
    EXPECT_DOUBLE_EQ(set.GetTrayCard()->FPagePosition.Y, 18.6);
    EXPECT_EQ(set.GetPageWidth(), 210);
}

TEST(ModelSet, PageFitScaleIsTheSmallerRatio)
{
    TModelSet set;
    // Here 420 / 210 = 2 and 594 / 297 = 2. In the other two calls one of the ratios is 1, and the
    // smaller ratio wins.
    EXPECT_DOUBLE_EQ(set.GetPageFitScale(420, 594), 2.0);
    EXPECT_DOUBLE_EQ(set.GetPageFitScale(210, 594), 1.0);
    EXPECT_DOUBLE_EQ(set.GetPageFitScale(840, 297), 1.0);
}

TEST(ModelSet, ModifiedWhenAnyFaceIs)
{
    TModelSet set;
    // A change to any object of any face marks the set modified, and clearing the set clears the
    // faces as well.
    set.GetTrayCard()->GetBackground()->SetLeft(1);
    EXPECT_TRUE(set.IsModified());
    set.SetModified(false);
    EXPECT_FALSE(set.IsModified());
    EXPECT_FALSE(set.GetTrayCard()->IsModified());
}

TEST(ModelSet, ThumbnailShowsTheFirstFaceThatIsNotEmpty)
{
    // The faces of each case hold something; the thumbnail must show the
    // expected face and differ from the other candidates.
    struct TCase {
        const char* Name;
        int Filled[2];
        int Expected;
    };
    // Faces 0, 3, 6 and 7 are the candidates, in that order. With only a spine filled, the empty
    // CD 1 is still chosen.
    const TCase cases[] = {
        {"only the tray card", {7, -1}, 7},
        {"CD 2 before the jewel front", {6, 3}, 3},
        {"a spine never makes the thumbnail", {1, -1}, 0},
        {"jewel front", {6, 4}, 6},
    };
    const QRgb colours[8] = {qRgb(200, 0, 0),   qRgb(0, 200, 0),   qRgb(0, 0, 200),  qRgb(200, 200, 0),
                             qRgb(0, 200, 200), qRgb(200, 0, 200), qRgb(90, 90, 90), qRgb(20, 120, 220)};
    for (const TCase& c : cases) {
        TModelSet set;
        // Giving the background a bitmap is what makes a face non-empty in these cases.
        for (int f : c.Filled)
            if (f >= 0)
                set.GetFace(f)->GetBackground()->SetBitmap(FilledBitmap(8, 8, colours[f]).get());
        // The thumbnail bitmap is 84 x 84 pixels.
        const QImage thumbnail = Thumbnail(set);
        ASSERT_EQ(thumbnail.size(), QSize(84, 84)) << c.Name;
        EXPECT_EQ(thumbnail, DrawnAsThumbnail(set.GetFace(c.Expected))) << c.Name;
        // Only candidate faces that hold something are compared against the thumbnail.
        for (int other : {0, 3, 6, 7}) {
            if (other != c.Expected && !set.GetFace(other)->IsEmpty()) {
                EXPECT_NE(thumbnail, DrawnAsThumbnail(set.GetFace(other))) << c.Name;
            }
        }
    }
}

TEST(ModelSet, ThumbnailOfATextOnCD2)
{
    TModelSet set;
    AddText(set.GetCD2(), "Title", 30, 40);
    const QImage thumbnail = Thumbnail(set);
    // Text alone makes CD 2 non-empty, so it wins over the empty CD 1.
    EXPECT_EQ(thumbnail, DrawnAsThumbnail(set.GetCD2()));
    EXPECT_NE(thumbnail, DrawnAsThumbnail(set.GetCD1()));
}

TEST(ModelSet, ThumbnailKeepsNoPixelsOfAnEarlierSave)
{
    TModelSet set;
    set.GetTrayCard()->GetBackground()->SetBitmap(FilledBitmap(8, 8, qRgb(0, 0, 255)).get());
    const QImage first = Thumbnail(set);
    EXPECT_EQ(first.pixel(0, 0), qRgb(0, 0, 255));
    // Now the disc label makes the thumbnail; outside the disc it is white.
    set.GetCD1()->GetBackground()->SetBitmap(FilledBitmap(8, 8, qRgb(255, 0, 0)).get());
    const QImage second = Thumbnail(set);
    // The whole bitmap is repainted, so the blue from the first render is gone from the corners,
    // which lie outside the disc.
    EXPECT_EQ(second.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(second.pixel(83, 83), qRgb(255, 255, 255));
    EXPECT_EQ(second.pixel(42, 42), qRgb(255, 0, 0));
}

TEST(ModelSet, StreamRoundTripKeepsObjectsInTheirFaces)
{
    RegisterDocumentClasses();
    TModelSet set;
    set.GetCD1()->GetBackground()->SetBitmap(FilledBitmap(16, 16, qRgb(10, 20, 30)).get());
    auto* clipart = new TClipartObject(nullptr);
    clipart->SetBitmap(FilledBitmap(4, 2, qRgb(1, 2, 3)).get());
    set.GetCD2()->AddClipart(clipart);
    AddText(set.GetTrayCard(), "Tray", 12.5, 7.25);
    AddText(set.GetTrayCard(), "Second", 1, 2);

    TMemoryStream file;
    set.WriteToStream(file);
    TModelSet read;
    read.SetPaper(1);
    file.SetPosition(0);
    read.ReadFromStream(file);

    EXPECT_EQ(read.GetCD1()->GetBackground()->GetBitmap()->Width(), 16);
    ASSERT_EQ(read.GetCD2()->GetClipartCount(), 1);
    EXPECT_EQ(read.GetCD2()->GetClipart(0)->GetBitmap()->Width(), 4);
    ASSERT_EQ(read.GetTrayCard()->GetTextCount(), 2);
    EXPECT_EQ(read.GetTrayCard()->GetText(0)->Lines().Strings(0), "Tray");
    EXPECT_EQ(read.GetTrayCard()->GetText(0)->GetLeft(), 12.5);
    EXPECT_EQ(read.GetTrayCard()->GetText(1)->Lines().Strings(0), "Second");
    // Faces that were written with no content come back empty.
    for (int i : {1, 2, 4, 5, 6})
        EXPECT_TRUE(read.GetFace(i)->IsEmpty()) << i;
    // Positions are not in the file: they follow the paper of the reading set.
    EXPECT_DOUBLE_EQ(read.GetCD1()->FPagePosition.X, 8.5);
    EXPECT_EQ(read.GetPageWidth(), 215.9);
}
