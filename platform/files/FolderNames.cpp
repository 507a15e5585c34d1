#include "platform/files/FolderNames.h"

#include "platform/files/FileNames.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

AnsiString ExtractFileDir(const AnsiString& path)
{
    const size_t slash = path.rfind('/');
    if (slash == AnsiString::npos)
        return AnsiString();
    return slash == 0 ? AnsiString("/") : path.substr(0, slash);
}

AnsiString ExtractFileName(const AnsiString& path)
{
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

AnsiString ExpandFileName(const AnsiString& name)
{
    if (name.empty())
        return name;
    AnsiString full = name;
    if (full.front() != '/') {
        const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
        full = AnsiString(cwd ? cwd.get() : "/") + "/" + name;
    }
    std::vector<AnsiString> parts;
    size_t start = 0;
    while (start <= full.size()) {
        size_t slash = full.find('/', start);
        if (slash == AnsiString::npos)
            slash = full.size();
        const AnsiString part = full.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    AnsiString result;
    for (const AnsiString& part : parts)
        result += "/" + part;
    if (result.empty())
        return "/";
    if (name.back() == '/')
        result += '/';
    return result;
}

bool ForceDirectories(const AnsiString& folder)
{
    if (folder.empty())
        return false;
    // Each folder on the path, from the top: one that is there already is
    // no failure, and whether the whole path ends in a folder decides.
    for (size_t slash = folder.find('/', 1); slash != AnsiString::npos; slash = folder.find('/', slash + 1))
        (void)::mkdir(folder.substr(0, slash).c_str(), 0777);
    const int made = ::mkdir(folder.c_str(), 0777) == 0 ? 0 : errno;
    if (DirectoryExists(folder))
        return true;
    // The reason the last folder could not be made is what the caller
    // reports, not what the check after it left behind.
    errno = made;
    return false;
}

namespace {

const char* const AliasPrefix = "/proc/self/fd/";

// The descriptors behind the names FolderNameForQt gives: the folders
// asked for last, the most recently used at the end. A descriptor that names another folder than
// its path does now (the folder was replaced) is opened again.
class TFolderAliases {
public:
    ~TFolderAliases()
    {
        for (const TEntry& entry : FEntries)
            ::close(entry.Fd);
    }

    static TFolderAliases& Instance()
    {
        static TFolderAliases aliases;
        return aliases;
    }

    // A descriptor of the folder, or -1 when it is no folder or cannot be
    // opened.
    int Descriptor(const AnsiString& folder)
    {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return -1;
        const std::lock_guard<std::mutex> lock(FLock);
        for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
            if (it->Folder != folder)
                continue;
            struct stat held {};
            const TEntry entry = *it;
            FEntries.erase(it);
            if (::fstat(entry.Fd, &held) == 0 && held.st_dev == st.st_dev && held.st_ino == st.st_ino) {
                FEntries.push_back(entry);
                return entry.Fd;
            }
            ::close(entry.Fd);
            break;
        }
        const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        // Without /proc the name would lead nowhere.
        struct stat seen {};
        const AnsiString alias = AliasPrefix + std::to_string(fd);
        if (::stat(alias.c_str(), &seen) != 0 || seen.st_dev != st.st_dev || seen.st_ino != st.st_ino) {
            ::close(fd);
            return -1;
        }
        if (FEntries.size() >= Capacity) {
            ::close(FEntries.front().Fd);
            FEntries.erase(FEntries.begin());
        }
        FEntries.push_back({folder, fd});
        return fd;
    }

    // The folder whose descriptor fd is, if it is one of these.
    bool Folder(int fd, AnsiString& folder)
    {
        const std::lock_guard<std::mutex> lock(FLock);
        for (const TEntry& entry : FEntries) {
            if (entry.Fd == fd) {
                folder = entry.Folder;
                return true;
            }
        }
        return false;
    }

private:
    struct TEntry {
        AnsiString Folder;
        int Fd = -1;
    };
    static constexpr size_t Capacity = 64;
    std::mutex FLock;
    std::vector<TEntry> FEntries;
};

bool RoundTrips(const AnsiString& bytes)
{
    const QByteArray raw(bytes.data(), qsizetype(bytes.size()));
    return QFile::encodeName(QFile::decodeName(raw)) == raw;
}

}  // namespace

QString FolderNameForQt(const AnsiString& folder)
{
    const QString text = FileNameToDisplay(folder);
    if (RoundTrips(folder))
        return text;
    // A path's text encodes back to its bytes exactly when each of its
    // names does: the alias covers the path up to the last one that does
    // not, and the rest is given as text.
    size_t cut = 0;
    size_t start = 0;
    while (start < folder.size()) {
        size_t slash = folder.find('/', start);
        if (slash == AnsiString::npos)
            slash = folder.size();
        if (!RoundTrips(folder.substr(start, slash - start)))
            cut = slash;
        start = slash + 1;
    }
    const int fd = TFolderAliases::Instance().Descriptor(folder.substr(0, cut));
    if (fd < 0)
        return text;
    return QString::fromLatin1(AliasPrefix) + QString::number(fd) + FileNameToDisplay(folder.substr(cut));
}

QString FileNameForQt(const AnsiString& folder, const AnsiString& name)
{
    const QString start = folder.empty() ? QString() : FolderNameForQt(folder);
    if (name.empty())
        return start;
    return start.isEmpty() ? FileNameToDisplay(name) : start + QLatin1Char('/') + FileNameToDisplay(name);
}

bool SplitFolderAlias(const QString& shown, AnsiString& folder, QString& rest)
{
    const QString prefix = QString::fromLatin1(AliasPrefix);
    if (!shown.startsWith(prefix))
        return false;
    qsizetype end = prefix.size();
    while (end < shown.size() && shown[end].isDigit() && shown[end].unicode() < 128)
        ++end;
    if (end == prefix.size() || end - prefix.size() > 9 || (end < shown.size() && shown[end] != QLatin1Char('/')))
        return false;
    const int fd = shown.mid(prefix.size(), end - prefix.size()).toInt();
    if (!TFolderAliases::Instance().Folder(fd, folder))
        return false;
    rest = shown.mid(end);
    return true;
}

QUrl FileUrl(const AnsiString& path)
{
    if (RoundTrips(path))
        return QUrl::fromLocalFile(FileNameToDisplay(path));
    const QByteArray bytes(path.data(), qsizetype(path.size()));
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"));
}
