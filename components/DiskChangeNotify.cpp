#include "components/DiskChangeNotify.h"
#include "platform/application/EventFd.h"
#include <QSocketNotifier>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <system_error>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace {
std::atomic<int> g_runningWorkers{0};
std::atomic<long> g_mainThreadWatches{0};

}

// What a worker and the main thread share. The worker asks for a delivery
// through requestFd and waits for it on the condition; the main thread stops
// the worker through the stop flag and stopFd.
struct TDiskWatchChannel {
    void RequestStop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopRequested = true;
        }
        condition.notify_all();
        stopFd.Signal();
    }

    TEventFd stopFd;
    TEventFd requestFd;
    std::mutex mutex;
    std::condition_variable condition;
    bool stopRequested = false;
    bool delivered = false;
    bool handlerFailed = false;
};

namespace {
// While the watched folder is missing and no folder above it can be
// watched, the worker looks for it this often.
constexpr int MissingFolderRetryMs = 1000;

// The nearest folder above path (a path without "/" lies in "."); "" when
// none is there.
std::string ExistingFolderAbove(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    while (!path.empty() && path != "/") {
        const size_t slash = path.rfind('/');
        path = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return path;
        if (path == ".")
            break;
    }
    return std::string();
}

// The worker: waits on inotify for the folder (and its subfolders) and hands
// every burst of matching changes to the main thread. A watched folder that
// is removed (or moved away) is a change; from then on the worker watches
// the folders above it until a folder of that name is there again, which it
// watches from then on, reporting its return as a change too. It runs on a
// thread of its own that ends by itself, and uses nothing of Qt.
class TDiskWatchThread {
public:
    // Opens the change notification for the folder itself as it is now;
    // runs on the main thread, so that the watcher watches the folder from
    // the moment it is enabled. The folders below it are walked by the
    // worker (a large tree takes a while).
    TDiskWatchThread(std::shared_ptr<TDiskWatchChannel> channel, const std::string& dir, bool subTree, unsigned filter)
        : FChannel(std::move(channel)), FSubTree(subTree), FFilter(filter), FRoot(dir)
    {
        FOnMainThread = true;
        FInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (FInotify >= 0)
            FRootWd = AddWatch(dir, IN_MOVE_SELF);
        FOnMainThread = false;
    }
    ~TDiskWatchThread()
    {
        if (FInotify >= 0)
            close(FInotify);
    }
    TDiskWatchThread(const TDiskWatchThread&) = delete;
    TDiskWatchThread& operator=(const TDiskWatchThread&) = delete;

    // Starts the worker on a detached thread, one step below normal priority.
    static void Start(std::unique_ptr<TDiskWatchThread> worker)
    {
        std::thread([w = std::move(worker)] {
            setpriority(PRIO_PROCESS, unsigned(gettid()), getpriority(PRIO_PROCESS, unsigned(gettid())) + 1);
            w->Execute();
        }).detach();
    }

private:
    void Execute()
    {
        if (FRootWd >= 0) {
            if (FSubTree)
                AddSubFolders(FRoot);
        } else if (FInotify >= 0 && !FRoot.empty()) {
            // A folder that appeared since the main thread looked for it
            // may already hold what the user put there.
            FPending = WatchForRoot();
        }
        while (WaitForChange()) {
            if (!Deliver())
                break;
        }
        if (FInotify >= 0)
            close(FInotify);
        FInotify = -1;
        FChannel.reset();
        g_runningWorkers.fetch_sub(1);
    }

    uint32_t Mask() const
    {
        uint32_t mask = IN_ONLYDIR;
        if (FFilter & 0x3)
            mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
        if (FFilter & (0x4 | 0x100))
            mask |= IN_ATTRIB;
        if (FFilter & (0x8 | 0x10))
            mask |= IN_MODIFY;
        if (FSubTree)
            mask |= IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM;
        return mask;
    }

    // The watch of a folder of the tree, with extra events beside the
    // filter's; -1 when the folder cannot be watched.
    int AddWatch(const std::string& path, uint32_t extra = 0)
    {
        if (path.empty())
            return -1;
        const int wd = inotify_add_watch(FInotify, path.c_str(), Mask() | extra);
        if (wd < 0)
            return -1;
        FPaths[wd] = path;
        if (FOnMainThread)
            g_mainThreadWatches.fetch_add(1);
        return wd;
    }

    // The watched folder went: its watches go with it, and the folders
    // above it are watched until it is back.
    void RootLost()
    {
        for (const auto& [wd, path] : FPaths)
            inotify_rm_watch(FInotify, wd);
        FPaths.clear();
        FRootWd = -1;
    }

    void DropAncestorWatch()
    {
        if (FAncestorWd >= 0)
            inotify_rm_watch(FInotify, FAncestorWd);
        FAncestorWd = -1;
        FAncestor.clear();
    }

    // Watches the folder again when it is there (with its subfolders when
    // asked); true then. Otherwise watches the nearest folder above it for
    // folders made or moved in, which may lead to it.
    bool WatchForRoot()
    {
        if (FRootWd >= 0 || FRoot.empty())
            return false;
        // Each step either finds the folder or watches a folder nearer to
        // it; a folder made below the one watched before its watch was in
        // place raised no event, so the path is looked at again.
        for (int step = 0; step < 64; ++step) {
            const int wd = AddWatch(FRoot, IN_MOVE_SELF);
            if (wd >= 0) {
                FRootWd = wd;
                DropAncestorWatch();
                if (FSubTree)
                    AddSubFolders(FRoot);
                return true;
            }
            const std::string above = ExistingFolderAbove(FRoot);
            if (FAncestorWd >= 0 && above == FAncestor)
                return false;
            DropAncestorWatch();
            if (above.empty())
                return false;
            const int ancestorWd = inotify_add_watch(
                FInotify, above.c_str(), IN_ONLYDIR | IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF);
            if (ancestorWd < 0)
                return false;
            FAncestorWd = ancestorWd;
            FAncestor = above;
        }
        return false;
    }

    bool StopRequested()
    {
        std::lock_guard<std::mutex> lock(FChannel->mutex);
        return FChannel->stopRequested;
    }

    // Watches every folder below path (symbolic links are not followed).
    // Gives up as soon as the worker is asked to stop.
    void AddSubFolders(const std::string& path, int depth = 0)
    {
        if (depth > 64 || StopRequested())
            return;
        DIR* dir = opendir(path.c_str());
        if (!dir)
            return;
        while (const dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
                continue;
            const std::string sub = path + "/" + name;
            struct stat st;
            if (entry->d_type == DT_UNKNOWN && (lstat(sub.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
                continue;
            if (AddWatch(sub) >= 0)
                AddSubFolders(sub, depth + 1);
        }
        closedir(dir);
    }

    // Stops watching a folder that left the tree, and every folder below it.
    void RemoveSubTree(const std::string& path)
    {
        const std::string below = path + "/";
        for (auto it = FPaths.begin(); it != FPaths.end();) {
            if (it->second == path || it->second.compare(0, below.size(), below) == 0) {
                inotify_rm_watch(FInotify, it->first);
                it = FPaths.erase(it);
            } else
                ++it;
        }
    }

    bool Matches(const inotify_event& ev) const
    {
        if (ev.mask & IN_Q_OVERFLOW)
            return true;
        if (ev.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
            if (FFilter & ((ev.mask & IN_ISDIR) ? 0x2u : 0x1u))
                return true;
        if ((ev.mask & IN_ATTRIB) && (FFilter & (0x4 | 0x100)))
            return true;
        if ((ev.mask & IN_MODIFY) && (FFilter & (0x8 | 0x10)))
            return true;
        return false;
    }

    // Reads every queued event; true when one of them is to be reported.
    bool DrainEvents()
    {
        alignas(inotify_event) char buffer[8192];
        bool changed = false;
        for (;;) {
            const ssize_t n = read(FInotify, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            for (ssize_t i = 0; i + ssize_t(sizeof(inotify_event)) <= n;) {
                inotify_event ev;
                std::memcpy(&ev, buffer + i, sizeof ev);
                const char* name = buffer + i + sizeof(inotify_event);
                i += ssize_t(sizeof(inotify_event)) + ev.len;
                if (FAncestorWd >= 0 && ev.wd == FAncestorWd) {
                    // Something was made in the folder above the missing
                    // one, or that folder went itself.
                    if (ev.mask & IN_IGNORED)
                        FAncestorWd = -1;
                    else if (ev.mask & IN_MOVE_SELF)
                        DropAncestorWatch();
                    continue;
                }
                if (FRootWd >= 0 && ev.wd == FRootWd && (ev.mask & (IN_IGNORED | IN_MOVE_SELF))) {
                    // The watched folder was removed or moved away: what it
                    // showed is gone.
                    RootLost();
                    changed = true;
                    continue;
                }
                if (ev.mask & IN_IGNORED) {
                    FPaths.erase(ev.wd);
                    continue;
                }
                // Events of a folder no longer watched (it left the tree)
                // that were queued before its watch went.
                const auto it = FPaths.find(ev.wd);
                if (it == FPaths.end() && !(ev.mask & IN_Q_OVERFLOW))
                    continue;
                if (Matches(ev))
                    changed = true;
                if (!FSubTree || !(ev.mask & IN_ISDIR) || ev.len == 0 || it == FPaths.end())
                    continue;
                const std::string sub = it->second + "/" + std::string(name, strnlen(name, ev.len));
                if (ev.mask & IN_MOVED_FROM)
                    RemoveSubTree(sub);
                if ((ev.mask & (IN_CREATE | IN_MOVED_TO)) && AddWatch(sub) >= 0)
                    AddSubFolders(sub);
            }
        }
        // A missing folder may be back.
        if (FRootWd < 0 && WatchForRoot())
            changed = true;
        return changed;
    }

    // Waits for a change to report; false when asked to stop.
    bool WaitForChange()
    {
        for (;;) {
            if (FPending) {
                FPending = false;
                return true;
            }
            pollfd fds[2] = {{FChannel->stopFd.Fd(), POLLIN, 0}, {FInotify, POLLIN, 0}};
            const nfds_t count = FInotify >= 0 ? 2 : 1;
            // A missing folder whose folders above cannot be watched either
            // is looked for now and then.
            const bool missing = FInotify >= 0 && FRootWd < 0 && FAncestorWd < 0 && !FRoot.empty();
            const int r = poll(fds, count, missing ? MissingFolderRetryMs : -1);
            if (r < 0 && errno != EINTR)
                return false;
            {
                std::lock_guard<std::mutex> lock(FChannel->mutex);
                if (FChannel->stopRequested)
                    return false;
            }
            if (r > 0 && count == 2 && (fds[1].revents & POLLIN) && DrainEvents())
                return true;
            if (r == 0 && missing && WatchForRoot())
                return true;
        }
    }

    // Hands the change to the main thread and waits until it was handled;
    // false when the worker is to end (stop request or failed handler).
    bool Deliver()
    {
        FChannel->requestFd.Signal();
        std::unique_lock<std::mutex> lock(FChannel->mutex);
        FChannel->condition.wait(lock, [this] { return FChannel->delivered || FChannel->stopRequested; });
        if (FChannel->stopRequested || FChannel->handlerFailed)
            return false;
        FChannel->delivered = false;
        return true;
    }

    std::shared_ptr<TDiskWatchChannel> FChannel;
    const bool FSubTree;
    const unsigned FFilter;
    int FInotify = -1;
    std::unordered_map<int, std::string> FPaths;
    const std::string FRoot;
    // The folder's own watch; -1 while it is missing.
    int FRootWd = -1;
    // While the folder is missing: the nearest folder above it that is
    // watched, and its watch (-1: none).
    std::string FAncestor;
    int FAncestorWd = -1;
    // A change found before the worker began to wait.
    bool FPending = false;
    bool FOnMainThread = false;
};
}

TNotifyFilters::TNotifyFilters(std::initializer_list<TNotifyFilterType> members)
{
    for (TNotifyFilterType m : members)
        Include(m);
}

unsigned TNotifyFilters::FilterWord() const
{
    static const unsigned bits[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x100};
    unsigned word = 0;
    for (unsigned i = 0; i < 6; ++i)
        if (FMembers & (1u << i))
            word |= bits[i];
    return word;
}

TDiskChangeNotify::TDiskChangeNotify(TComponent* owner)
    : TComponent(owner), FNotifyFilter{TNotifyFilterType::FILE_NAME, TNotifyFilterType::DIR_NAME,
                                       TNotifyFilterType::ATTRIBUTES, TNotifyFilterType::SIZE,
                                       TNotifyFilterType::LAST_WRITE},
      FFilterWord(FNotifyFilter.FilterWord())
{}

TDiskChangeNotify::~TDiskChangeNotify()
{
    SetEnabled(false);
}

int TDiskChangeNotify::RunningWorkers()
{
    return g_runningWorkers.load();
}

long TDiskChangeNotify::WatchesAddedOnMainThread()
{
    return g_mainThreadWatches.load();
}

void TDiskChangeNotify::SetWatchDir(const AnsiString& value)
{
    if (value == FWatchDir)
        return;
    FWatchDir = value;
    Restart();
}

void TDiskChangeNotify::SetWatchSubTree(bool value)
{
    if (value == FWatchSubTree)
        return;
    FWatchSubTree = value;
    Restart();
}

void TDiskChangeNotify::SetNotifyFilter(const TNotifyFilters& value)
{
    FNotifyFilter = value;
    FFilterWord = value.FilterWord();
    Restart();
}

void TDiskChangeNotify::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    if (value)
        CreateWatchThread();
    else
        DestroyWatchThread();
}

void TDiskChangeNotify::Restart()
{
    if (!FEnabled)
        return;
    DestroyWatchThread();
    CreateWatchThread();
}

void TDiskChangeNotify::CreateWatchThread()
{
    auto channel = std::make_shared<TDiskWatchChannel>();
    if (!channel->stopFd.Valid() || !channel->requestFd.Valid())
        return;
    // The notifier has no parent: it may be the one delivering when a
    // handler stops or frees the watcher, so it goes through deleteLater.
    auto* notifier = new QSocketNotifier(channel->requestFd.Fd(), QSocketNotifier::Read);
    connect(notifier, &QSocketNotifier::activated, this, [this, channel] { NotifyDCN(channel); });
    FChannel = channel;
    FNotifier = notifier;

    auto worker = std::make_unique<TDiskWatchThread>(channel, FWatchDir, FWatchSubTree, FFilterWord);
    g_runningWorkers.fetch_add(1);
    try {
        TDiskWatchThread::Start(std::move(worker));
    } catch (const std::system_error&) {
        // No thread to be had: the watcher stays quiet, as for a folder
        // that cannot be watched.
        g_runningWorkers.fetch_sub(1);
    }
}

void TDiskChangeNotify::DestroyWatchThread()
{
    if (FNotifier) {
        FNotifier->setEnabled(false);
        FNotifier->deleteLater();
        FNotifier = nullptr;
    }
    if (FChannel) {
        FChannel->RequestStop();
        FChannel.reset();
    }
}

void TDiskChangeNotify::NotifyDCN(const std::shared_ptr<TDiskWatchChannel>& channel)
{
    // The lambda's copy keeps the channel alive while the handler may stop
    // or free this watcher.
    std::shared_ptr<TDiskWatchChannel> keep = channel;
    keep->requestFd.Drain();
    {
        std::lock_guard<std::mutex> lock(keep->mutex);
        if (keep->stopRequested)
            return;
    }
    bool failed = false;
    try {
        if (OnDiskChange)
            OnDiskChange(this);
    } catch (...) {
        // The worker ends with the handler's exception; nothing is shown.
        failed = true;
    }
    {
        std::lock_guard<std::mutex> lock(keep->mutex);
        keep->delivered = true;
        keep->handlerFailed = failed;
    }
    keep->condition.notify_all();
}
