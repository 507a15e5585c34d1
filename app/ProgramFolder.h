#pragma once
// Where the program keeps its design, background and clipart folders: the
// executable's folder when it can be written, else the user's data folder
// ($XDG_DATA_HOME or ~/.local/share, then the program's name). The
// environment variable TAVRUNE_DATA_DIR names another folder. Folder names
// are kept as the file system's bytes from the environment to every file
// the program opens there, as file names are: a folder whose name is not
// valid text is used as named.
#include "platform/text/AnsiString.h"
#include <QString>

// The folder, ending in "/"; created when missing.
AnsiString ProgramDataFolder();
// The same, for an executable in executableFolder.
AnsiString ProgramDataFolder(const AnsiString& executableFolder);
// Makes the folder and any missing folders above it, as the program makes
// its data and design folders: 0 when the folder is there afterwards (or
// the name is empty), otherwise the system's reason (an errno value) why it
// could not be made.
int MakeDataFolder(const AnsiString& folder);
// The folder of the running executable.
AnsiString ExecutableFolder();
// A folder path with "/" appended when it is not empty and lacks one.
AnsiString AddTrailingSeparator(const AnsiString& path);
// File and folder names are kept as the bytes the file system uses; these
// convert them for the screen and from text the user typed.
QString PathFromAnsi(const AnsiString& path);
AnsiString PathToAnsi(const QString& path);
