#pragma once
// Folder names are the file system's bytes, as file names are
// (FileNames.h): a data folder named "dat\xe9" is that folder, not the
// "dat\xef\xbf\xbd" that its text would encode back to. These take paths
// apart, make them absolute and create folders without passing the names
// through text. Where Qt must be given a folder (a file dialog's starting
// place), FolderNameForQt gives a name that Qt's file classes resolve to
// the same folder whatever its bytes.
#include "platform/text/AnsiString.h"
#include <QString>
#include <QUrl>

// The part of path before its last "/" ("/" for a name in the root); ""
// for a name without a folder.
AnsiString ExtractFileDir(const AnsiString& path);
// The part of path after its last "/".
AnsiString ExtractFileName(const AnsiString& path);
// name made absolute against the current folder, without "." and ".."
// components or doubled "/"; a trailing "/" is kept. "" stays "".
AnsiString ExpandFileName(const AnsiString& name);
// Creates the folder and any missing folders above it. True when the
// folder exists afterwards; when false, errno says why it could not be made.
bool ForceDirectories(const AnsiString& folder);

// A name by which Qt's file classes and dialogs reach the folder: the
// folder's text when it encodes back to the same bytes; otherwise
// "/proc/self/fd/<n>" followed by the rest of the path, where n is a
// descriptor the program keeps of the deepest folder on the path whose name
// does not. The descriptors of the 64 folders asked for last are kept, so
// the name is for use at once (a dialog's start), not to be stored. When no
// descriptor can be had (a missing folder), the folder's text.
QString FolderNameForQt(const AnsiString& folder);
// The name of the file called name in folder, for a file dialog to start
// at: FolderNameForQt (folder), "/" and the name's text; either part may be
// empty.
QString FileNameForQt(const AnsiString& folder, const AnsiString& name);
// When shown begins with a name FolderNameForQt gave for a folder whose
// descriptor the program still keeps: true, with that folder's bytes in
// folder and what follows the name (from its "/" on, or empty) in rest.
bool SplitFolderAlias(const QString& shown, AnsiString& folder, QString& rest);

// The file URL of an absolute path, for another program (a browser): the
// path's bytes percent-encoded where its text would not give them back.
QUrl FileUrl(const AnsiString& path);
