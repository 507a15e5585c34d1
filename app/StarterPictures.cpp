#include "app/StarterPictures.h"
#include "app/ProgramFolder.h"
#include "platform/files/FileError.h"
#include "platform/files/FileNames.h"
#include "platform/files/FolderNames.h"
#include <QDir>
#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

const char* const StarterBackgroundsFolder = "Backgrounds";
const char* const StarterClipartsFolder = "Cliparts";

namespace {
const QString ResourceRoot = QStringLiteral(":/starterpictures/");

// Nothing inside, not even hidden entries; also true for what is no
// folder, which then cannot be made one.
bool IsEmptyFolder(const AnsiString& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return true;
    bool empty = true;
    while (const dirent* entry = ::readdir(dir)) {
        const AnsiString name = entry->d_name;
        if (name != "." && name != "..") {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}

int InstallFolder(const AnsiString& dataFolder, const char* folderName)
{
    const AnsiString target = AddTrailingSeparator(dataFolder) + folderName;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !IsEmptyFolder(target))
        return 0;
    // The folder that cannot be made is reported with the system's reason.
    if (const int error = MakeDataFolder(target))
        throw EFileError(TFileFailure::CreateFolder, target, error);
    int copied = 0;
    const QString folder = QString::fromLatin1(folderName);
    for (const QString& name : StarterPictureNames(folder)) {
        QFile resource(ResourceRoot + folder + '/' + name);
        if (!resource.open(QIODevice::ReadOnly))
            throw EFileError(TFileFailure::Read, resource.fileName().toStdString(), 0);
        const QByteArray bytes = resource.readAll();
        const AnsiString destination = target + "/" + PathToAnsi(name);
        SaveFileAtomically(destination, bytes.constData(), size_t(bytes.size()));
        // Copies of resources are readable by all and writable by their
        // owner, who may delete or replace them.
        (void)::chmod(destination.c_str(), 0644);
        ++copied;
    }
    return copied;
}
}

QStringList StarterPictureNames(const QString& folderName)
{
    return QDir(ResourceRoot + folderName).entryList(QDir::Files, QDir::Name);
}

int InstallStarterPictures(const AnsiString& dataFolder)
{
    return InstallFolder(dataFolder, StarterBackgroundsFolder) + InstallFolder(dataFolder, StarterClipartsFolder);
}
