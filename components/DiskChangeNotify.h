#pragma once
// Reports changes in one folder (and, when asked, the folders below it)
// through OnDiskChange, always on the main thread. While enabled, one worker
// thread waits on the system's change notification; each notification is
// handed to the main thread, and the worker waits until the handler has
// run, so changes made meanwhile are merged into the next notification.
// The watched folder's removal is a change; a folder of its name made again
// (or one that was missing when the watcher started) is watched from then
// on, and its arrival is a change too.
#include "platform/text/AnsiString.h"
#include "platform/streams/Component.h"
#include "platform/application/Events.h"
#include <QObject>
#include <QPointer>
#include <memory>

class QSocketNotifier;
struct TDiskWatchChannel;

enum class TNotifyFilterType { FILE_NAME, DIR_NAME, ATTRIBUTES, SIZE, LAST_WRITE, SECURITY };

// A set of TNotifyFilterType.
class TNotifyFilters {
public:
    TNotifyFilters() = default;
    TNotifyFilters(std::initializer_list<TNotifyFilterType> members);

    bool Contains(TNotifyFilterType member) const { return FMembers & (1u << unsigned(member)); }
    void Include(TNotifyFilterType member) { FMembers |= 1u << unsigned(member); }
    void Exclude(TNotifyFilterType member) { FMembers &= ~(1u << unsigned(member)); }
    bool operator==(const TNotifyFilters&) const = default;

    // The change-filter word: FILE_NAME 0x1, DIR_NAME 0x2, ATTRIBUTES 0x4,
    // SIZE 0x8, LAST_WRITE 0x10, SECURITY 0x100.
    unsigned FilterWord() const;

private:
    unsigned FMembers = 0;
};

class TDiskChangeNotify : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TDiskChangeNotify(TComponent* owner = nullptr);
    // Disables the watcher first: no notification arrives afterwards.
    ~TDiskChangeNotify() override;

    const AnsiString& WatchDir() const { return FWatchDir; }
    // Folder names are compared exactly: names that differ in case are
    // different folders.
    void SetWatchDir(const AnsiString& value);
    bool WatchSubTree() const { return FWatchSubTree; }
    void SetWatchSubTree(bool value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    const TNotifyFilters& NotifyFilter() const { return FNotifyFilter; }
    // Restarts an enabled watcher even when the set is unchanged.
    void SetNotifyFilter(const TNotifyFilters& value);
    unsigned FilterWord() const { return FFilterWord; }

    TNotifyEvent OnDiskChange;

    // Worker threads of all watchers that have not ended yet.
    static int RunningWorkers();
    // Folder watches added on the main thread so far, by all watchers (for
    // tests: enabling opens the watched folder only, the worker walks the
    // tree below it).
    static long WatchesAddedOnMainThread();

private:
    void CreateWatchThread();
    void DestroyWatchThread();
    void Restart();
    // Runs on the main thread for each notification of the worker.
    void NotifyDCN(const std::shared_ptr<TDiskWatchChannel>& channel);

    AnsiString FWatchDir;
    bool FWatchSubTree = true;
    bool FEnabled = false;
    TNotifyFilters FNotifyFilter;
    unsigned FFilterWord = 0;
    std::shared_ptr<TDiskWatchChannel> FChannel;
    QPointer<QSocketNotifier> FNotifier;
};
