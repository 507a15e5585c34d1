#include "components/ThumbNailWorker.h"

#include "components/ThumbNailLoader.h"
#include "platform/Bitmap.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

TThumbNailWorker::TThumbNailWorker(TThumbnailCache& cache, TMakeLoader makeLoader, int threads, QObject* parent)
    : QObject(parent), FCache(cache), FMakeLoader(std::move(makeLoader))
{
    for (int i = 0; i < std::max(1, threads); ++i)
        FThreads.emplace_back([this] { Run(); });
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
    std::string key = std::to_string(width) + 'x' + std::to_string(height) + ':' + fileName;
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
        std::shared_ptr<TBitmap> picture;
        try {
            std::unique_ptr<TThumbNailLoader> loader = FMakeLoader();
            loader->SetWidth(job.Width);
            loader->SetHeight(job.Height);
            picture = loader->Load(job.FileName);
        } catch (...) {
            picture.reset();
        }
        // Runs on the GUI thread, unless the worker is gone by then.
        QMetaObject::invokeMethod(
            this, [this, job, picture] { Deliver(job, picture); }, Qt::QueuedConnection);
    }
}

void TThumbNailWorker::Deliver(const TJob& job, const std::shared_ptr<TBitmap>& picture)
{
    FPending.erase(job.Key);
    FCache.Store(job.FileName, job.Width, job.Height, job.Stamp, picture.get());
    emit ThumbnailReady(job.FileName);
}
