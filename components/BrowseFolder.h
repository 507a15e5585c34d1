#pragma once
// Lets the user pick a folder in the system's modal folder chooser (through
// the dialog service) and returns it in Directory.
#include "platform/text/AnsiString.h"
#include "platform/streams/Component.h"
#include <QStringList>

enum class TBrowseInfoFlag {
    bfFileSysDirsOnly,
    bfDontGoBelowDomain,
    bfStatusText,
    bfFileSysAncestors,
    bfBrowseForComputer,
    bfBrowseForPrinter
};
// The set of TBrowseInfoFlag, one bit per member in declaration order.
using TBrowseInfoFlags = unsigned;
constexpr TBrowseInfoFlags BrowseFlag(TBrowseInfoFlag f)
{
    return 1u << unsigned(f);
}

class TBrowseFolder : public TComponent {
public:
    explicit TBrowseFolder(TComponent* owner = nullptr);

    // Shows the chooser, starting at Directory when that folder exists. True
    // when a folder was picked: Directory is then its path, without a
    // trailing separator (except for the root). On cancel Directory stays.
    bool Execute();

    // Folder paths are the file system's bytes (UTF-8).
    AnsiString Directory;
    // The instruction shown with the chooser (Windows-1252 text).
    AnsiString Title;
    TBrowseInfoFlags Flags = BrowseFlag(TBrowseInfoFlag::bfFileSysDirsOnly) | BrowseFlag(TBrowseInfoFlag::bfStatusText);
    bool ShowPathInStatusArea = false;
};

// Splits text at every separator: the part before each separator, then the
// rest (empty parts kept). Returns the number of parts.
int BreakApart(const QString& text, const QString& separator, QStringList& parts);

// Shortens a path for display: when longer than maximum, the part after the
// first separator becomes replacement, then further parts after it are left
// out one by one while the result is too long and more than 3 parts remain.
QString CompressString(const QString& text, const QString& separator, const QString& replacement, int maximum);
