#pragma once
// Where the program keeps its design, background and clipart folders: the
// executable's folder when it can be written, else the user's data folder
// ($XDG_DATA_HOME or ~/.local/share, then the program's name). The
// environment variable TAVRUNE_DATA_DIR names another folder.
#include <QString>

// The folder, ending in "/".
QString ProgramDataFolder();
// A folder path with "/" appended when it is not empty and lacks one.
QString AddTrailingSeparator(const QString& path);
// File and folder names are kept as the bytes the file system uses; these
// convert them for Qt's file classes and the screen.
#include "platform/AnsiString.h"
QString PathFromAnsi(const AnsiString& path);
AnsiString PathToAnsi(const QString& path);
