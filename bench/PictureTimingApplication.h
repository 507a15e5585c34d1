#pragma once
// The application the picture-browser benchmarks run in. It times every
// event the GUI thread handles from its event loop (nested sends count
// within the event that made them), and notes which thumbnail tiles show
// their picture: after each event, the tiles it painted are looked at by
// the pixels of their back buffers, which is what went to the screen. A
// benchmark then waits until every tile on screen shows its picture, which
// is when the user sees the page.
#include "components/FileViewControl.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Colors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <algorithm>
#include <unordered_map>
#include <vector>

class TPictureTimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        QPointer<TFileViewControl> painted;
        if (event->type() == QEvent::Paint)
            painted = qobject_cast<TFileViewControl*>(receiver);
        if (FDepth > 0) {
            const bool result = QApplication::notify(receiver, event);
            if (painted)
                FPainted.push_back(painted);
            return result;
        }
        ++FDepth;
        QElapsedTimer timer;
        timer.start();
        const bool result = QApplication::notify(receiver, event);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        --FDepth;
        if (FTiming && ms > Longest) {
            Longest = ms;
            LongestType = int(event->type());
        }
        if (painted)
            FPainted.push_back(painted);
        LookAtPaintedTiles();
        return result;
    }

    // The longest event from now on.
    void StartTiming()
    {
        Longest = 0;
        LongestType = 0;
        FTiming = true;
    }
    void StopTiming() { FTiming = false; }

    double Longest = 0;  // ms
    int LongestType = 0;

    // True when the tile's last paint showed a picture.
    bool Shows(const TFileViewControl* tile) const
    {
        const auto it = FShows.find(tile);
        return it != FShows.end() && it->second;
    }

    // The tiles of a browser that show on screen, wholly or in part.
    static std::vector<TFileViewControl*> OnScreen(const std::vector<TFileViewControl*>& tiles)
    {
        std::vector<TFileViewControl*> result;
        for (TFileViewControl* tile : tiles)
            if (tile->isVisible() && !tile->visibleRegion().isEmpty())
                result.push_back(tile);
        return result;
    }

    // Runs the event loop until every tile on screen shows its picture, or
    // timeoutMs passed (false). No tile on screen counts as not shown.
    bool WaitForPictures(const std::vector<TFileViewControl*>& tiles, int timeoutMs)
    {
        const std::vector<TFileViewControl*> onScreen = OnScreen(tiles);
        const auto allShown = [&] {
            for (TFileViewControl* tile : onScreen)
                if (!Shows(tile))
                    return false;
            return !onScreen.empty();
        };
        // Wakes the loop now and then, so that the deadline is seen.
        QTimer heartbeat;
        heartbeat.start(10);
        QElapsedTimer elapsed;
        elapsed.start();
        while (!allShown() && elapsed.elapsed() < timeoutMs)
            processEvents(QEventLoop::WaitForMoreEvents);
        return allShown();
    }

private:
    // A tile shows a picture when a pixel above its caption is not the
    // tile's colour.
    static bool ShowsPicture(const TFileViewControl& tile)
    {
        const QImage& image = tile.BackBuffer().Image();
        const QRgb frame = ColorToQColor(tile.Color()).rgb() & 0xffffff;
        const int rows = std::min(image.height(), tile.height() - TFileViewControl::CaptionHeight);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffff) != frame)
                    return true;
        return false;
    }

    void LookAtPaintedTiles()
    {
        std::vector<QPointer<TFileViewControl>> painted;
        painted.swap(FPainted);
        for (const QPointer<TFileViewControl>& tile : painted) {
            if (!tile)
                continue;
            if (FShows.find(tile.data()) == FShows.end())
                connect(tile.data(), &QObject::destroyed, this, [this](QObject* gone) { FShows.erase(gone); });
            FShows[tile.data()] = ShowsPicture(*tile);
        }
    }

    int FDepth = 0;
    bool FTiming = false;
    std::vector<QPointer<TFileViewControl>> FPainted;
    std::unordered_map<const QObject*, bool> FShows;
};
