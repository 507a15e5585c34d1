#pragma once
// A file operation that failed, reported as what the program was doing, on
// which path and why (the system's error number), so that the window can
// word it in the interface language. Its Message is the English text
// "Cannot create file <path>", for logs and tools without a window.
#include "platform/Exception.h"
#include <QString>

// What the program was doing when the file system refused it.
enum class TFileFailure { Open, Create, Read, Write, CreateFolder };

class EFileError : public Exception {
public:
    // systemError: errno as the failing call left it; 0 when the system gave
    // no reason (a name that is neither a file nor a folder, say).
    EFileError(TFileFailure failure, AnsiString path, int systemError);

    TFileFailure Failure;
    // The file system's bytes of the name.
    AnsiString Path;
    int SystemError;
};

// The dictionary key of what failed, a text that ends in a colon and is
// followed by the path: "Can not create file:".
const char* FileFailureKey(TFileFailure failure);

// The dictionary key (its English text, with a full stop) of a reason a
// file operation meets: EACCES, EPERM, EROFS, ENOSPC, EDQUOT, ENOENT,
// ENOTDIR, EISDIR, ENAMETOOLONG, EEXIST, EIO; null for any other.
const char* SystemErrorKey(int systemError);

// Why the system refused, with a full stop; empty for 0. The reasons that
// SystemErrorKey knows are in the interface language (through the
// translation in force); any other as the C library words it.
QString SystemErrorText(int systemError);

// The error as the user reads it, in the interface language (through the
// translation in force): what failed, the path on a line of its own, and on
// the next the system's reason when there is one. A message that ends in
// the path gets no full stop, so the path can be copied as it is.
QString FileErrorText(const EFileError& error);
