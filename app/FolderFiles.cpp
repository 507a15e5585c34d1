#include "app/FolderFiles.h"
#include "app/ProgramFolder.h"
#include <QCollator>
#include <QDirIterator>
#include <algorithm>

namespace {

constexpr QDir::Filters FileFilter = QDir::Files | QDir::Hidden | QDir::System;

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
        if (accept(PathToAnsi(name)))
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
        if (accept(PathToAnsi(it.fileName())))
            return true;
    }
    return false;
}
