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
// threads. The decodes of every worker of the program share one memory
// budget, the files' bytes counted in it: a picture whose memory cannot be
// had now gives its thread to the next file and is decoded again once
// enough has been given back, so small pictures are not held up by large
// ones, and a picture larger than the whole budget is read alone. The
// threads are a work pool's; the worker keeps its own queue, and each job
// it gives the pool decodes the newest file waiting.
#include "platform/text/AnsiString.h"
#include "platform/application/AsideWork.h"
#include "platform/pictures/DecodeBudget.h"
#include "platform/application/EventFd.h"
#include "platform/pictures/PictureBounds.h"
#include "platform/pictures/ThumbnailCache.h"
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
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
    // decodes in place, as it does when no thread can be started. The
    // decodes take their memory from budget (none: the program's).
    TThumbNailWorker(TThumbnailCache& cache, TMakeLoader makeLoader, int threads = 2, QObject* parent = nullptr,
                     TDecodeBudget* budget = nullptr);
    // Stops the decodes under way (each gives up within a band of rows)
    // and waits for them; the waiting ones are dropped.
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
    int Threads() const { return FThreads; }
    // Runs the event loop until every answer has arrived or timeoutMs
    // passed; true when none is pending.
    bool WaitIdle(int timeoutMs);

    // At most this many requests wait; the oldest go first.
    static constexpr size_t MaxWaiting = 256;
    // The memory the decodes running at once take together: one picture of
    // the largest size allowed, in 32-bit pixels.
    static constexpr int64_t DecodeMemory = MaxPictureBytes;
    // The budget of DecodeMemory that every worker of the program shares.
    static TDecodeBudget& ProgramBudget();

signals:
    void ThumbnailReady(const AnsiString& fileName);

private:
    struct TJob {
        AnsiString FileName;
        int Width = 0;
        int Height = 0;
        TThumbnailCache::TFileStamp Stamp;
        std::string Key;
        // The memory its decode needs, once known: taken at its start.
        int64_t Needed = 0;
    };

    struct TResult {
        TJob Job;
        std::unique_ptr<TBitmap> Picture;
    };

    // A pool job: decodes the newest file waiting.
    void RunOne();
    // The budget has room again: the files waiting for it that fit now go
    // back to the queue.
    void BudgetFreed();
    // With FMutex held: a job on the pool for each of count files queued.
    void StartJobs(size_t count);
    // A loader's picture of the file in the box; nullptr when it gives none.
    // needed is set to the bytes its decode needs when the budget could
    // not give them now.
    std::unique_ptr<TBitmap> Decode(const TJob& job, int64_t& needed) const;
    // GUI thread: stores what the threads finished and says so.
    void DeliverFinished();

    TThumbnailCache& FCache;
    TMakeLoader FMakeLoader;
    // Shared by the threads' loaders (read on the worker's threads only).
    TDecodeBudget& FDecodeBudget;
    int FBudgetWatch = -1;
    // GUI thread only: keys asked for and not answered yet.
    std::unordered_set<std::string> FPending;
    std::mutex FMutex;
    std::deque<TJob> FWaiting;  // newest at the back
    std::vector<TJob> FWaitingForMemory;
    std::vector<TResult> FFinished;
    TEventFd FFinishedSignal;
    QSocketNotifier* FFinishedNotifier = nullptr;
    bool FDelivering = false;
    bool FStop = false;
    // Tells the decodes under way to give up when the worker goes.
    std::stop_source FDecodeStop;
    int FThreads = 0;
    std::unique_ptr<TWorkPool> FPool;
};
