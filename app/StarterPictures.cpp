#include "app/StarterPictures.h"
#include "platform/FileError.h"
#include "platform/FileNames.h"
#include <QDir>
#include <QFile>
#include <cerrno>

const char* const StarterBackgroundsFolder = "Backgrounds";
const char* const StarterClipartsFolder = "Cliparts";

namespace {
const QString ResourceRoot = QStringLiteral(":/starterpictures/");

bool IsEmptyFolder(const QString& path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

int InstallFolder(const QString& dataFolder, const QString& folderName)
{
    const QString target = QDir(dataFolder).filePath(folderName);
    if (QFileInfo::exists(target) && !IsEmptyFolder(target))
        return 0;
    // The folder that cannot be made is reported with the system's reason:
    // the failed mkdir is the last call that sets errno.
    errno = 0;
    if (!QDir().mkpath(target))
        throw EFileError(TFileFailure::CreateFolder, QFile::encodeName(target).toStdString(), errno);
    int copied = 0;
    for (const QString& name : StarterPictureNames(folderName)) {
        const QString destination = QDir(target).filePath(name);
        QFile resource(ResourceRoot + folderName + '/' + name);
        if (!resource.open(QIODevice::ReadOnly))
            throw EFileError(TFileFailure::Read, resource.fileName().toStdString(), 0);
        const QByteArray bytes = resource.readAll();
        SaveFileAtomically(QFile::encodeName(destination).toStdString(), bytes.constData(), size_t(bytes.size()));
        // Copies of resources are read-only; the user may delete or replace them.
        QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        ++copied;
    }
    return copied;
}
}

QStringList StarterPictureNames(const QString& folderName)
{
    return QDir(ResourceRoot + folderName).entryList(QDir::Files, QDir::Name);
}

int InstallStarterPictures(const QString& dataFolder)
{
    return InstallFolder(dataFolder, QString::fromLatin1(StarterBackgroundsFolder)) +
           InstallFolder(dataFolder, QString::fromLatin1(StarterClipartsFolder));
}
