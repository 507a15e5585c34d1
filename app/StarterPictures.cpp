#include "app/StarterPictures.h"
#include "app/ProgramFolder.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FolderNames.h"
#include "platform/Translator.h"
#include <QDir>
#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

Exception CannotWrite(const AnsiString& file)
{
    return Exception(Translate("Can not write file:") + " " + QStringToAnsi(FileNameToDisplay(file)));
}

// Writes the resource into a new file, readable by all and writable by its
// owner, who may delete or replace it.
void CopyResource(const QString& resource, const AnsiString& destination)
{
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly))
        throw CannotWrite(destination);
    const QByteArray data = source.readAll();
    const int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        throw CannotWrite(destination);
    (void)::fchmod(fd, 0644);
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw CannotWrite(destination);
    }
    const bool written = out.write(data) == data.size() && out.flush();
    out.close();
    if (!written)
        throw CannotWrite(destination);
}

int InstallFolder(const AnsiString& dataFolder, const char* folderName)
{
    const AnsiString target = AddTrailingSeparator(dataFolder) + folderName;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !IsEmptyFolder(target))
        return 0;
    if (!ForceDirectories(target))
        throw Exception(Translate("Can not create folder:") + " " + QStringToAnsi(FileNameToDisplay(target)));
    int copied = 0;
    const QString folder = QString::fromLatin1(folderName);
    for (const QString& name : StarterPictureNames(folder)) {
        CopyResource(ResourceRoot + folder + '/' + name, target + "/" + PathToAnsi(name));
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
