#include "app/StarterPictures.h"
#include "platform/AnsiString.h"
#include "platform/Exception.h"
#include "platform/Translator.h"
#include <QDir>
#include <QFile>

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
    if (!QDir().mkpath(target))
        throw Exception(Translate("Can not create folder:") + " " + QStringToAnsi(QDir::toNativeSeparators(target)));
    int copied = 0;
    for (const QString& name : StarterPictureNames(folderName)) {
        const QString destination = QDir(target).filePath(name);
        if (!QFile::copy(ResourceRoot + folderName + '/' + name, destination))
            throw Exception(Translate("Can not write file:") + " " +
                            QStringToAnsi(QDir::toNativeSeparators(destination)));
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
