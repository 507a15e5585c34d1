#include "components/ThumbNailWorker.h"

#include "components/ThumbNailLoader.h"
#include "platform/pictures/Bitmap.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <system_error>

TThumbNailWorker::TThumbNailWorker(TThumbnailCache& cache, TMakeLoader makeLoader, int threads, QObject* parent)
    : QObject(parent), FCache(cache), FMakeLoader(std::move(makeLoader)), FDecodeBudget(DecodeMemory)
{
    // Without threads, or a descriptor or thread to be had, Request decodes
    // in place.
    if (threads <= 0 || !FFinishedSignal.Valid())
        return;
    FFinishedNotifier = new QSocketNotifier(FFinishedSignal.Fd(), QSocketNotifier::Read);
    connect(FFinishedNotifier, &QSocketNotifier::activated, this, &TThumbNailWorker::DeliverFinished);
    try {
        for (int i = 0; i < threads; ++i)
            FThreads.emplace_back([this] { Run(); });
    } catch (const std::system_error&) {
    }
}

TThumbNailWorker::~TThumbNailWorker()
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FStop = true;
        FWaiting.clear();
    }
    FWake.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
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
    if (FThreads.empty()) {
        picture = Decode(fileName, width, height);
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
    }
    FWake.notify_one();
    return false;
}

void TThumbNailWorker::CancelWaiting()
{
    std::lock_guard<std::mutex> lock(FMutex);
    for (const TJob& job : FWaiting)
        FPending.erase(job.Key);
    FWaiting.clear();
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

void TThumbNailWorker::Run()
{
    for (;;) {
        TJob job;
        {
            std::unique_lock<std::mutex> lock(FMutex);
            FWake.wait(lock, [this] { return FStop || !FWaiting.empty(); });
            if (FStop)
                return;
            job = std::move(FWaiting.back());
            FWaiting.pop_back();
        }
        std::unique_ptr<TBitmap> picture = Decode(job.FileName, job.Width, job.Height);
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FFinished.push_back(TResult{std::move(job), std::move(picture)});
        }
        FFinishedSignal.Signal();
    }
}

std::unique_ptr<TBitmap> TThumbNailWorker::Decode(const AnsiString& fileName, int width, int height) const
{
    try {
        std::unique_ptr<TThumbNailLoader> loader = FMakeLoader();
        loader->SetWidth(width);
        loader->SetHeight(height);
        loader->SetDecodeBudget(&FDecodeBudget);
        return loader->Load(fileName);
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
