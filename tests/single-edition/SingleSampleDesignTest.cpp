// The single edition's sample design: the generator's output, checked in as
// the embedded sample and the fixture, loads whole and draws its four faces.
#include "model/BackgroundObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/streams/Stream.h"
#include "single-edition/SingleEditionProfile.h"
#include "single-edition/TextObject.h"
#include "support/DesignFileBytes.h"
#include "support/SingleSampleDesign.h"
#include "support/TestFiles.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {
using Bytes = std::vector<uint8_t>;
}  // namespace

TEST(SingleSampleDesign, GeneratorOutputIsCheckedInAndEmbedded)
{
    // Each test registers the single edition's classes itself, so neither test depends on the
    // other having run first.
    SingleEditionProfile().RegisterClasses();
    const Bytes fixture = ReadBytes(TAVRUNE_FIXTURES "/designs/SingleSampleDesign.tvd");
    // ASSERT stops the test here, so the two comparisons below can never pass by matching an empty
    // fixture against other empty reads.
    ASSERT_FALSE(fixture.empty());
    EXPECT_EQ(ReadBytes(SingleSampleDesignResource), fixture);
    // The embedded resource and the generator must both equal the checked-in fixture byte for
    // byte, so a change to the generator fails here until the fixture and resource match it again.
    EXPECT_EQ(MakeSingleSampleDesignFile(), fixture);
}

TEST(SingleSampleDesign, LoadsAndDrawsItsFourFaces)
{
    SingleEditionProfile().RegisterClasses();
    QTemporaryDir dir;
    // The fixture is copied into a temporary directory that is removed when dir goes out of scope,
    // and the loader reads that copy.
    const AnsiString path = dir.filePath("sample.tvd").toStdString();
    WriteFileBytes(path, ReadBytes(TAVRUNE_FIXTURES "/designs/SingleSampleDesign.tvd"));
    std::unique_ptr<TModelSet> set(SingleEditionProfile().NewModelSet());
    ASSERT_EQ(set->LoadFromFile(path), loComplete);

    QDir().mkpath(TAVRUNE_ARTEFACTS);
    // The order matches GetFace(f) for f from 0 to 3; the names label the trace and the artefact
    // file names.
    const char* names[] = {"cd1", "cd2", "jewel-front", "tray-card"};
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(names[f]);
        TModel* face = set->GetFace(f);
        // ASSERT ends the test at the first face without six texts, so GetText(i) below never
        // reads past the count.
        ASSERT_EQ(face->GetTextCount(), 6);
        EXPECT_TRUE(face->GetBackground()->IsEmpty());
        for (int i = 0; i < 6; ++i)
            EXPECT_NE(dynamic_cast<single::TTextObject*>(face->GetText(i)), nullptr);

        // Four pixels per millimetre, outside design mode, as printed.
        const int w = int(face->GetTemplate()->GetWidth() * 4), h = int(face->GetTemplate()->GetHeight() * 4);
        // At four pixels per millimetre, a template 120 mm wide gives a bitmap 480 pixels wide.
        TBitmap bitmap;
        bitmap.SetSize(w, h);
        bitmap.Canvas()->Brush.Color = clWhite;
        // The white fill matters because the ink count below treats exactly white pixels as empty.
        bitmap.Canvas()->FillRect(Rect(0, 0, w, h));
        face->Draw(*bitmap.Canvas(), w, h, TMmPoint(0, 0), {});
        const QImage image = bitmap.Image();
        image.save(QString(TAVRUNE_ARTEFACTS "/single-sample-%1.png").arg(names[f]));
        // As the editor shows it, with the template's guides.
        TBitmap design;
        design.SetSize(w, h);
        design.Canvas()->Brush.Color = clWhite;
        design.Canvas()->FillRect(Rect(0, 0, w, h));
        face->Draw(*design.Canvas(), w, h, TMmPoint(0, 0), {.Design = true});
        design.Image().save(QString(TAVRUNE_ARTEFACTS "/single-sample-%1-design.png").arg(names[f]));
        // The guides must change at least one pixel compared with the printed drawing.
        EXPECT_NE(design.Image(), image);

        // Each text is measured now that it was drawn, and inks its box.
        for (int i = 0; i < 6; ++i) {
            TTextObject* text = face->GetText(i);
            const TMmRect box = text->GetBounds();
            // A Bottom of 100 is what a text reports before it is drawn, so any other value shows
            // that the draw above measured it.
            EXPECT_NE(box.Bottom, 100) << i;
            EXPECT_GT(box.Right - box.Left, 5) << i;
            EXPECT_GT(box.Bottom - box.Top, 2) << i;
            int ink = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (image.pixel(x, y) == qRgb(255, 255, 255))
                        continue;
                    // Each pixel's centre is mapped back to millimetres: pixel (10, 3) becomes
                    // (2.625, 0.875).
                    const double mx = (x + 0.5) / 4, my = (y + 0.5) / 4;
                    const bool in =
                        mx >= box.Left - 0.5 && mx <= box.Right + 0.5 && my >= box.Top - 0.5 && my <= box.Bottom + 0.5;
                    ink += in;
                }
            EXPECT_GT(ink, 20) << i;
        }
    }
    // The track list of the jewel front.
    TTextObject* tracks = set->GetJewelFront()->GetText(2);
    ASSERT_EQ(tracks->Lines().Count(), 7);
    // The strings are compared exactly, including the double space in the jewel front's line.
    EXPECT_EQ(tracks->Lines().Strings(6), "Track  #7");
    EXPECT_EQ(set->GetTrayCard()->GetText(5)->Lines().Strings(6), "Track #14");
}
