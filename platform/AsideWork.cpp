#include "platform/AsideWork.h"
#include <QThread>
#include <QThreadPool>

namespace {

thread_local TAsideWaiter* tWaiter = nullptr;

// The aside threads: a pool of their own, so that other users of Qt's
// global pool neither wait for them nor hold them up.
QThreadPool& Pool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        // Threads are kept a while for the next save's pictures.
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

}  // namespace

TAsideWaiter::TAsideWaiter() : FOuter(tWaiter)
{
    tWaiter = this;
}

TAsideWaiter::~TAsideWaiter()
{
    tWaiter = FOuter;
}

TAsideWaiter* TAsideWaiter::Current()
{
    return tWaiter;
}

void AsideWork::Start(std::function<void()> job)
{
    Pool().start(std::move(job));
}

void AsideWork::Wait(const std::function<bool(int milliseconds)>& ready)
{
    TAsideWaiter* waiter = TAsideWaiter::Current();
    if (!waiter) {
        ready(-1);
        return;
    }
    if (ready(0))
        return;
    do {
        waiter->Waiting();
    } while (!ready(20));
}
