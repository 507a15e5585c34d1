#pragma once
// The files of one folder that a browser shows: every regular file (hidden
// ones too, but no folders, FIFOs, sockets, devices or broken links) whose
// name a test accepts, as full paths in browser order.
#include "platform/text/AnsiString.h"
#include <QStringList>
#include <functional>
#include <vector>

// Browser order: names compared without regard to case in the user's
// locale; names that differ only in case follow each other in a fixed
// (case-sensitive) order, and only exact duplicates are dropped, so that
// "Sun.jpg" and "sun.jpg" both appear.
void SortFileNames(QStringList& names);

// The folder's accepted files in browser order, each as the folder (ending
// in "/", or empty) followed by the name. A missing or unreadable folder
// gives none.
std::vector<AnsiString> ListFolderFiles(const AnsiString& folder, const std::function<bool(const AnsiString&)>& accept);

// True when the folder holds at least one accepted file; stops at the first.
bool FolderHasFile(const AnsiString& folder, const std::function<bool(const AnsiString&)>& accept);
