#include "components/ThumbNailWorker.h"

#include "components/ThumbNailLoader.h"
#include "platform/pictures/Bitmap.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>

TDecodeBudget& TThumbNailWorker::ProgramBudget()
{
    static TDecodeBudget budget(DecodeMemory);
    return budget;
}

TThumbNailWorker::TThumbNailWorker(TThumbnailCache& cache, TMakeLoader makeLoader, int threads, QObject* parent,
                                   TDecodeBudget* budget)
    : QObject(parent), FCache(cache), FMakeLoader(std::move(makeLoader)),
      FDecodeBudget(budget ? *budget : ProgramBudget())
{
    // Without threads, or a descriptor or thread to be had, Request decodes
    // in place.
    if (threads <= 0 || !FFinishedSignal.Valid())
        return;
    FPool = std::make_unique<TWorkPool>(size_t(threads));
    FThreads = int(FPool->StartThreads(size_t(threads)));
    if (FThreads == 0) {
        FPool.reset();
        return;
    }
    FFinishedNotifier = new QSocketNotifier(FFinishedSignal.Fd(), QSocketNotifier::Read);
    connect(FFinishedNotifier, &QSocketNotifier::activated, this, &TThumbNailWorker::DeliverFinished);
    FBudgetWatch = FDecodeBudget.Watch([this] { BudgetFreed(); });
}

TThumbNailWorker::~TThumbNailWorker()
{
    if (FBudgetWatch >= 0)
        FDecodeBudget.Unwatch(FBudgetWatch);
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FStop = true;
        FWaiting.clear();
        FWaitingForMemory.clear();
    }
    FDecodeStop.request_stop();
    // Waits for the decodes under way, which end within a band of rows.
    FPool.reset();
    // The notifier stops watching before its descriptor is closed. When a
    // handler frees the worker, the notifier is the one delivering and goes
    // once its signal has returned.
    if (FFinishedNotifier) {
        FFinishedNotifier->setEnabled(false);
        if (FDelivering)
            FFinishedNotifier->deleteLater();
        else
            delete FFinishedNotifier;
    }
}

bool TThumbNailWorker::Request(const AnsiString& fileName, int width, int height, std::unique_ptr<TBitmap>& picture)
{
    TThumbnailCache::TFileStamp stamp;
    bool stampable = false;
    if (FCache.Find(fileName, width, height, picture, stamp, stampable))
        return true;
    // A file that cannot be examined (gone, or not a regular file) gives no
    // thumbnail and is never decoded.
    if (!stampable)
        return true;
    if (!FPool) {
        try {
            std::unique_ptr<TThumbNailLoader> loader = FMakeLoader();
            loader->SetWidth(width);
            loader->SetHeight(height);
            picture = loader->Load(fileName);
        } catch (...) {
            picture = nullptr;
        }
        FCache.Store(fileName, width, height, stamp, picture.get());
        return true;
    }
    std::string key = TThumbnailCache::Key(fileName, width, height);
    if (!FPending.insert(key).second)
        return false;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FWaiting.push_back(TJob{fileName, width, height, stamp, std::move(key)});
        if (FWaiting.size() > MaxWaiting) {
            FPending.erase(FWaiting.front().Key);
            FWaiting.pop_front();
        }
        StartJobs(1);
    }
    return false;
}

void TThumbNailWorker::CancelWaiting()
{
    std::lock_guard<std::mutex> lock(FMutex);
    for (const TJob& job : FWaiting)
        FPending.erase(job.Key);
    for (const TJob& job : FWaitingForMemory)
        FPending.erase(job.Key);
    FWaiting.clear();
    FWaitingForMemory.clear();
}

bool TThumbNailWorker::WaitIdle(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!FPending.empty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    return FPending.empty();
}

void TThumbNailWorker::StartJobs(size_t count)
{
    // A job finding the queue empty (its file dropped, or taken by an
    // earlier job) ends at once.
    for (size_t i = 0; i < count; ++i)
        FPool->Start([this] { RunOne(); });
}

void TThumbNailWorker::RunOne()
{
    TJob job;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (FStop || FWaiting.empty())
            return;
        job = std::move(FWaiting.back());
        FWaiting.pop_back();
    }
    int64_t needed = 0;
    std::unique_ptr<TBitmap> picture = Decode(job, needed);
    if (needed > 0) {
        // Nothing of it is held now. When the budget has room already (it
        // was given back meanwhile), it goes back to the queue at once.
        job.Needed = needed;
        std::lock_guard<std::mutex> lock(FMutex);
        if (FStop)
            return;
        if (FDecodeBudget.Fits(needed)) {
            FWaiting.push_back(std::move(job));
            StartJobs(1);
        } else {
            FWaitingForMemory.push_back(std::move(job));
        }
        return;
    }
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FFinished.push_back(TResult{std::move(job), std::move(picture)});
    }
    FFinishedSignal.Signal();
}

void TThumbNailWorker::BudgetFreed()
{
    std::lock_guard<std::mutex> lock(FMutex);
    if (FStop || FWaitingForMemory.empty())
        return;
    size_t ready = 0;
    for (auto it = FWaitingForMemory.begin(); it != FWaitingForMemory.end();) {
        if (FDecodeBudget.Fits(it->Needed)) {
            FWaiting.push_back(std::move(*it));
            it = FWaitingForMemory.erase(it);
            ++ready;
        } else {
            ++it;
        }
    }
    StartJobs(ready);
}

std::unique_ptr<TBitmap> TThumbNailWorker::Decode(const TJob& job, int64_t& needed) const
{
    try {
        std::unique_ptr<TThumbNailLoader> loader = FMakeLoader();
        loader->SetWidth(job.Width);
        loader->SetHeight(job.Height);
        loader->SetDecodeBudget(&FDecodeBudget, job.Needed);
        loader->SetStop(FDecodeStop.get_token());
        return loader->Load(job.FileName);
    } catch (const TDecodeBudget::TBusy& busy) {
        needed = std::max<int64_t>(1, busy.Bytes());
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

void TThumbNailWorker::DeliverFinished()
{
    FFinishedSignal.Drain();
    std::vector<TResult> finished;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        finished.swap(FFinished);
    }
    // A handler of ThumbnailReady may free the worker (the browser goes);
    // the pictures not yet stored then go with it.
    QPointer<TThumbNailWorker> alive(this);
    FDelivering = true;
    for (const TResult& result : finished) {
        FPending.erase(result.Job.Key);
        FCache.Store(result.Job.FileName, result.Job.Width, result.Job.Height, result.Job.Stamp, result.Picture.get());
        emit ThumbnailReady(result.Job.FileName);
        if (!alive)
            return;
    }
    FDelivering = false;
}
