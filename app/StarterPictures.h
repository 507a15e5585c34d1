#pragma once
// The backgrounds and cliparts a new installation starts with. They are
// drawn by tools/pictures and built into the program; on first start they are
// copied into the program's picture folders so the browsers are not empty.
#include "platform/text/AnsiString.h"
#include <QString>
#include <QStringList>

// Folder names below the data folder, as the browsers use them.
extern const char* const StarterBackgroundsFolder;  // "Backgrounds"
extern const char* const StarterClipartsFolder;     // "Cliparts"

// The names of the built-in pictures of one folder, sorted.
QStringList StarterPictureNames(const QString& folderName);

// Copies the built-in backgrounds into dataFolder/Backgrounds and cliparts
// into dataFolder/Cliparts (the data folder as the file system's bytes),
// each only when that folder is missing or holds nothing at all (a folder
// the user has filled or emptied of our pictures and filled with others is
// left alone). Creates missing folders. Returns how many pictures were
// copied. Throws EFileError naming the folder or file, with the system's
// reason, when one cannot be created or written; pictures copied before
// stay.
int InstallStarterPictures(const AnsiString& dataFolder);
