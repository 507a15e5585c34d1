// The Background and Clipart tabs: pictures from files (every listed
// format, damaged files, pictures too thin to enlarge), colour fills, the
// fitting cycle, size steps, transparency, deleting, browsing; and
// screenshots of the three tool tabs.
#include "app/ButtonBar.h"
#include "app/DesignerPage.h"
#include "app/ImageBrowser.h"
#include "app/LabelEditor.h"
#include "app/PictureTools.h"
#include "app/ProgramFolder.h"
#include "app/TextTools.h"
#include "components/ExtPageControl.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/JpegCodec.h"
#include "components/LabelView.h"
#include "support/MainFormFixture.h"
#include "support/PixelImages.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

namespace {

QByteArray PictureFixture(const char* name)
{
    QFile file(QString::fromLatin1(TAVRUNE_FIXTURES) + QStringLiteral("/pictures/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Left half red, right half blue.
QImage TwoColours(int width, int height)
{
    // Every pixel starts red and the right half is then painted blue. The split column is width /
    // 2 rounded down, so with an odd width the blue half gets the extra column: width 5 gives red
    // columns 0–1 and blue columns 2–4.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

// Each Tools builds its own main form and temporary folder, so cases that make one per loop pass
// start from an untouched label set. The accessors go through the form on every call, so after
// SetCurrentLabel they reach the new face and its background.
struct Tools {
    TMainFormFixture f;
    // Holds every picture file a case writes; QTemporaryDir removes it with its contents when the
    // Tools object is destroyed, so paths stay valid only that long.
    QTemporaryDir Dir;
    TPictureTools& P() { return f.Form().PictureTools(); }
    TDesignerPage& D() { return f.Form().Designer(); }
    TModelSet* Set() { return f.Form().LabelSet(); }
    TModel* Face() { return f.Doc().CurrentModel(); }
    TBackgroundObject* Background() { return Face()->GetBackground(); }
    // Writes the bytes under Dir and returns the path as an AnsiString. A failed open is only an
    // expectation, so the path is still returned and the later load is what fails.
    AnsiString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return PathToAnsi(path);
    }
    AnsiString Png(const char* name, int width, int height) { return Png(QString::fromLatin1(name), width, height); }
    // Encodes the two-colour picture as PNG in memory before writing it; the char* overload above
    // only converts the name.
    AnsiString Png(const QString& name, int width, int height)
    {
        return Write(name, EncodedImage(TwoColours(width, height), "png"));
    }
    // Adds a one-line text to the current face and adds it to the selection without replacing it.
    // Tests use this to see whether a later command clears other selections or leaves them.
    TTextObject* SelectedText()
    {
        auto* text = new TTextObject(nullptr);
        text->Lines().Add("Text");
        Face()->AddText(text);
        f.Doc().AddToSelection(text);
        return text;
    }
};

// Gathers the four edges in millimetres as left, top, right, bottom, so one comparison checks the
// whole placement.
TMmRect Bounds(TGraphicObject* o)
{
    return TMmRect(o->GetLeft(), o->GetTop(), o->GetRight(), o->GetBottom());
}

TEST(PictureTools, BackgroundFromAFileCoversAnEmptyFaceAndKeepsTheBoundsOfAnEarlierOne)
{
    Tools t;
    TTextObject* text = t.SelectedText();
    t.Set()->SetModified(false);
    // The 100 x 50 picture is enlarged 4 times to 400 x 200, which brings its shorter side to 200.
    // Each source pixel becomes a 4 x 4 block, so red runs over columns 0–199 and blue over
    // 200–399, as the pixel checks show. On an empty face the background takes the whole 128 x 128
    // mm face and replaces the text in the selection.
    ASSERT_TRUE(t.P().LoadBackgroundImage(t.Png(QStringLiteral("wide.png"), 100, 50)));
    TBitmap* picture = t.Background()->GetBitmap();
    EXPECT_EQ(picture->Width(), 400);
    EXPECT_EQ(picture->Height(), 200);
    EXPECT_EQ(picture->Image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture->Image().pixel(199, 199), qRgb(255, 0, 0));
    EXPECT_EQ(picture->Image().pixel(200, 0), qRgb(0, 0, 255));
    EXPECT_EQ(picture->Image().pixel(399, 199), qRgb(0, 0, 255));
    EXPECT_EQ(Bounds(t.Background()), TMmRect(0, 0, 128, 128));
    EXPECT_TRUE(t.Background()->IsSelected());
    EXPECT_FALSE(text->IsSelected());
    EXPECT_EQ(t.f.Form().SelectedObject(), t.Background());
    EXPECT_TRUE(t.Set()->IsModified());

    // A second picture takes the place of the first.
    t.Background()->SetLeft(10);
    t.Background()->SetRight(60);
    // A 300 x 250 picture already has a shorter side above 200, so it is kept at its own size.
    ASSERT_TRUE(t.P().LoadBackgroundImage(t.Png(QStringLiteral("big.png"), 300, 250)));
    EXPECT_EQ(Bounds(t.Background()), TMmRect(10, 0, 60, 128));
    EXPECT_EQ(picture->Width(), 300);
    EXPECT_EQ(picture->Height(), 250);
}

TEST(PictureTools, UnreadableOrUnenlargeablePicturesChangeNothing)
{
    Tools t;
    // The 20 x 20 background is enlarged to 200 x 200, and the loop checks that this width
    // survives every failed load. The clipart added next stays selected, and each failure must
    // leave it that way.
    ASSERT_TRUE(t.P().LoadBackgroundImage(t.Png(QStringLiteral("first.png"), 20, 20)));
    ASSERT_TRUE(t.P().AddClipartImage(t.Png(QStringLiteral("clip.png"), 20, 20)));
    TClipartObject* clipart = t.Face()->GetClipart(0);
    const TMmRect clipBounds = Bounds(clipart);
    t.Set()->SetModified(false);
    // A path with no file, a text file under a picture name, and two extreme strips; each must
    // fail for both the background and the clipart.
    const std::pair<const char*, AnsiString> bad[] = {
        {"missing", PathToAnsi(t.Dir.filePath(QStringLiteral("missing.png")))},
        {"text", t.Write(QStringLiteral("text.png"), "not a picture")},
        // Enlarging 1 x 5000 to a shorter side of 200 would need 200 x 1,000,000 pixels.
        {"thin", t.Png(QStringLiteral("thin.png"), 1, 5000)},
        {"flat", t.Png(QStringLiteral("flat.png"), 5000, 1)},
    };
    for (const auto& [what, file] : bad) {
        EXPECT_FALSE(t.P().LoadBackgroundImage(file)) << what;
        EXPECT_FALSE(t.P().AddClipartImage(file)) << what;
        EXPECT_EQ(t.Background()->GetBitmap()->Width(), 200) << what;
        EXPECT_EQ(t.Face()->GetClipartCount(), 1) << what;
        EXPECT_EQ(Bounds(clipart), clipBounds) << what;
        EXPECT_TRUE(clipart->IsSelected()) << what;
        EXPECT_FALSE(t.Set()->IsModified()) << what;
    }
    // No failure opens a message; the false return is the only report.
    EXPECT_TRUE(t.f.Dialogs.shown.isEmpty());
}

TEST(PictureTools, ImportedClipartsAreOpaqueAndBrowserOnesTransparent)
{
    Tools t;
    const AnsiString file = t.Png(QStringLiteral("clip.png"), 100, 50);
    // Added directly, a clipart is transparent. The 100 x 50 file again grows to 400 x 200, so at
    // 25 mm wide it is 12.5 mm tall. On the 128 mm face its left edge is (128 − 25) / 2 = 51.5 and
    // its top is (128 − 12.5) / 8 = 14.4375.
    ASSERT_TRUE(t.P().AddClipartImage(file));
    TClipartObject* browsed = t.Face()->GetClipart(0);
    EXPECT_TRUE(browsed->GetTransparent());
    EXPECT_EQ(browsed->GetBitmap()->Width(), 400);
    EXPECT_EQ(browsed->GetBitmap()->Height(), 200);
    // 25 mm across, centred, one eighth of the free height above it.
    EXPECT_EQ(Bounds(browsed), TMmRect(51.5, (128 - 12.5) / 8, 76.5, (128 - 12.5) / 8 + 12.5));

    // Queues the path the fixture's open dialog returns next; each click takes one answer. With
    // the queue empty the dialog counts as cancelled.
    t.f.Dialogs.pathAnswers << PathFromAnsi(file);
    t.P().ClipartImportButtonClick();
    ASSERT_EQ(t.Face()->GetClipartCount(), 2);
    TClipartObject* imported = t.Face()->GetClipart(1);
    EXPECT_FALSE(imported->GetTransparent());
    EXPECT_TRUE(imported->IsSelected());
    EXPECT_FALSE(browsed->IsSelected());
    // The transparency button follows the newly selected opaque clipart.
    EXPECT_FALSE(t.D().ClipartTransparentButton->isChecked());
    // A successful import remembers the folder of the chosen file.
    EXPECT_EQ(t.P().OpenPictureFolder, PathToAnsi(t.Dir.path()));

    // A failed import leaves the selected clipart exactly as it was.
    imported->SetTransparent(true);
    t.f.Dialogs.pathAnswers << t.Dir.filePath(QStringLiteral("missing.png"));
    t.P().ClipartImportButtonClick();
    EXPECT_EQ(t.Face()->GetClipartCount(), 2);
    EXPECT_TRUE(imported->GetTransparent());
    // A cancelled dialog does nothing.
    t.P().ClipartImportButtonClick();
    t.P().BackgroundImportImageButtonClick();
    EXPECT_EQ(t.Face()->GetClipartCount(), 2);
    // This fixture never loaded a background, so it stays empty after the cancelled import.
    EXPECT_TRUE(t.Background()->IsEmpty());

    t.f.Dialogs.pathAnswers << PathFromAnsi(file);
    t.P().BackgroundImportImageButtonClick();
    EXPECT_EQ(t.Background()->GetBitmap()->Width(), 400);
}

namespace {

// Qt numbers the pixel memory of every picture as it is made, one after the
// other: the numbers used up between two probes count the pictures made (or
// copied) in between.
qint64 PictureNumber()
{
    // Creating the 1 x 1 probe itself uses up one number, which is why the count below subtracts
    // one.
    return QImage(1, 1, QImage::Format_RGB32).cacheKey() >> 32;
}

}  // namespace

// An imported photo is decoded once, into the picture the face keeps: no
// picture is made beside it, none copied from it. (The window's answer to
// the edit, which may paint icons, is held back while the import is
// counted.)
TEST(PictureTools, AnImportDecodesThePictureOnceAndCopiesItNowhere)
{
    Tools t;
    const QByteArray jpeg = EncodedImage(NoiseImage(640, 480), "jpeg");
    const AnsiString photoFile = t.Write(QStringLiteral("photo.jpg"), jpeg);
    // Decodes the same bytes straight through the codec as the reference picture. At 640 x 480 the
    // shorter side is already above 200, so the kept picture must match it in size as well as
    // pixels.
    const QImage decoded = TJpegCodec::Decode(reinterpret_cast<const uint8_t*>(jpeg.constData()), size_t(jpeg.size()));
    struct Case {
        const char* Name;
        bool (TPictureTools::*Import)(const AnsiString&);
        // The photo, and for a new clipart the 1 x 1 picture every graphic
        // object carries for its handles.
        int Pictures;
    };
    const Case cases[] = {
        {"background", &TPictureTools::LoadBackgroundImage, 1},
        {"clipart", &TPictureTools::AddClipartImage, 2},
    };
    for (const Case& c : cases) {
        Tools x;
        // Importing once outside the count keeps any first-use work out of the numbers measured
        // below.
        ASSERT_TRUE((x.P().*c.Import)(photoFile)) << c.Name;  // the first import's one-off work
        qint64 before, after;
        {
            // Blocks the document's signals for this scope only, so nothing the window does in
            // reply to the edit is counted.
            const QSignalBlocker quiet(x.f.Doc());
            before = PictureNumber();
            ASSERT_TRUE((x.P().*c.Import)(photoFile)) << c.Name;
            after = PictureNumber();
        }
        // If the first probe gets number 10, numbers 11 up to after − 1 went to pictures made
        // during the import. For the background, after = 12 gives 12 − 10 − 1 = 1 picture.
        EXPECT_EQ(after - before - 1, c.Pictures) << c.Name;
        // The cast is expected to succeed in the clipart case too, so a selected clipart is
        // reached here through the TBackgroundObject type.
        auto* picture = dynamic_cast<TBackgroundObject*>(x.f.Form().SelectedObject());
        ASSERT_NE(picture, nullptr) << c.Name;
        const QImage& held = picture->GetBitmap()->Image();
        // The kept picture carries the first number after the probe, so the decoder's output is
        // the picture the face holds, not a copy of it.
        EXPECT_EQ(held.cacheKey() >> 32, before + 1) << c.Name;
        EXPECT_EQ(held.size(), decoded.size()) << c.Name;
        EXPECT_TRUE(ChangedPixels(held, decoded).empty()) << c.Name;
    }
}

TEST(PictureTools, TheOpenDialogListsThePictureFormats)
{
    const QString filter = TPictureTools::PictureFilter();
    EXPECT_TRUE(
        filter.startsWith(QStringLiteral("Image files (*.bmp *.dib *.jif *.jpeg *.jpg *.pbm *.pcx *.pgm "
                                         "*.png *.ppm *.rle *.tga *.tif *.tiff);;BMP - Bitmap (*.bmp);;")))
        << filter.toStdString();
    EXPECT_TRUE(filter.endsWith(QStringLiteral(";;TIFF - Tagged Image File Format (*.tiff);;All files (*)")));
    // Fifteen separators make 16 entries: the combined entry, one for each of the 14 extensions,
    // and "All files".
    EXPECT_EQ(filter.count(QStringLiteral(";;")), 15);

    // The filter is one text of the dictionary, translated as a whole.
    TMainFormFixture german({}, true, nullptr, LANG_GERMAN);
    EXPECT_TRUE(TPictureTools::PictureFilter().startsWith(QStringLiteral("Bilddateien (*.bmp *.dib *.jif")))
        << TPictureTools::PictureFilter().toStdString();
}

TEST(PictureTools, ColourPictures)
{
    Tools t;
    TTextObject* text = t.SelectedText();
    t.f.Dialogs.colorAnswers << QColor(0, 128, 255);
    // A colour fill makes a 200 x 200 picture of that colour and covers the empty face. Unlike a
    // loaded file, it adds the background to the selection and keeps the text selected.
    t.P().BackgroundColorButtonClick();
    TBitmap* picture = t.Background()->GetBitmap();
    EXPECT_EQ(picture->Width(), 200);
    EXPECT_EQ(picture->Height(), 200);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{199, 199}, std::pair{100, 37}})
        EXPECT_EQ(picture->Image().pixel(x, y), qRgb(0, 128, 255));
    EXPECT_EQ(Bounds(t.Background()), TMmRect(0, 0, 128, 128));
    EXPECT_TRUE(t.Background()->IsSelected());
    EXPECT_TRUE(text->IsSelected());  // other selections stay
    // The chooser starts from its own last colour.
    t.P().BackgroundColorButtonClick();
    EXPECT_EQ(t.f.Dialogs.colorsOffered.last(), QColor(0, 128, 255));

    Tools jewel;
    jewel.f.Form().SetCurrentLabel(6);
    jewel.f.Dialogs.colorAnswers << QColor(Qt::yellow);
    jewel.P().ClipartColorButtonClick();
    ASSERT_EQ(jewel.Face()->GetClipartCount(), 1);
    TClipartObject* square = jewel.Face()->GetClipart(0);
    // The 25 mm square follows the same placement rule as a picture: centred across, with one
    // eighth of the free height above it. 53 and 13.25 both equal (131 − 25) divided by 2 and by
    // 8, which fits a face 131 mm on each side for this label.
    EXPECT_EQ(Bounds(square), TMmRect(53, 13.25, 78, 38.25));
    EXPECT_EQ(square->GetBitmap()->Width(), 100);
    EXPECT_EQ(square->GetBitmap()->Height(), 100);
    EXPECT_EQ(square->GetBitmap()->Image().pixel(50, 50), qRgb(255, 255, 0));
    EXPECT_FALSE(square->GetTransparent());
    EXPECT_TRUE(square->IsSelected());
    // In a fresh fixture the clipart chooser is first offered black.
    EXPECT_EQ(jewel.f.Dialogs.colorsOffered.last(), QColor(Qt::black));

    // A cancelled chooser adds nothing.
    jewel.P().ClipartColorButtonClick();
    EXPECT_EQ(jewel.Face()->GetClipartCount(), 1);
}

TEST(PictureTools, FitStepsThroughTheTrayCardsBoxesAndSizeStepsKeepTheCentre)
{
    Tools t;
    t.f.Form().SetCurrentLabel(7);
    t.f.Dialogs.colorAnswers << QColor(Qt::green);
    t.P().BackgroundColorButtonClick();
    // On this label the colour background covers a 160 x 128 mm face.
    ASSERT_EQ(Bounds(t.Background()), TMmRect(0, 0, 160, 128));
    const TMmRect cycle[] = {TMmRect(5, 5, 155, 123), TMmRect(11, 5, 149, 123), TMmRect(0, 0, 160, 128)};
    // Each fit click moves to the next rectangle; the third click comes back to the full face.
    for (const TMmRect& expected : cycle) {
        t.P().BackgroundFitButtonClick();
        EXPECT_EQ(Bounds(t.Background()), expected);
    }
    // Shrinking keeps the proportions and the centre at (80, 64). It takes 1 mm off the width and
    // 0.8 mm off the height, so 0.5 and 0.4 come off each side.
    t.P().BackgroundShrinkButtonClick();
    EXPECT_EQ(Bounds(t.Background()), TMmRect(0.5, 0.4, 159.5, 127.6));
    t.P().BackgroundGrowButtonClick();
    // Growing undoes the shrink only up to floating rounding, hence the tolerance.
    EXPECT_NEAR(t.Background()->GetRight(), 160, 1e-9);
    EXPECT_NEAR(t.Background()->GetBottom(), 128, 1e-9);
}

TEST(PictureTools, ClipartCommandsActOnlyOnASelectedClipart)
{
    using Command = std::function<void(TPictureTools&)>;
    const std::pair<const char*, Command> commands[] = {
        {"shrink", [](TPictureTools& p) { p.ClipartShrinkButtonClick(); }},
        {"grow", [](TPictureTools& p) { p.ClipartGrowButtonClick(); }},
        {"normal", [](TPictureTools& p) { p.ClipartNormalButtonClick(); }},
        {"delete", [](TPictureTools& p) { p.ClipartDeleteButtonClick(); }},
        {"transparent", [](TPictureTools& p) { p.ClipartTransparentButtonClick(); }},
    };
    // What is selected: a text beside the clipart, the background, nothing.
    const std::pair<const char*, std::function<void(Tools&)>> selections[] = {
        {"text and clipart", [](Tools& t) { t.SelectedText(); }},
        {"background", [](Tools& t) { t.f.Doc().Select(t.Background()); }},
        {"nothing", [](Tools& t) { t.f.Doc().Select(nullptr); }},
    };
    for (const auto& [selection, select] : selections) {
        for (const auto& [name, command] : commands) {
            Tools t;
            t.f.Dialogs.colorAnswers << QColor(Qt::red);
            t.P().BackgroundColorButtonClick();
            ASSERT_TRUE(t.P().AddClipartImage(t.Png(QStringLiteral("c.png"), 40, 40)));
            TClipartObject* clipart = t.Face()->GetClipart(0);
            // Moving the clipart off its normal place lets a wrongly run "normal" command show up
            // in the left-edge check.
            clipart->SetLeft(3);
            select(t);
            // Clearing the flag here means any change a command makes would show up as modified.
            t.Set()->SetModified(false);
            command(t.P());
            EXPECT_EQ(t.Face()->GetClipartCount(), 1) << selection << " " << name;
            EXPECT_EQ(clipart->GetLeft(), 3) << selection << " " << name;
            EXPECT_TRUE(clipart->GetTransparent()) << selection << " " << name;
            EXPECT_FALSE(t.Set()->IsModified()) << selection << " " << name;
        }
    }
}

TEST(PictureTools, ClipartSizeTransparencyAndDelete)
{
    Tools t;
    std::vector<TGraphicObject*> removed;
    // Records every object the document reports removing, so the delete can be checked to remove
    // exactly one.
    t.f.Doc().AddRemovalListener([&](TGraphicObject* o) {
        removed.push_back(o);
        return false;
    });
    ASSERT_TRUE(t.P().AddClipartImage(t.Png(QStringLiteral("c.png"), 40, 40)));
    TClipartObject* clipart = t.Face()->GetClipart(0);
    const TMmRect normal = Bounds(clipart);
    // 40 x 40 grows 5 times to 200 x 200, a 25 mm square at left (128 − 25) / 2 = 51.5 and top
    // (128 − 25) / 8 = 12.875.
    EXPECT_EQ(normal, TMmRect(51.5, 12.875, 76.5, 37.875));
    // Each size step moves every edge by 0.5 mm about the centre: shrinking gives 24 mm, and two
    // grows from there give 26 mm.
    t.P().ClipartShrinkButtonClick();
    EXPECT_EQ(Bounds(clipart), TMmRect(52, 13.375, 76, 37.375));
    t.P().ClipartGrowButtonClick();
    t.P().ClipartGrowButtonClick();
    EXPECT_EQ(Bounds(clipart), TMmRect(51, 12.375, 77, 38.375));
    // "Normal" recomputes the placement the clipart had when it was added.
    t.P().ClipartNormalButtonClick();
    EXPECT_EQ(Bounds(clipart), normal);

    t.Set()->SetModified(false);
    QToolButton* button = t.D().ClipartTransparentButton;
    // Clicking the widget runs the handler through its signal connection and not by a direct call.
    button->click();  // through the button, as the user does
    EXPECT_FALSE(clipart->GetTransparent());
    EXPECT_FALSE(button->isChecked());
    // The imageIndex property picks the icon from OKCancelImageList: 0 when opaque, 1 when
    // transparent. The icon check below confirms entry 1 is what is drawn.
    EXPECT_EQ(button->property("imageIndex").toInt(), 0);
    EXPECT_TRUE(t.Set()->IsModified());
    button->click();
    EXPECT_TRUE(clipart->GetTransparent());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(button->property("imageIndex").toInt(), 1);
    EXPECT_EQ(button->icon().pixmap(16, 16).toImage(), t.D().OKCancelImageList[1].pixmap(16, 16).toImage());

    // Making the clipart current first shows that deleting it also clears the document's current
    // object.
    t.f.Doc().SetCurrentObject(clipart);
    t.Set()->SetModified(false);
    t.P().ClipartDeleteButtonClick();
    EXPECT_EQ(t.Face()->GetClipartCount(), 0);
    EXPECT_EQ(removed, (std::vector<TGraphicObject*>{clipart}));
    EXPECT_EQ(t.f.Doc().CurrentObject(), nullptr);
    EXPECT_TRUE(t.Set()->IsModified());
}

TEST(PictureTools, DeleteBackgroundEmptiesThePictureAndMarksEveryFace)
{
    Tools t;
    ASSERT_TRUE(t.P().LoadBackgroundImage(t.Png(QStringLiteral("b.png"), 30, 30)));
    t.Background()->SetLeft(4);
    t.Set()->SetModified(false);
    t.P().BackgroundDeleteButtonClick();
    EXPECT_TRUE(t.Background()->IsEmpty());
    EXPECT_EQ(t.Background()->GetBitmap()->Width(), 0);
    EXPECT_EQ(t.Background()->GetBitmap()->Height(), 0);
    // Deleting keeps the background's bounds, including the moved left edge, and only empties its
    // picture and selection.
    EXPECT_EQ(Bounds(t.Background()), TMmRect(4, 0, 128, 128));
    EXPECT_FALSE(t.Background()->IsSelected());
    EXPECT_EQ(t.f.Form().SelectedObject(), nullptr);
    // The delete marks every face of the set modified, not only the current one.
    for (int i = 0; i < TModelSet::FaceCount; ++i)
        EXPECT_TRUE(t.Set()->GetFace(i)->IsModified()) << i;

    // The next picture covers the whole face again only once the picture
    // is 0 x 0.
    ASSERT_TRUE(t.P().LoadBackgroundImage(t.Png(QStringLiteral("b.png"), 30, 30)));
    // The emptied 0 x 0 picture makes the next load cover the face again, even though the left
    // edge was left at 4.
    EXPECT_EQ(Bounds(t.Background()), TMmRect(0, 0, 128, 128));
}

TEST(PictureTools, EveryEditMarksTheSetModified)
{
    using Run = std::function<void(Tools&)>;
    // Wraps a handler member pointer into a callable that runs it on the case's picture tools.
    auto run = [](void (TPictureTools::*h)()) { return Run([h](Tools& t) { (t.P().*h)(); }); };
    // Queues a colour answer, so the command that follows gets a confirmed chooser.
    auto answer = [](QColor c) { return [c](Tools& t) { t.f.Dialogs.colorAnswers << c; }; };
    struct Case {
        const char* Name;
        Run Prepare;  // may be empty
        Run Command;
        bool Modified;
    };
    const Case cases[] = {
        {"background delete", {}, run(&TPictureTools::BackgroundDeleteButtonClick), true},
        {"background colour", answer(Qt::red), run(&TPictureTools::BackgroundColorButtonClick), true},
        {"background colour cancelled", {}, run(&TPictureTools::BackgroundColorButtonClick), false},
        {"background import", [](Tools& t) { t.f.Dialogs.pathAnswers << PathFromAnsi(t.Png("b.png", 9, 9)); },
         run(&TPictureTools::BackgroundImportImageButtonClick), true},
        {"background import cancelled", {}, run(&TPictureTools::BackgroundImportImageButtonClick), false},
        {"background browse", [](Tools& t) { t.f.Dialogs.pathAnswers << t.Dir.path(); },
         run(&TPictureTools::BackgroundBrowseToolbarButtonClick), false},
        {"background shrink", {}, run(&TPictureTools::BackgroundShrinkButtonClick), true},
        {"background grow", {}, run(&TPictureTools::BackgroundGrowButtonClick), true},
        {"background fit", {}, run(&TPictureTools::BackgroundFitButtonClick), true},
        {"clipart delete", {}, run(&TPictureTools::ClipartDeleteButtonClick), true},
        {"clipart colour", answer(Qt::blue), run(&TPictureTools::ClipartColorButtonClick), true},
        {"clipart colour cancelled", {}, run(&TPictureTools::ClipartColorButtonClick), false},
        {"clipart import", [](Tools& t) { t.f.Dialogs.pathAnswers << PathFromAnsi(t.Png("c.png", 9, 9)); },
         run(&TPictureTools::ClipartImportButtonClick), true},
        {"clipart import cancelled", {}, run(&TPictureTools::ClipartImportButtonClick), false},
        {"clipart browse", [](Tools& t) { t.f.Dialogs.pathAnswers << t.Dir.path(); },
         run(&TPictureTools::ClipartBrowseButtonClick), false},
        {"clipart shrink", {}, run(&TPictureTools::ClipartShrinkButtonClick), true},
        {"clipart grow", {}, run(&TPictureTools::ClipartGrowButtonClick), true},
        {"clipart normal (moved away)", [](Tools& t) { t.Face()->GetClipart(0)->SetLeft(1); },
         run(&TPictureTools::ClipartNormalButtonClick), true},
        {"clipart transparent", {}, run(&TPictureTools::ClipartTransparentButtonClick), true},
    };
    for (const Case& c : cases) {
        Tools t;
        // Every case starts with a loaded background and a selected clipart, so each command has
        // something to act on.
        ASSERT_TRUE(t.P().LoadBackgroundImage(t.Png(QStringLiteral("bg.png"), 30, 30)));
        ASSERT_TRUE(t.P().AddClipartImage(t.Png(QStringLiteral("clip.png"), 30, 30)));
        if (c.Prepare)
            c.Prepare(t);
        t.Set()->SetModified(false);
        c.Command(t);
        EXPECT_EQ(t.Set()->IsModified(), c.Modified) << c.Name;
    }
}

TEST(PictureTools, BrowseChoosesTheBrowsersFolders)
{
    Tools t;
    QDir(t.Dir.path()).mkpath(QStringLiteral("mine"));
    const QString mine = t.Dir.filePath(QStringLiteral("mine"));
    const AnsiString before = t.f.Form().ClipartBrowser().Folder();
    t.f.Dialogs.pathAnswers << mine;
    t.P().BackgroundBrowseToolbarButtonClick();
    // The chosen folder is stored with a trailing slash.
    EXPECT_EQ(t.f.Form().BackgroundBrowser().Folder(), PathToAnsi(mine + QLatin1Char('/')));
    ASSERT_EQ(t.f.Dialogs.shown.size(), 1);
    EXPECT_EQ(t.f.Dialogs.shown[0].caption, QStringLiteral("Select a folder to browse..."));
    // No path is queued, so this dialog is cancelled and the clipart browser keeps its earlier
    // folder.
    t.P().ClipartBrowseButtonClick();  // cancelled
    EXPECT_EQ(t.f.Form().ClipartBrowser().Folder(), before);
    t.f.Dialogs.pathAnswers << mine;
    t.P().ClipartBrowseButtonClick();
    EXPECT_EQ(t.f.Form().ClipartBrowser().Folder(), PathToAnsi(mine + QLatin1Char('/')));
}

TEST(PictureTools, EveryListedFormatLoadsAndADamagedFileOfEachFails)
{
    // 40 x 30 pictures grow to a shorter side of 200: 266 x 200.
    const QImage sample = TwoColours(40, 30);
    // The grey and one-bit pictures serve the formats meant for them: PGM holds grey and PBM holds
    // black and white.
    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(0x80);
    QImage mono(40, 30, QImage::Format_Mono);
    mono.fill(0);
    struct Case {
        const char* Extension;
        QByteArray Bytes;
        int Width, Height;  // as kept on the face
    };
    const Case cases[] = {
        {"bmp", EncodedImage(sample, "bmp"), 266, 200},   {"dib", EncodedImage(sample, "bmp"), 266, 200},
        {"rle", PictureFixture("rle8.rle"), 300, 200},    {"jpg", EncodedImage(sample, "jpeg"), 266, 200},
        {"jif", EncodedImage(sample, "jpeg"), 266, 200},  {"jpeg", EncodedImage(sample, "jpeg"), 266, 200},
        {"png", EncodedImage(sample, "png"), 266, 200},   {"pbm", EncodedImage(mono, "pbm"), 266, 200},
        {"pgm", EncodedImage(grey, "pgm"), 266, 200},     {"ppm", EncodedImage(sample, "ppm"), 266, 200},
        {"tga", PictureFixture("picture.tga"), 300, 200}, {"tif", EncodedImage(sample, "tiff"), 266, 200},
        {"tiff", EncodedImage(sample, "tiff"), 266, 200}, {"pcx", PictureFixture("pcx_rgb24.pcx"), 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Extension);
        Tools t;
        const QString ext = QString::fromLatin1(c.Extension);
        ASSERT_TRUE(t.P().AddClipartImage(t.Write(QStringLiteral("good.") + ext, c.Bytes)));
        const TBitmap* picture = t.Face()->GetClipart(0)->GetBitmap();
        // 40 x 30 is scaled to a shorter side of 200: 40 × 200 / 30 = 266.67, kept as 266.
        EXPECT_EQ(picture->Width(), c.Width);
        EXPECT_EQ(picture->Height(), c.Height);
        // The colours are checked only for the lossless colour files in this list. The match is on
        // substrings, so "tif" also matches within "tiff".
        if (QByteArray("bmp dib png ppm tif tiff").contains(c.Extension)) {
            EXPECT_EQ(picture->Image().pixel(0, 0), qRgb(255, 0, 0));
            EXPECT_EQ(picture->Image().pixel(265, 199), qRgb(0, 0, 255));
        }
        ASSERT_TRUE(t.P().LoadBackgroundImage(t.Write(QStringLiteral("good.") + ext, c.Bytes)));
        EXPECT_EQ(t.Background()->GetBitmap()->Width(), c.Width);

        // Cut short inside its header.
        t.Set()->SetModified(false);
        // Only the first 16 bytes are kept, so the file ends inside its header.
        const AnsiString damaged = t.Write(QStringLiteral("damaged.") + ext, c.Bytes.left(16));
        EXPECT_FALSE(t.P().AddClipartImage(damaged));
        EXPECT_FALSE(t.P().LoadBackgroundImage(damaged));
        EXPECT_EQ(t.Face()->GetClipartCount(), 1);
        EXPECT_EQ(t.Background()->GetBitmap()->Width(), c.Width);
        // The failed loads leave the earlier clipart, the background width and the modified flag
        // untouched.
        EXPECT_FALSE(t.Set()->IsModified());
    }

    // A JPEG cut short inside its picture data (past the tables) is
    // recoverable damage: it loads as far as it goes, at full size.
    Tools t;
    // Every pixel gets a different mix of values, so the encoded data runs well past the tables.
    // Keeping three quarters of the file still cuts into picture data.
    QImage detailed(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            detailed.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) & 255));
    const QByteArray jpeg = EncodedImage(detailed, "jpeg");
    ASSERT_TRUE(t.P().AddClipartImage(t.Write(QStringLiteral("short.jpg"), jpeg.left(jpeg.size() * 3 / 4))));
    // 120 x 90 scales to 120 × 200 / 90 = 266.67, kept as 266 by 200, the same as a whole file.
    EXPECT_EQ(t.Face()->GetClipart(0)->GetBitmap()->Width(), 266);
    EXPECT_EQ(t.Face()->GetClipart(0)->GetBitmap()->Height(), 200);
}

// Pictures of the three tool tabs with an object selected, for people to
// look at, with a check that each shows its own buttons.
TEST(PictureTools, ScreenshotsOfTheToolTabs)
{
    Tools t;
    // Creates the artefacts folder the shots are saved into.
    QDir().mkpath(QStringLiteral(TAVRUNE_ARTEFACTS));
    t.f.Form().SetNotebookPage(QStringLiteral("MainPage"));
    // A fixed window size keeps the shots and the button-width checks comparable from run to run.
    t.f.Form().resize(900, 650);
    t.f.Form().show();
    t.f.Dialogs.colorAnswers << QColor(255, 220, 120);
    t.P().BackgroundColorButtonClick();
    ASSERT_TRUE(t.P().AddClipartImage(t.Png(QStringLiteral("c.png"), 60, 40)));
    TDesignerPage& d = t.D();

    struct Tab {
        TTabSheet* Sheet;
        const char* File;
        QWidget* Shows;
        std::function<void()> Select;
    };
    // Each tab names a widget that must be visible once it is active, and the selection it is shot
    // with. The text tab creates a new text and applies circle text to it.
    const Tab tabs[] = {
        {d.BackgroundTabSheet, "background-tab.png", d.BackgroundFitButton, [&] { t.f.Doc().Select(t.Background()); }},
        {d.ClipartTabSheet, "clipart-tab.png", d.ClipartTransparentButton,
         [&] { t.f.Doc().Select(t.Face()->GetClipart(0)); }},
        {d.TextTabSheet, "text-tab.png", d.TextMemo,
         [&] {
             t.f.Form().TextTools().TextNewTextButtonClick();
             t.f.Form().TextTools().TextCircleTextButtonClick();
         }},
    };
    for (const Tab& tab : tabs) {
        d.PropertiesPageControl->SetActivePage(tab.Sheet);
        tab.Select();
        // Lets pending layout and painting run before the window is grabbed.
        QCoreApplication::processEvents();
        const QImage shot = t.f.Form().grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(tab.Shows->isVisible()) << tab.File;
        EXPECT_TRUE(shot.save(QStringLiteral(TAVRUNE_ARTEFACTS "/") + QLatin1String(tab.File)));
        // The view shows the painted face pixel for pixel (measuring text
        // on the view's canvas leaves no mapping behind).
        const QImage shown = d.LabelView->Image().convertToFormat(QImage::Format_RGB32);
        const QImage painted = t.f.Form().Editor().PaintBitmap().Image().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), painted.size()) << tab.File;
        EXPECT_TRUE(ChangedPixels(shown, painted).empty()) << tab.File;
        // Every button of the tab's rows is on show, none in an overflow menu.
        for (QToolButton* b : tab.Sheet->findChildren<QToolButton*>()) {
            // Skips unnamed buttons, Qt's own internal ones (named "qt_…"), and buttons whose row
            // is hidden.
            if (b->objectName().isEmpty() || b->objectName().startsWith(QLatin1String("qt_")) ||
                !b->parentWidget()->isVisible())
                continue;
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
            // The button's right edge, mapped into the sheet, must not pass the sheet's width.
            EXPECT_LE(b->mapTo(tab.Sheet, QPoint(b->width(), 0)).x(), tab.Sheet->width())
                << b->objectName().toStdString();
        }
    }
    // The text tab was handled last, so its circle-text row and text editor are still in place
    // here.
    EXPECT_FALSE(d.TextCircleTextToolbar->isHidden());
    EXPECT_TRUE(d.TextMemo->isEnabled());
    t.f.Form().hide();
}

}  // namespace
