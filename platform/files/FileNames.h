#pragma once
// File and folder names are the file system's bytes, and the program keeps
// them exact from the file system to the file open and back (in an
// AnsiString, which holds bytes). Qt's file classes take names as text and
// turn them into bytes with QFile::encodeName, which cannot give back a name
// that does not decode (Latin-1 "caf\xe9" on a UTF-8 system comes back as
// "caf\xef\xbf\xbd"): such files are opened through their bytes here. Names
// become text only to be shown, as the file system's encoding decodes them.
#include "platform/text/AnsiString.h"
#include <QString>
#include <cstddef>
#include <stop_token>

class QFile;
class TSaveCommit;

// The name as the file system's encoding decodes it (QFile::decodeName).
QString FileNameToDisplay(const AnsiString& name);
// The bytes of a path shown as text (from a file dialog, say): its
// QFile::encodeName when that names something, otherwise the path whose
// components display as the text's components, found entry by entry in
// each folder, the names from the first one not there on (a file to be
// made) encoded. A path below a name FolderNameForQt gave (FolderNames.h)
// starts at that folder's bytes.
AnsiString FileNameFromDisplay(const QString& shown);

// The name is an existing regular file, or folder (symbolic links followed).
bool FileExists(const AnsiString& name);
bool DirectoryExists(const AnsiString& name);

// Opens an existing regular file through its bytes, read-only or for
// reading and writing, and gives its descriptor (close-on-exec), or -1 with
// errno saying why (EISDIR for a folder, 0 for anything else that is no
// regular file). The open never waits: a FIFO, socket or device named like
// a file is opened without blocking, seen for what it is and refused at
// once, as is a folder or a broken link.
int OpenRegularFile(const AnsiString& name, bool forWriting = false);

// OpenRegularFile read-only, as a QFile; false (and file left closed) when
// it cannot be opened or is not a regular file.
bool OpenFileForReading(const AnsiString& name, QFile& file);

// Replaces the file's content atomically: the bytes are written to a new
// file beside it, flushed to disk and renamed over it, so a failed save never
// destroys the file that was there. A file replaced keeps its permissions; a
// symbolic link is written through to its target. Throws EFileError with
// the name and the system's reason: TFileFailure::Create when the file
// cannot be made (a folder of that name, no such folder, no permission, a
// file that may not be written), TFileFailure::Write when writing it or
// putting it in the target's place fails.
// The bytes go out in blocks, and between blocks the save may be stopped
// (stop says so, or commit was stopped): the new file is removed, the file
// that was there stays untouched, and TWorkStopped is thrown. Once every
// byte is written the save finishes (commit, when given, says so from then
// on): the flush and the rename are never stopped half-way.
void SaveFileAtomically(const AnsiString& name, const void* data, size_t size,
                        const std::stop_token& stop = std::stop_token(), TSaveCommit* commit = nullptr);
