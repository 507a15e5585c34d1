#include "platform/files/FileError.h"
#include "platform/files/FileNames.h"
#include "platform/text/Translator.h"
#include <cstring>

namespace {
// The platform's own English words, for Message.
const char* EnglishWords(TFileFailure failure)
{
    switch (failure) {
    case TFileFailure::Open:
        return "Cannot open file ";
    case TFileFailure::Create:
        return "Cannot create file ";
    case TFileFailure::Read:
        return "Cannot read file ";
    case TFileFailure::Write:
        return "Cannot write file ";
    case TFileFailure::CreateFolder:
        return "Cannot create folder ";
    }
    return "Cannot open file ";
}
}

EFileError::EFileError(TFileFailure failure, AnsiString path, int systemError)
    : Exception(EnglishWords(failure) + path), Failure(failure), Path(std::move(path)), SystemError(systemError)
{}

const char* FileFailureKey(TFileFailure failure)
{
    switch (failure) {
    case TFileFailure::Open:
        return "Can not open file:";
    case TFileFailure::Create:
        return "Can not create file:";
    case TFileFailure::Read:
        return "Can not read file:";
    case TFileFailure::Write:
        return "Can not write file:";
    case TFileFailure::CreateFolder:
        return "Can not create folder:";
    }
    return "Can not open file:";
}

QString SystemErrorText(int systemError)
{
    if (systemError == 0)
        return QString();
    // The C library words it in the locale the application set up; its
    // bytes are in the locale's encoding.
    QString text = QString::fromLocal8Bit(std::strerror(systemError));
    if (!text.isEmpty() && text.back().isLetterOrNumber())
        text += QLatin1Char('.');
    return text;
}

QString FileErrorText(const EFileError& error)
{
    QString text =
        AnsiToQString(Translate(FileFailureKey(error.Failure))) + QLatin1Char('\n') + FileNameToDisplay(error.Path);
    const QString reason = SystemErrorText(error.SystemError);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}
