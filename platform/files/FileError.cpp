#include "platform/files/FileError.h"
#include "platform/files/FileNames.h"
#include "platform/text/Translator.h"
#include <cerrno>
#include <cstring>
#include <iterator>

namespace {
// What failed, in the platform's own English (for Message) and as the
// dictionary key the window words it with.
struct TFailureWords {
    TFileFailure Failure;
    const char* English;
    const char* Key;
};

const TFailureWords FailureWords[] = {
    {TFileFailure::Open, "Cannot open file ", "Can not open file:"},
    {TFileFailure::Create, "Cannot create file ", "Can not create file:"},
    {TFileFailure::Read, "Cannot read file ", "Can not read file:"},
    {TFileFailure::Write, "Cannot write file ", "Can not write file:"},
    {TFileFailure::CreateFolder, "Cannot create folder ", "Can not create folder:"},
};

const TFailureWords& WordsOf(TFileFailure failure)
{
    for (const TFailureWords& row : FailureWords)
        if (row.Failure == failure)
            return row;
    return FailureWords[0];
}

// The reasons a file operation meets, as dictionary keys (their English
// text), so that they follow the interface language instead of the
// machine's locales.
struct TReasonWords {
    int Error;
    const char* Key;
};

const TReasonWords ReasonWords[] = {
    {EACCES, "Permission denied."},        {EPERM, "Operation not permitted."},
    {EROFS, "Read-only file system."},     {ENOSPC, "No space left on device."},
    {EDQUOT, "Disk quota exceeded."},      {ENOENT, "No such file or directory."},
    {ENOTDIR, "Not a directory."},         {EISDIR, "Is a directory."},
    {ENAMETOOLONG, "File name too long."}, {EEXIST, "File exists."},
    {EIO, "Input/output error."},
};
}

EFileError::EFileError(TFileFailure failure, AnsiString path, int systemError)
    : Exception(WordsOf(failure).English + path), Failure(failure), Path(std::move(path)), SystemError(systemError)
{}

const char* FileFailureKey(TFileFailure failure)
{
    return WordsOf(failure).Key;
}

const char* SystemErrorKey(int systemError)
{
    for (const TReasonWords& row : ReasonWords)
        if (row.Error == systemError)
            return row.Key;
    return nullptr;
}

QString SystemErrorText(int systemError)
{
    if (systemError == 0)
        return QString();
    if (const char* key = SystemErrorKey(systemError))
        return Tr(key);
    // Any other reason as the C library words it, in the locale the
    // application set up; its bytes are in the locale's encoding.
    QString text = QString::fromLocal8Bit(std::strerror(systemError));
    if (!text.isEmpty() && text.back().isLetterOrNumber())
        text += QLatin1Char('.');
    return text;
}

QString FileErrorText(const EFileError& error)
{
    QString text = Tr(FileFailureKey(error.Failure)) + QLatin1Char('\n') + FileNameToDisplay(error.Path);
    const QString reason = SystemErrorText(error.SystemError);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}
