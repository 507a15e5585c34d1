/*
 * Lists and removes a folder's entries through POSIX calls that take the names as bytes.
 */
#include "support/RawNames.h"

#include <QFile>
#include <dirent.h>
#include <ftw.h>
#include <cstdio>

namespace {
int RemoveEntry(const char* path, const struct stat*, int, struct FTW* ftw)
{
    // Level 0 is the folder itself, which stays; FTW_DEPTH visits a directory after its contents,
    // so it is already empty when removed.
    if (ftw->level > 0)
        std::remove(path);
    return 0;
}
}

void RemoveFolderContents(const std::string& folder)
{
    if (!folder.empty())
        nftw(folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

TRemoveContentsOnExit::TRemoveContentsOnExit(const QTemporaryDir& dir)
    : FFolder(QFile::encodeName(dir.path()).toStdString())
{}

TRemoveContentsOnExit::~TRemoveContentsOnExit()
{
    RemoveFolderContents(FFolder);
}

std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}
