#include "app/ProgramFolder.h"
#include "platform/files/FolderNames.h"
#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace {

// The variable's bytes; "" when it is not set.
AnsiString Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? AnsiString(value) : AnsiString();
}

AnsiString HomeFolder()
{
    AnsiString home = Variable("HOME");
    if (home.empty())
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
            home = user->pw_dir;
    return home.empty() ? AnsiString("/") : home;
}

AnsiString MadeFolder(const AnsiString& folder)
{
    // A data folder that cannot be made leaves its browsers empty; a save
    // into it reports why.
    (void)MakeDataFolder(folder);
    return AddTrailingSeparator(folder);
}

}  // namespace

int MakeDataFolder(const AnsiString& folder)
{
    if (folder.empty())
        return 0;
    errno = 0;
    if (ForceDirectories(folder))
        return 0;
    // ForceDirectories leaves the reason the last folder could not be made.
    return errno != 0 ? errno : ENOENT;
}

AnsiString AddTrailingSeparator(const AnsiString& path)
{
    if (path.empty() || path.back() == '/')
        return path;
    return path + '/';
}

AnsiString ExecutableFolder()
{
    // The link names the executable by its bytes; Qt's own answer is text.
    const std::unique_ptr<char, decltype(&std::free)> exe(::realpath("/proc/self/exe", nullptr), &std::free);
    if (exe)
        return ExtractFileDir(exe.get());
    return PathToAnsi(QCoreApplication::applicationDirPath());
}

AnsiString ProgramDataFolder()
{
    return ProgramDataFolder(ExecutableFolder());
}

AnsiString ProgramDataFolder(const AnsiString& executableFolder)
{
    const AnsiString chosen = Variable("TAVRUNE_DATA_DIR");
    if (!chosen.empty())
        return MadeFolder(ExpandFileName(chosen));
    if (!executableFolder.empty() && ::access(executableFolder.c_str(), W_OK) == 0)
        return AddTrailingSeparator(executableFolder);
    // XDG_DATA_HOME counts only as an absolute path; a relative one is ignored.
    AnsiString base = Variable("XDG_DATA_HOME");
    if (base.empty() || base.front() != '/')
        base = HomeFolder() + "/.local/share";
    return MadeFolder(ExpandFileName(base + "/" + PathToAnsi(QCoreApplication::applicationName())));
}

QString PathFromAnsi(const AnsiString& path)
{
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

AnsiString PathToAnsi(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    return AnsiString(bytes.constData(), size_t(bytes.size()));
}
