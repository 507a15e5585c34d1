#include "app/FolderFiles.h"
#include "app/ProgramFolder.h"
#include "platform/FileNames.h"
#include <QCollator>
#include <QDirIterator>
#include <algorithm>

namespace {

// Files, hidden ones too. Qt lets links to FIFOs, sockets and devices
// through as files: each accepted name is checked to be a regular file.
constexpr QDir::Filters FileFilter = QDir::Files | QDir::Hidden;

// FIFOs, sockets, devices and broken links are no pictures or designs and
// get no tile: reading one could only fail, or wait.
bool Listed(const AnsiString& folder, const AnsiString& name, const std::function<bool(const AnsiString&)>& accept)
{
    return accept(name) && FileExists(folder + name);
}

}  // namespace

void SortFileNames(QStringList& names)
{
    // Not every collation backend honours a case-insensitive setting: the
    // names are case-folded before they are collated.
    QCollator collator;
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (const QString& name : names)
        keyed.emplace_back(collator.sortKey(name.toCaseFolded()), name);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first);
        if (c != 0)
            return c < 0;
        return a.second < b.second;
    });
    names.clear();
    for (auto& [key, name] : keyed) {
        if (names.isEmpty() || names.last() != name)
            names.append(std::move(name));
    }
}

std::vector<AnsiString> ListFolderFiles(const AnsiString& folder, const std::function<bool(const AnsiString&)>& accept)
{
    std::vector<AnsiString> result;
    if (folder.empty())
        return result;
    QStringList names;
    QDirIterator it(PathFromAnsi(folder), FileFilter);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (Listed(folder, PathToAnsi(name), accept))
            names.append(name);
    }
    SortFileNames(names);
    result.reserve(size_t(names.size()));
    for (const QString& name : names)
        result.push_back(folder + PathToAnsi(name));
    return result;
}

bool FolderHasFile(const AnsiString& folder, const std::function<bool(const AnsiString&)>& accept)
{
    if (folder.empty())
        return false;
    QDirIterator it(PathFromAnsi(folder), FileFilter);
    while (it.hasNext()) {
        it.next();
        if (Listed(folder, PathToAnsi(it.fileName()), accept))
            return true;
    }
    return false;
}
