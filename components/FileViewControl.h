#pragma once
// One tile of a thumbnail browser: the picture its loader makes of a file,
// above a caption strip 20 pixels high with the file's name. Three looks:
// normal, mouse over (picture brightened by 0x20 a byte, grey caption) and
// down (brightened by 0x40, silver caption). The whole tile is drawn into a
// back buffer and copied to the screen in one step.
#include "components/ThumbNailWorker.h"
#include "platform/text/AnsiString.h"
#include "platform/drawing/Colors.h"
#include "platform/application/DragManager.h"
#include "platform/application/Events.h"
#include <QPointer>
#include <QWidget>
#include <memory>

class QPainter;
class TBitmap;
class TThumbNailLoader;

class TFileViewControl : public QWidget, public TControlEvents, public TDragControl {
    Q_OBJECT
public:
    static constexpr int CaptionHeight = 20;

    explicit TFileViewControl(QWidget* parent = nullptr);
    ~TFileViewControl() override;

    const AnsiString& FileName() const { return FFileName; }
    void SetFileName(const AnsiString& value);
    TColor ForegroundColor() const { return FForegroundColor; }
    void SetForegroundColor(TColor value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor value);
    TColor TextColorMouseOver() const { return FTextColorMouseOver; }
    void SetTextColorMouseOver(TColor value);
    TColor TextColorMouseDown() const { return FTextColorMouseDown; }
    void SetTextColorMouseDown(TColor value);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool MouseOver() const { return FMouseOver; }
    void SetMouseOver(bool value);
    bool StayDown() const { return FStayDown; }
    void SetStayDown(bool value);
    // Not owned: one loader serves many tiles and outlives them.
    TThumbNailLoader* ThumbNailLoader() const { return FThumbNailLoader; }
    void SetThumbNailLoader(TThumbNailLoader* value);
    // Not owned (a worker that goes leaves the tile without pictures). With a worker, the tile paints its frame and caption at
    // once and its picture when the worker has made it; without one, the
    // loader makes the picture during the paint.
    TThumbNailWorker* ThumbNailWorker() const { return FThumbNailWorker; }
    void SetThumbNailWorker(TThumbNailWorker* value);
    // True while one of the tile's own events is being handled.
    bool InEvent() const { return FEventDepth > 0; }
    // The tooltip, shown while ShowHint is set.
    const AnsiString& Hint() const { return FHint; }
    void SetHint(const AnsiString& value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);

    // The caption: the file name without folder and last extension.
    AnsiString Caption() const;

    // Draws the whole tile into the back buffer (done by every paint).
    void Paint();
    // Draws a picture into the back buffer with the tint of the look.
    void Draw(const TBitmap& picture);
    const TBitmap& BackBuffer() const { return *FBuffer; }

    // Drag start shows the down look, drag end clears it.
    void DoStartDrag() override;
    void DoEndDrag(QObject* target, int x, int y) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void UpdateToolTip();
    // Draws a picture with the tint of the look, centred above the caption.
    void DrawPicture(QPainter& painter, const TBitmap& picture) const;

    AnsiString FFileName;
    TColor FForegroundColor = clBlack;
    TColor FColor = clWindow;
    TColor FTextColor = clBlack;
    TColor FTextColorMouseOver = clGray;
    TColor FTextColorMouseDown = clSilver;
    bool FDown = false;
    bool FMouseOver = false;
    bool FStayDown = false;
    TThumbNailLoader* FThumbNailLoader = nullptr;
    QPointer<TThumbNailWorker> FThumbNailWorker;
    QMetaObject::Connection FWorkerConnection;
    int FEventDepth = 0;
    AnsiString FHint;
    bool FShowHint = false;
    std::unique_ptr<TBitmap> FBuffer;
};

// A new bitmap of the source's pixel format and size; the pixels are copied
// for 24- and 32-bit bitmaps only.
std::unique_ptr<TBitmap> CopyBitmap(const TBitmap& source);
// Adds the colour's red, green and blue bytes to the first, second and
// third byte of every pixel of a 24- or 32-bit bitmap, each clamped at 255;
// the fourth byte stays. Other pixel formats are left as they are.
void AddColorToBitmap(TBitmap& bitmap, TColor color);
