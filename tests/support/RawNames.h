#pragma once
// Tests with file names that are not valid UTF-8: Qt cannot name such files,
// so QTemporaryDir cannot remove them. Declared after the QTemporaryDir, a
// TRemoveContentsOnExit empties the folder (by the names' bytes) first.
#include <QTemporaryDir>
#include <set>
#include <string>

// The names in folder, as bytes, without those starting with a dot.
std::set<std::string> FolderEntries(const std::string& folder);

// Removes everything inside folder, leaving the folder itself.
void RemoveFolderContents(const std::string& folder);

class TRemoveContentsOnExit {
public:
    explicit TRemoveContentsOnExit(const QTemporaryDir& dir);
    ~TRemoveContentsOnExit();
    TRemoveContentsOnExit(const TRemoveContentsOnExit&) = delete;
    TRemoveContentsOnExit& operator=(const TRemoveContentsOnExit&) = delete;

private:
    std::string FFolder;
};
