#include "app/ProgramFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString AddTrailingSeparator(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString ProgramDataFolder()
{
    const QString chosen = qEnvironmentVariable("TAVRUNE_DATA_DIR");
    if (!chosen.isEmpty()) {
        QDir().mkpath(chosen);
        return AddTrailingSeparator(QDir(chosen).absolutePath());
    }
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable())
        return AddTrailingSeparator(exeDir);
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString folder = base + QLatin1Char('/') + QCoreApplication::applicationName();
    QDir().mkpath(folder);
    return AddTrailingSeparator(folder);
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
