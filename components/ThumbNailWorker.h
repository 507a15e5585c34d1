#pragma once
// Makes thumbnails off the GUI thread, so that no paint waits for a
// picture to be decoded. A tile asks for the thumbnail of a file in a box:
// the thumbnail cache answers at once when it holds the file as it is now;
// otherwise the file is handed to the worker's threads, each decoding with
// a loader of its own (the loaders' Load, unchanged), and ThumbnailReady
// says so once the result is in the cache. Waiting files are decoded
// newest first, so the page the user looks at comes before the pages
// already paged past; the cache is only ever touched on the GUI thread.
// Finished pictures are handed back under the worker's own lock and the
// GUI thread is woken through a descriptor, so no Qt object crosses
// threads. The threads' decodes share one memory budget: a large picture
// waits until the others are done, and is read alone.
#include "platform/text/AnsiString.h"
#include "platform/pictures/DecodeBudget.h"
#include "platform/application/EventFd.h"
#include "platform/pictures/PictureBounds.h"
#include "platform/pictures/ThumbnailCache.h"
#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

class QSocketNotifier;
class TBitmap;
class TThumbNailLoader;

class TThumbNailWorker : public QObject {
    Q_OBJECT
public:
    using TMakeLoader = std::function<std::unique_ptr<TThumbNailLoader>()>;

    // cache must outlive the worker; makeLoader is called on the worker's
    // threads, of which there are none when threads is 0: Request then
    // decodes in place, as it does when no thread can be started.
    TThumbNailWorker(TThumbnailCache& cache, TMakeLoader makeLoader, int threads = 2, QObject* parent = nullptr);
    // Waits for the decodes under way; the waiting ones are dropped.
    ~TThumbNailWorker() override;

    // True when the answer is known now: picture is the thumbnail, or
    // nullptr when the file gives none. False while it is being made.
    // A worker without threads decodes here and answers at once.
    bool Request(const AnsiString& fileName, int width, int height, std::unique_ptr<TBitmap>& picture);
    // Drops the requests no thread has started (the tiles that asked are
    // gone); a later request asks again.
    void CancelWaiting();
    // Files asked for whose answer has not arrived yet.
    int Pending() const { return int(FPending.size()); }
    // The threads that decode (0: Request decodes in place).
    int Threads() const { return int(FThreads.size()); }
    // Runs the event loop until every answer has arrived or timeoutMs
    // passed; true when none is pending.
    bool WaitIdle(int timeoutMs);

    // At most this many requests wait; the oldest go first.
    static constexpr size_t MaxWaiting = 256;
    // The memory the decodes running at once take together: one picture of
    // the largest size allowed, in 32-bit pixels.
    static constexpr int64_t DecodeMemory = MaxPictureBytes;

signals:
    void ThumbnailReady(const AnsiString& fileName);

private:
    struct TJob {
        AnsiString FileName;
        int Width = 0;
        int Height = 0;
        TThumbnailCache::TFileStamp Stamp;
        std::string Key;
    };

    struct TResult {
        TJob Job;
        std::unique_ptr<TBitmap> Picture;
    };

    void Run();
    // A loader's picture of the file in the box; nullptr when it gives none.
    std::unique_ptr<TBitmap> Decode(const AnsiString& fileName, int width, int height) const;
    // GUI thread: stores what the threads finished and says so.
    void DeliverFinished();

    TThumbnailCache& FCache;
    TMakeLoader FMakeLoader;
    // Shared by the threads' loaders (read on the worker's threads only).
    mutable TDecodeBudget FDecodeBudget;
    // GUI thread only: keys asked for and not answered yet.
    std::unordered_set<std::string> FPending;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<TJob> FWaiting;  // newest at the back
    std::vector<TResult> FFinished;
    TEventFd FFinishedSignal;
    QSocketNotifier* FFinishedNotifier = nullptr;
    bool FDelivering = false;
    bool FStop = false;
    std::vector<std::thread> FThreads;
};
