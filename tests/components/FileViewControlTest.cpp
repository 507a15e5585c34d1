/*
 * Tests for the file tile, which draws a file's thumbnail in the area above a caption strip and
 * shows the file name there as its caption. The picture and caption change with three looks
 * (normal, mouse over, down), and mouse presses, moves and drags drive the Down and MouseOver
 * states around the tile's events. TStubLoader supplies a one-colour picture and records each call
 * and the box it was asked to fill. Render paints the tile off-screen, and ColourBox finds where a
 * colour landed. ExpectedStrip redraws a caption with the default font so that the tile's strip
 * can be compared pixel for pixel.
 */
#include "components/FileViewControl.h"
#include "components/ThumbNailLoader.h"
#include "platform/pictures/Bitmap.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "support/RawNames.h"
#include <QPainter>
#include <cstdio>
#include "platform/drawing/Font.h"
#include <string>
#include <vector>

namespace {

// A loader that hands out a picture of one colour, counting its calls and
// recording the box it was given.
class TStubLoader : public TThumbNailLoader {
public:
    // Reads the box from the loader's own width and height at call time, so a test sees the size
    // the tile set just before loading; the returned picture is always PictureWidth by
    // PictureHeight, whatever the box.
    std::unique_ptr<TBitmap> Load(const AnsiString&) override
    {
        ++Calls;
        BoxWidth = GetWidth();
        BoxHeight = GetHeight();
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetPixelFormat(pf24bit);
        QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
        image.fill(Pixel);
        bitmap->SetImage(image);
        return bitmap;
    }
    int Calls = 0;
    // Both stay at -1 until the first Load, so a test can tell that the loader was never asked.
    int BoxWidth = -1, BoxHeight = -1;
    int PictureWidth = 120, PictureHeight = 120;
    QRgb Pixel = qRgb(0x80, 0x10, 0xF0);  // bytes in memory: F0 10 80
};

// Returns the path in the file system's encoding, so a name with non-ASCII characters comes back
// to SetFileName as the same bytes that were written.
std::string Touch(const QTemporaryDir& dir, const char* name, const QByteArray& content = "x")
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return QFile::encodeName(path).toStdString();
}

QImage Render(TFileViewControl& tile)
{
    // grab() paints the widget into a pixmap without showing it; converting to RGB32 lets pixel()
    // be compared directly with qRgb values.
    return tile.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The result is the bounding rectangle of every matching pixel in area, both edges included, or an
// empty QRect when the colour is absent.
QRect ColourBox(const QImage& image, QRgb colour, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

struct TLookCase {
    const char* Name;
    bool Down, MouseOver;
    QRgb Picture;
    TColor Caption;
};

TEST(FileViewControlTest, ThreeLooksPictureAndCaption)
{
    QTemporaryDir dir;
    TStubLoader loader;
    TFileViewControl tile;
    // A 140 by 140 tile leaves a 140 by 120 picture area above the 20-pixel caption strip.
    tile.resize(140, 140);
    tile.SetColor(clWhite);
    tile.SetTextColor(clRed);
    tile.SetTextColorMouseOver(clLime);
    tile.SetTextColorMouseDown(clBlue);
    tile.SetThumbNailLoader(&loader);
    tile.SetFileName(Touch(dir, "Summer.party.tvd"));
    // Only the last extension is dropped from the caption; the dot inside the name stays.
    EXPECT_EQ(tile.Caption(), "Summer.party");

    const QRgb white = qRgb(255, 255, 255);
    // The tint adds to each byte and stops at 0xFF: over adds 0x20 (0x80 becomes 0xA0, 0xF0
    // becomes 0xFF), down adds 0x40 (0x80 becomes 0xC0).
    const std::vector<TLookCase> cases = {
        {"normal", false, false, qRgb(0x80, 0x10, 0xF0), clRed},
        {"mouse over", false, true, qRgb(0xA0, 0x30, 0xFF), clLime},
        {"down", true, false, qRgb(0xC0, 0x50, 0xFF), clBlue},
        {"down wins over mouse over", true, true, qRgb(0xC0, 0x50, 0xFF), clBlue},
    };
    for (const TLookCase& c : cases) {
        SCOPED_TRACE(c.Name);
        tile.SetDown(c.Down);
        tile.SetMouseOver(c.MouseOver);
        const QImage image = Render(tile);
        // A 120 x 120 picture in the 140 x 120 area sits at (10, 0).
        EXPECT_EQ(image.pixel(10, 0), c.Picture);
        // The picture's last pixel is at (10 + 119, 119); the white pixels on either side show
        // that it is not stretched to the full width.
        EXPECT_EQ(image.pixel(129, 119), c.Picture);
        EXPECT_EQ(image.pixel(9, 0), white);
        EXPECT_EQ(image.pixel(130, 119), white);
        EXPECT_EQ(loader.BoxWidth, 140);
        EXPECT_EQ(loader.BoxHeight, 120);
        // The caption is drawn in the look's colour, centred in the strip.
        const QRect strip(0, 120, 140, 20);
        const QRect text = ColourBox(image, ColorToQColor(c.Caption).rgb(), strip);
        ASSERT_FALSE(text.isEmpty());
        // Only the look's caption colour may appear, so a test catches a caption drawn twice or
        // left in another look's colour.
        for (TColor other : {clRed, clLime, clBlue}) {
            if (other != c.Caption) {
                EXPECT_TRUE(ColourBox(image, ColorToQColor(other).rgb(), strip).isEmpty());
            }
        }
        TBitmap measure;
        measure.SetSize(1, 1);
        // A 1 by 1 bitmap is enough for a canvas that measures text with the default font.
        const int tw = measure.Canvas()->TextWidth("Summer.party");
        const int th = measure.Canvas()->TextHeight("Summer.party");
        // For example, a text 60 wide and 14 high gives x = 40 and y = 123; the drawn pixels must
        // lie inside that box.
        const int x = (140 - tw) / 2, y = 120 + (20 - th) / 2;
        EXPECT_GE(text.left(), x);
        EXPECT_LE(text.right(), x + tw);
        EXPECT_GE(text.top(), y);
        EXPECT_LE(text.bottom(), y + th);
    }
    // The picture itself is never brightened: the loader's copy is tinted.
    EXPECT_EQ(loader.Pixel, qRgb(0x80, 0x10, 0xF0));
}

TEST(FileViewControlTest, CaptionOnlyWithoutFileOrLoaderAndLongCaptionsStartAtZero)
{
    QTemporaryDir dir;
    TStubLoader loader;
    TFileViewControl tile;
    tile.resize(60, 60);
    tile.SetColor(clWhite);
    tile.SetThumbNailLoader(&loader);
    // The extra path component makes a file that cannot exist, so the caption is the whole last
    // component and the loader must not be called.
    tile.SetFileName(dir.filePath("missing.png").toStdString() + "/A very long caption of a picture");
    QImage image = Render(tile);
    EXPECT_EQ(loader.Calls, 0);
    // The whole 60 by 40 picture area stays background white when no picture is loaded.
    EXPECT_EQ(ColourBox(image, qRgb(255, 255, 255), QRect(0, 0, 60, 40)), QRect(0, 0, 60, 40));
    QRect text;  // the caption's pixels: everything not white in the strip
    for (int y = 40; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                text |= QRect(x, y, 1, 1);
    ASSERT_FALSE(text.isEmpty());
    // A caption wider than the tile starts at or near x = 0 rather than at a negative, centred
    // offset.
    EXPECT_LE(text.left(), 2);
    EXPECT_LE(text.right(), 59);

    // With a file that does exist but no loader, the picture area must still stay empty.
    tile.SetThumbNailLoader(nullptr);
    tile.SetFileName(Touch(dir, "there.png"));
    image = Render(tile);
    EXPECT_EQ(ColourBox(image, qRgb(255, 255, 255), QRect(0, 0, 60, 40)), QRect(0, 0, 60, 40));
}

TEST(FileViewControlTest, RepaintsComeFromTheCacheUntilTheFileChanges)
{
    QTemporaryDir dir;
    TStubLoader loader;
    TFileViewControl tile;
    tile.resize(100, 100);
    tile.SetThumbNailLoader(&loader);
    const std::string file = Touch(dir, "a.png", "first");
    tile.SetFileName(file);
    Render(tile);
    // Changing the look re-renders from the cached picture: only the first render calls the
    // loader.
    tile.SetMouseOver(true);
    Render(tile);
    tile.SetDown(true);
    Render(tile);
    EXPECT_EQ(loader.Calls, 1);

    // Rewriting the file with longer content makes it a different file to the cache, so the next
    // render loads it again.
    Touch(dir, "a.png", "second, longer");
    Render(tile);
    EXPECT_EQ(loader.Calls, 2);

    tile.resize(100, 80);  // another box
    Render(tile);
    EXPECT_EQ(loader.Calls, 3);
    // Resizing to 100 by 80 changes the box to 100 by 80 - 20 = 60, which also forces a reload.
    EXPECT_EQ(loader.BoxHeight, 60);
}

TEST(FileViewControlTest, AddColorToBitmapClampsEachByteAndKeepsTheFourth)
{
    struct TCase {
        TPixelFormat Format;
        TColor Tint;
        QRgb Before, After;
    };
    // 0xF0 + 0x40 clamps to 0xFF, 0x10 + 0x40 is 0x50, 0x00 + 0x40 is 0x40; a pfDevice bitmap is
    // left as it is.
    const std::vector<TCase> cases = {
        {pf24bit, 0x404040, qRgb(0xF0, 0x10, 0x00), qRgb(0xFF, 0x50, 0x40)},
        {pf32bit, 0x202020, qRgb(0x10, 0xE0, 0xFF), qRgb(0x30, 0xFF, 0xFF)},
        // Red goes to the first byte in memory, blue to the third.
        {pf32bit, 0x030201, qRgb(0x00, 0x00, 0x00), qRgb(0x03, 0x02, 0x01)},
        {pfDevice, 0x404040, qRgb(0x10, 0x10, 0x10), qRgb(0x10, 0x10, 0x10)},
    };
    for (const TCase& c : cases) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(c.Format);
        QImage image(2, 1, QImage::Format_RGB32);
        image.fill(c.Before);
        bitmap.SetImage(image);
        AddColorToBitmap(bitmap, c.Tint);
        // The second pixel is checked, so the tint has to cover the whole row, not only its first
        // pixel.
        EXPECT_EQ(bitmap.Image().pixel(1, 0), c.After) << std::hex << c.Tint;
        // The fourth byte of the first RGB32 pixel must stay 0xFF after tinting.
        EXPECT_EQ(bitmap.Image().constScanLine(0)[3], 0xFF);
    }
}

TEST(FileViewControlTest, CopyBitmapCopiesPixelsOf24And32BitOnly)
{
    for (TPixelFormat format : {pf24bit, pf32bit, pfDevice}) {
        TBitmap source;
        source.SetPixelFormat(format);
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(qRgb(1, 2, 3));
        source.SetImage(image);
        const std::unique_ptr<TBitmap> copy = CopyBitmap(source);
        EXPECT_EQ(copy->PixelFormat(), format);
        EXPECT_EQ(copy->Width(), 3);
        EXPECT_EQ(copy->Height(), 2);
        // A pfDevice copy keeps the format and size, but its pixels are not required to match.
        EXPECT_EQ(copy->Image().pixel(2, 1) == qRgb(1, 2, 3), format != pfDevice);
    }
}

// Sends a mouse event to the tile as the window system would.
void Mouse(QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
           Qt::MouseButtons buttons = Qt::LeftButton)
{
    // sendEvent delivers at once, so every handler has run and logged before Mouse returns.
    QMouseEvent event(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

TEST(FileViewControlTest, PressAndReleaseSetDownAroundTheEvents)
{
    TFileViewControl tile;
    std::vector<std::string> log;
    tile.OnMouseDown = [&](QObject*, TMouseButton, TShiftState shift, int, int) {
        log.push_back(std::string("down ") + (tile.Down() ? "D" : "-") + ((shift & ssDouble) ? " double" : ""));
    };
    tile.OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) {
        log.push_back(std::string("up ") + (tile.Down() ? "D" : "-"));
    };
    tile.OnClick = [&](QObject*) { log.push_back("click"); };
    tile.OnDblClick = [&](QObject*) { log.push_back("dblclick"); };

    Mouse(tile, QEvent::MouseButtonPress, {5, 5});
    Mouse(tile, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    // Down is already set inside OnMouseDown, the click fires before OnMouseUp, and Down is
    // cleared before OnMouseUp runs.
    EXPECT_EQ(log, (std::vector<std::string>{"down D", "click", "up -"}));

    log.clear();
    Mouse(tile, QEvent::MouseButtonDblClick, {5, 5});
    Mouse(tile, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    // A double click fires OnDblClick first, then a mouse down carrying ssDouble.
    EXPECT_EQ(log, (std::vector<std::string>{"dblclick", "down D double", "up -"}));

    log.clear();
    tile.SetStayDown(true);
    Mouse(tile, QEvent::MouseButtonPress, {5, 5});
    Mouse(tile, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    // With StayDown set, the release leaves Down set; clearing StayDown clears it at once.
    EXPECT_EQ(log, (std::vector<std::string>{"down D", "click", "up D"}));
    EXPECT_TRUE(tile.Down());
    tile.SetStayDown(false);
    EXPECT_FALSE(tile.Down());

    log.clear();
    tile.setEnabled(false);
    Mouse(tile, QEvent::MouseButtonPress, {5, 5});
    Mouse(tile, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    // A disabled tile fires no handler and does not go down.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(tile.Down());
}

TEST(FileViewControlTest, MouseMoveFiresOnceThenSetsMouseOver)
{
    TFileViewControl tile;
    int moves = 0;
    bool overDuringEvent = true;
    tile.OnMouseMove = [&](QObject*, TShiftState, int, int) {
        ++moves;
        overDuringEvent = tile.MouseOver();
    };
    Mouse(tile, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(moves, 1);
    // MouseOver is updated only after OnMouseMove returns, so the handler still sees the earlier
    // state.
    EXPECT_FALSE(overDuringEvent);
    EXPECT_TRUE(tile.MouseOver());
    Mouse(tile, QEvent::MouseMove, {50, 10}, Qt::NoButton, Qt::NoButton);  // x == Width is outside
    EXPECT_EQ(moves, 2);
    EXPECT_FALSE(tile.MouseOver());
    // (49, 49) counts as inside, so this tile, which is never resized, must be 50 by 50.
    Mouse(tile, QEvent::MouseMove, {49, 49}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(tile.MouseOver());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tile, &leave);
    // A Leave event clears MouseOver without any move.
    EXPECT_FALSE(tile.MouseOver());
}

// A drop target of the drag manager.
class TTarget : public QWidget, public TDragControl {
public:
    using QWidget::QWidget;
};

TEST(FileViewControlTest, DragStartsAfterSixPixelsAndEndClearsDown)
{
    QWidget window;
    window.resize(400, 200);
    // Both widgets are owned by window and destroyed with it.
    auto* tile = new TFileViewControl(&window);
    tile->setGeometry(0, 0, 100, 100);
    auto* target = new TTarget(&window);
    target->setGeometry(200, 0, 100, 100);
    window.show();
    // Showing the window and processing events gives the widgets real screen positions, which the
    // drag needs to find the target under the cursor.
    QApplication::processEvents();

    std::vector<std::string> log;
    // BeginDrag with a threshold of 6 is called from the press handler, so OnStartDrag fires
    // during the press itself.
    tile->OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { tile->BeginDrag(false, 6); };
    tile->OnStartDrag = [&](QObject*) { log.push_back("start"); };
    tile->OnEndDrag = [&](QObject*, QObject* to, int, int) {
        log.push_back(std::string("end ") + (to == target ? "target" : "none") + (tile->Down() ? " D" : " -"));
    };
    target->OnDragOver = [&](QObject*, QObject* source, int, int, TDragState, bool& accept) {
        accept = source == tile;
    };
    target->OnDragDrop = [&](QObject*, QObject* source, int x, int y) {
        log.push_back("drop " + std::to_string(x) + "," + std::to_string(y) + (source == tile ? " tile" : ""));
    };

    tile->SetStayDown(true);
    Mouse(*tile, QEvent::MouseButtonPress, {10, 10});
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_TRUE(tile->Down());
    Mouse(*tile, QEvent::MouseMove, {15, 10}, Qt::NoButton);
    EXPECT_FALSE(TDragManager::Instance().Active());
    // The move from x 10 to 15 is 5 pixels and leaves the drag inactive; at 16 the distance
    // reaches 6 and the drag becomes active.
    Mouse(*tile, QEvent::MouseMove, {16, 10}, Qt::NoButton);
    EXPECT_TRUE(TDragManager::Instance().Active());
    Mouse(*tile, QEvent::MouseMove, {220, 30}, Qt::NoButton);
    Mouse(*tile, QEvent::MouseButtonRelease, {220, 30}, Qt::LeftButton, Qt::NoButton);
    // The release at tile point (220, 30) falls on the target, which starts at x 200, giving drop
    // point (20, 30); Down is still set while OnEndDrag runs.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "drop 20,30 tile", "end target D"}));
    // The drag's end clears the down look even with StayDown set.
    EXPECT_FALSE(tile->Down());
    // After the drop the manager holds no source.
    EXPECT_FALSE(TDragManager::Instance().Source());
}

}  // namespace

namespace {
// The tile's caption strip as it must look: the text drawn with the
// canvas's default font, centred as the tile centres it.
QImage ExpectedStrip(const QString& caption, int width, QColor colour)
{
    QImage strip(width, TFileViewControl::CaptionHeight, QImage::Format_RGB32);
    strip.fill(Qt::white);
    const QFont font = LogFontToQFont(TFont().LogFont());
    const QFontMetricsF fm(font);
    // Width and height are rounded to whole pixels as the tile rounds them, so the expected text
    // lands on the same pixels.
    const int tw = int(std::lround(fm.horizontalAdvance(caption)));
    const int th = int(std::lround(fm.ascent()) + std::lround(fm.descent()));
    // Both offsets are clamped at 0, so text wider or taller than the strip starts at its top left
    // edge.
    const int x = std::max(0, (width - tw) / 2), y = std::max(0, (TFileViewControl::CaptionHeight - th) / 2);
    QPainter p(&strip);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(colour);
    // drawText takes the baseline, which lies one ascent below the top of the text box.
    p.drawText(QPointF(x, y + fm.ascent()), caption);
    return strip;
}
}

TEST(FileViewControlTest, CaptionsShowEveryCharacterOfTheName)
{
    QTemporaryDir dir;
    TFileViewControl tile;
    tile.resize(200, 60);
    tile.SetColor(clWhite);
    tile.SetTextColor(clBlack);
    const QString name = QString::fromUtf8("\xce\xa9mega \xe6\x97\xa5\xe6\x9c\xac caf\xc3\xa9");
    tile.SetFileName(QFile::encodeName(dir.filePath(name + ".png")).toStdString());
    const QImage image = Render(tile);
    const QImage strip = image.copy(0, 40, 200, 20);
    // Comparing the whole strip proves that every non-ASCII character is drawn with its own glyph.
    EXPECT_EQ(strip, ExpectedStrip(name, 200, Qt::black)) << "every character drawn, none as '?'";
    EXPECT_NE(strip, ExpectedStrip(QStringLiteral("?mega ?? caf\u00e9"), 200, Qt::black));
}

TEST(FileViewControlTest, APictureWhoseNameIsNotUtf8GetsItsThumbnail)
{
    QTemporaryDir dir;
    TRemoveContentsOnExit cleanup(dir);
    // The name's last byte is not valid UTF-8; the path is passed as raw bytes, so the file system
    // sees exactly this name.
    const AnsiString file = QFile::encodeName(dir.path()).toStdString() + "/caf\xe9.png";
    QImage picture(50, 50, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "png");
    }
    // std::fopen writes the file under the raw byte name, without going through a QString.
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(png.constData(), 1, size_t(png.size()), f);
    std::fclose(f);

    TThumbNailLoader loader;
    TFileViewControl tile;
    tile.resize(100, 100);
    tile.SetColor(clWhite);
    tile.SetThumbNailLoader(&loader);
    tile.SetFileName(file);
    const QImage image = Render(tile);
    // (50, 40) is the centre of the 100 by 80 picture area, which the 50 by 50 picture covers
    // however it is placed.
    EXPECT_EQ(image.pixel(50, 40), qRgb(10, 200, 30)) << "the picture is drawn";
    // The caption shows the name as the file system's encoding decodes it.
    EXPECT_EQ(image.copy(0, 80, 100, 20), ExpectedStrip(QFile::decodeName(QByteArray("caf\xe9")), 100, Qt::black));
}

// A picture one pixel wide and 5000 high shows as a line one pixel wide,
// the height of the picture area, in the middle of the tile.
TEST(FileViewControlTest, AOnePixelWidePictureShowsItsLine)
{
    QTemporaryDir dir;
    QImage picture(1, 5000, QImage::Format_RGB32);
    picture.fill(qRgb(200, 0, 100));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "png");
    }
    TThumbNailLoader loader;
    TFileViewControl tile;
    tile.resize(140, 140);
    tile.SetColor(clWhite);
    tile.SetThumbNailLoader(&loader);
    tile.SetFileName(Touch(dir, "line.png", png));
    const QImage image = Render(tile);
    // Scaled to the area's height of 120, the picture's width rounds below one pixel but is kept
    // at 1, centred at (140 - 1) / 2 = 69.
    EXPECT_EQ(ColourBox(image, qRgb(200, 0, 100), QRect(0, 0, 140, 140 - TFileViewControl::CaptionHeight)),
              QRect(69, 0, 1, 120));
}

TEST(FileViewControlTest, ANameWiderThanTheTileEndsInAnEllipsis)
{
    QTemporaryDir dir;
    TFileViewControl tile;
    tile.resize(80, 60);
    tile.SetColor(clWhite);
    tile.SetTextColor(clBlack);
    const QString name = QStringLiteral("A very long caption of a picture");
    tile.SetFileName(QFile::encodeName(dir.filePath(name + ".png")).toStdString());
    const QImage strip = Render(tile).copy(0, 40, 80, 20);
    const QFontMetricsF fm(LogFontToQFont(TFont().LogFont()));
    // Elision to 80 pixels gives the text the tile is expected to show, ending in a single
    // ellipsis character.
    const QString shown = fm.elidedText(name, Qt::ElideRight, 80);
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(fm.horizontalAdvance(shown), 80);
    EXPECT_EQ(strip, ExpectedStrip(shown, 80, Qt::black));
    // A name that fits is shown whole.
    tile.SetFileName(QFile::encodeName(dir.filePath("Sun.png")).toStdString());
    // Sun fits in 80 pixels, so it is drawn whole and centred.
    EXPECT_EQ(Render(tile).copy(0, 40, 80, 20), ExpectedStrip(QStringLiteral("Sun"), 80, Qt::black));
}
