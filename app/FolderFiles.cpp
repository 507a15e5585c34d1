#include "app/FolderFiles.h"
#include "app/ProgramFolder.h"
#include "platform/files/FileNames.h"
#include <QCollator>
#include <algorithm>
#include <dirent.h>

namespace {

// A name with its browser sort key.
struct TKeyedName {
    QCollatorSortKey Key;
    QString Shown;
    AnsiString Bytes;
};

// Browser order over names given as the file system's bytes.
void SortKeyed(std::vector<TKeyedName>& names)
{
    std::sort(names.begin(), names.end(), [](const TKeyedName& a, const TKeyedName& b) {
        const int c = a.Key.compare(b.Key);
        if (c != 0)
            return c < 0;
        if (a.Shown != b.Shown)
            return a.Shown < b.Shown;
        return a.Bytes < b.Bytes;
    });
}

std::vector<TKeyedName> Keyed(const std::vector<AnsiString>& names)
{
    // Not every collation backend honours a case-insensitive setting: the
    // names are case-folded before they are collated.
    QCollator collator;
    std::vector<TKeyedName> keyed;
    keyed.reserve(names.size());
    for (const AnsiString& name : names) {
        const QString shown = FileNameToDisplay(name);
        keyed.push_back({collator.sortKey(shown.toCaseFolded()), shown, name});
    }
    return keyed;
}

// Calls take with the bytes of every entry of folder that accept takes and
// that is a regular file (hidden entries too, symbolic links followed)
// until take returns false. FIFOs, sockets, devices and broken links are no
// pictures or designs and get no tile: reading one could only fail, or
// wait. The name is tested first and the type, where the folder's entry
// tells it, taken from there: a large folder costs no look-up per file.
void ForEachEntry(const AnsiString& folder, const std::function<bool(const AnsiString&)>& accept,
                  const std::function<bool(const AnsiString&)>& take)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const AnsiString name = entry->d_name;
        if (name == "." || name == ".." || !accept(name))
            continue;
        switch (entry->d_type) {
        case DT_REG:
            break;
        case DT_LNK:
        case DT_UNKNOWN:
            if (!FileExists(folder + name))
                continue;
            break;
        default:
            continue;
        }
        if (!take(name))
            break;
    }
    ::closedir(dir);
}

}  // namespace

void SortFileNames(QStringList& names)
{
    std::vector<AnsiString> bytes;
    for (const QString& name : names)
        bytes.push_back(PathToAnsi(name));
    std::vector<TKeyedName> keyed = Keyed(bytes);
    SortKeyed(keyed);
    names.clear();
    for (const TKeyedName& name : keyed) {
        if (names.isEmpty() || names.last() != name.Shown)
            names.append(name.Shown);
    }
}

std::vector<AnsiString> ListFolderFiles(const AnsiString& folder, const std::function<bool(const AnsiString&)>& accept)
{
    std::vector<AnsiString> result;
    if (folder.empty())
        return result;
    // Names are kept as the file system's bytes: one that does not decode
    // as text still names its file.
    std::vector<AnsiString> names;
    ForEachEntry(folder, accept, [&](const AnsiString& name) {
        names.push_back(name);
        return true;
    });
    std::vector<TKeyedName> keyed = Keyed(names);
    SortKeyed(keyed);
    result.reserve(keyed.size());
    for (const TKeyedName& name : keyed)
        result.push_back(folder + name.Bytes);
    return result;
}

bool FolderHasFile(const AnsiString& folder, const std::function<bool(const AnsiString&)>& accept)
{
    if (folder.empty())
        return false;
    bool found = false;
    ForEachEntry(folder, accept, [&](const AnsiString&) {
        found = true;
        return false;
    });
    return found;
}
