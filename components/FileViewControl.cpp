/*
 * Draws one file tile: the picture comes from a thumbnail worker (only one already made) or from a
 * loader (made during the paint), and the file name sits in a strip CaptionHeight pixels high
 * beneath it. Every paint renders the whole tile into the bitmap FBuffer, then copies that bitmap
 * to the screen. Mouse, drag and setter calls change the down and mouse-over flags and the
 * colours, and each change only schedules a repaint. The look picks a caption colour and a tint
 * that CopyBitmap and AddColorToBitmap add to a copy of the picture, so the picture the tile was
 * given is never changed.
 */
#include "components/FileViewControl.h"

#include "components/ThumbNailLoader.h"
#include "components/ThumbNailWorker.h"
#include "platform/pictures/Bitmap.h"
#include "platform/ChangeField.h"
#include "platform/files/FileNames.h"
#include "platform/drawing/Font.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

std::unique_ptr<TBitmap> CopyBitmap(const TBitmap& source)
{
    auto copy = std::make_unique<TBitmap>();
    copy->SetPixelFormat(source.PixelFormat());
    if (source.PixelFormat() == pf24bit || source.PixelFormat() == pf32bit) {
        // Only these two formats hold pixels worth copying; for any other format the copy gets the
        // size but not the content.
        copy->SetImage(source.Image().copy());
    } else {
        copy->SetWidth(source.Width());
        copy->SetHeight(source.Height());
    }
    return copy;
}

void AddColorToBitmap(TBitmap& bitmap, TColor color)
{
    if (bitmap.PixelFormat() != pf24bit && bitmap.PixelFormat() != pf32bit)
        return;
    QImage image = bitmap.Image();
    if (image.isNull())
        return;
    // TColor keeps red in its low byte, so the red byte is added to p[0], green to p[1] and blue
    // to p[2].
    const int add[3] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
    for (int y = 0; y < image.height(); ++y) {
        uchar* p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4)
            for (int i = 0; i < 3; ++i)
                p[i] = uchar(std::min(255, p[i] + add[i]));
    }
    // The image was edited as a local copy, so it has to be stored back.
    bitmap.SetImage(image);
}

TFileViewControl::TFileViewControl(QWidget* parent) : QWidget(parent), FBuffer(std::make_unique<TBitmap>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(50, 50);
}

TFileViewControl::~TFileViewControl() = default;

void TFileViewControl::SetFileName(const AnsiString& value)
{
    if (value == FFileName)
        return;
    FFileName = value;
    update();
}

void TFileViewControl::SetThumbNailLoader(TThumbNailLoader* value)
{
    if (value == FThumbNailLoader)
        return;
    FThumbNailLoader = value;
    update();
}

void TFileViewControl::SetThumbNailWorker(TThumbNailWorker* value)
{
    if (value == FThumbNailWorker)
        return;
    // The old worker's signal is dropped first, so its ready pictures no longer repaint this tile.
    disconnect(FWorkerConnection);
    FThumbNailWorker = value;
    if (value)
        FWorkerConnection = connect(value, &TThumbNailWorker::ThumbnailReady, this, [this](const AnsiString& file) {
            if (file == FFileName)
                update();
        });
    update();
}

bool TFileViewControl::event(QEvent* event)
{
    // The tile's deferred deletion ends in its own destructor.
    if (event->type() == QEvent::DeferredDelete)
        return QWidget::event(event);
    // The depth counts nested events, so InEvent stays true through re-entrant handling, and the
    // guard's destructor lowers it again however QWidget::event returns.
    ++FEventDepth;
    struct TLeave {
        int& Depth;
        ~TLeave() { --Depth; }
    } leave{FEventDepth};
    return QWidget::event(event);
}

void TFileViewControl::SetForegroundColor(TColor value)
{
    if (ChangeField(FForegroundColor, value))
        update();
}

void TFileViewControl::SetColor(TColor value)
{
    if (ChangeField(FColor, value))
        update();
}

void TFileViewControl::SetTextColor(TColor value)
{
    if (ChangeField(FTextColor, value))
        update();
}

void TFileViewControl::SetTextColorMouseOver(TColor value)
{
    if (ChangeField(FTextColorMouseOver, value))
        update();
}

void TFileViewControl::SetTextColorMouseDown(TColor value)
{
    if (ChangeField(FTextColorMouseDown, value))
        update();
}

void TFileViewControl::SetDown(bool value)
{
    if (ChangeField(FDown, value))
        update();
}

void TFileViewControl::SetMouseOver(bool value)
{
    if (ChangeField(FMouseOver, value))
        update();
}

void TFileViewControl::SetStayDown(bool value)
{
    if (!ChangeField(FStayDown, value))
        return;
    // Turning StayDown off also drops a down look it was holding, with one repaint for both
    // changes.
    if (!value && FDown)
        FDown = false;
    update();
}

void TFileViewControl::SetHint(const AnsiString& value)
{
    FHint = value;
    UpdateToolTip();
}

void TFileViewControl::SetShowHint(bool value)
{
    FShowHint = value;
    UpdateToolTip();
}

void TFileViewControl::UpdateToolTip()
{
    setToolTip(FShowHint ? FileNameToDisplay(FHint) : QString());
}

AnsiString TFileViewControl::Caption() const
{
    // Example: "/pics/holiday.tar.gz" gives "holiday.tar"; only the last dot counts, and a name
    // like ".hidden" becomes empty.
    const size_t slash = FFileName.find_last_of('/');
    AnsiString name = slash == AnsiString::npos ? FFileName : FFileName.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != AnsiString::npos)
        name.erase(dot);
    return name;
}

void TFileViewControl::Paint()
{
    const int w = width(), h = height();
    // The buffer is resized only when the widget's size has changed.
    if (FBuffer->Width() != w || FBuffer->Height() != h) {
        FBuffer->SetWidth(w);
        FBuffer->SetHeight(h);
    }
    // The picture, when there is one now: with a worker only one it has
    // made already, so that no paint waits for a decode.
    std::unique_ptr<TBitmap> picture;
    if (FThumbNailWorker) {
        // The area for the picture is the tile without its caption strip; a failed request leaves
        // the tile without a picture for this paint.
        if (!FThumbNailWorker->Request(FFileName, w, h - CaptionHeight, picture))
            picture.reset();
    } else if (FThumbNailLoader && FileExists(FFileName)) {
        FThumbNailLoader->SetWidth(w);
        FThumbNailLoader->SetHeight(h - CaptionHeight);
        picture = FThumbNailLoader->LoadCached(FFileName);
    }
    if (FBuffer->Empty())
        return;

    // The frame, caption and picture are drawn onto the buffer's pixels in
    // one pass.
    // The caption is the name as the file system's encoding decodes it, in
    // full Unicode (the canvas draws 8-bit text only), measured and drawn in
    // the canvas font as the canvas's own text output does.
    const QFont font = LogFontToQFont(FBuffer->Canvas()->Font.LogFont());
    // Taken out of the buffer while it is drawn, so that it is not copied.
    QImage frame = FBuffer->Image();
    FBuffer->SetImage(QImage());
    frame.fill(ColorToQColor(FColor));
    {
        QPainter painter(&frame);
        const QFontMetricsF fm(font);
        // A name wider than the tile ends in an ellipsis instead of being cut.
        const QString caption = fm.elidedText(FileNameToDisplay(Caption()), Qt::ElideRight, qreal(w));
        const int tw = int(std::lround(fm.horizontalAdvance(caption)));
        const int th = int(std::lround(fm.ascent()) + std::lround(fm.descent()));
        // The caption is centred horizontally: w 100 and tw 60 give x 20; a caption wider than the
        // tile starts at 0.
        const int x = std::max(0, (w - tw) / 2);
        // The caption is centred vertically in the strip: h 120 and th 14 give y 100 + 3 = 103,
        // and the text's top lands there because the baseline is set ascent below y.
        const int y = std::max(0, h - CaptionHeight + (CaptionHeight - th) / 2);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font);
        painter.setPen(ColorToQColor(FDown ? FTextColorMouseDown : FMouseOver ? FTextColorMouseOver : FTextColor));
        painter.drawText(QPointF(x, y + fm.ascent()), caption);
        if (picture)
            DrawPicture(painter, *picture);
    }
    // Putting the frame back leaves the buffer as the only owner of the pixels again.
    FBuffer->SetImage(frame);
}

void TFileViewControl::DrawPicture(QPainter& painter, const TBitmap& picture) const
{
    // The tint adds 0x40 to each colour byte when down and 0x20 on mouse over; with the plain look
    // the picture is used as it is.
    const TColor tint = FDown ? TColor(0x404040) : FMouseOver ? TColor(0x202020) : TColor(0);
    const int x = (width() - picture.Width()) / 2;
    // The picture is centred in the area above the strip: h 120 and a 60-high picture give y (120
    // - 20 - 60) / 2 = 20.
    const int y = (height() - CaptionHeight - picture.Height()) / 2;
    std::unique_ptr<TBitmap> copy;
    if (tint != 0) {
        copy = CopyBitmap(picture);
        AddColorToBitmap(*copy, tint);
    }
    const TBitmap& shown = copy ? *copy : picture;
    if (shown.Empty())
        return;
    // The picture is copied pixel for pixel (it is never transparent), so it
    // is composed straight onto the buffer's pixels.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(x, y, shown.Image());
    // The default mode is put back for anything the painter draws afterwards.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TFileViewControl::Draw(const TBitmap& picture)
{
    // Draw adds to the frame already in the buffer; the next paint redraws the buffer in full
    // through Paint.
    if (FBuffer->Empty())
        return;
    QImage frame = FBuffer->Image();
    FBuffer->SetImage(QImage());
    {
        QPainter painter(&frame);
        DrawPicture(painter, picture);
    }
    FBuffer->SetImage(frame);
}

void TFileViewControl::paintEvent(QPaintEvent*)
{
    Paint();
    QPainter painter(this);
    // The buffer's image is null when the tile has no area.
    if (!FBuffer->Image().isNull())
        painter.drawImage(0, 0, FBuffer->Image());
}

void TFileViewControl::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    SetDown(true);
    DispatchMousePress(this, event);
}

void TFileViewControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    SetDown(true);
    DispatchMouseDoubleClick(this, event);
}

void TFileViewControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    // With StayDown set, the release leaves the tile down.
    if (!FStayDown)
        SetDown(false);
    DispatchMouseRelease(this, event, rect());
}

void TFileViewControl::mouseMoveEvent(QMouseEvent* event)
{
    DispatchMouseMove(this, event);
    const QPoint p = event->position().toPoint();
    // Mouse tracking is on, and a grabbed mouse reports moves outside the widget too, so this test
    // clears the over look when a drag leaves the tile.
    SetMouseOver(p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() < height());
}

void TFileViewControl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    SetMouseOver(false);
}

void TFileViewControl::DoStartDrag()
{
    TDragControl::DoStartDrag();
    SetDown(true);
}

void TFileViewControl::DoEndDrag(QObject* target, int x, int y)
{
    TDragControl::DoEndDrag(target, x, y);
    SetDown(false);
}
