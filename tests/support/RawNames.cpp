#include "support/RawNames.h"

#include <QFile>
#include <ftw.h>
#include <cstdio>

namespace {
int RemoveEntry(const char* path, const struct stat*, int, struct FTW* ftw)
{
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
