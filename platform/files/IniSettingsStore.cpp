/*
 * Maps registry-style key paths onto INI files under a root folder. Read and Write both call
 * Locate first, then open their own QSettings on that file, enter the group and handle one value.
 * Write creates the file's folder first and syncs at once, so its result covers the write to disk.
 */
#include "platform/files/IniSettingsStore.h"
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

TIniSettingsStore::TIniSettingsStore(QString root) : FRoot(std::move(root))
{
    // An empty root stays empty when no configuration folder is known, and Locate then refuses
    // every key.
    if (FRoot.isEmpty())
        FRoot = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool TIniSettingsStore::Locate(const AnsiString& key, QString& fileName, QString& group) const
{
    // Empty parts are skipped, so "Software\\Org\\\\App\\" gives just Org and App.
    QStringList parts = AnsiToQString(key).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.front().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.pop_front();
    if (parts.size() < 2 || FRoot.isEmpty())
        return false;
    // A part holding "/", or one that is "." or "..", is refused, so each part stays a single name
    // under the root.
    for (const QString& part : parts)
        if (part.contains(QLatin1Char('/')) || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    // "Software\Org\App\Printer\Tray" gives "<root>/Org/App.ini" with the group "Printer/Tray";
    // the group is empty for "Org\App".
    fileName = FRoot + QLatin1Char('/') + parts[0] + QLatin1Char('/') + parts[1] + QLatin1String(".ini");
    group = parts.mid(2).join(QLatin1Char('/'));
    return true;
}

std::optional<QVariant> TIniSettingsStore::Read(const AnsiString& key, const AnsiString& name)
{
    QString fileName, group;
    if (!Locate(key, fileName, group) || !QFileInfo(fileName).isFile())
        return std::nullopt;
    QSettings settings(fileName, QSettings::IniFormat);
    if (!group.isEmpty())
        settings.beginGroup(group);
    const QString valueName = AnsiToQString(name);
    if (!settings.contains(valueName))
        return std::nullopt;
    return settings.value(valueName);
}

bool TIniSettingsStore::Write(const AnsiString& key, const AnsiString& name, const QVariant& value)
{
    QString fileName, group;
    if (!Locate(key, fileName, group) || !QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    QSettings settings(fileName, QSettings::IniFormat);
    if (!group.isEmpty())
        settings.beginGroup(group);
    settings.setValue(AnsiToQString(name), value);
    // Writing now lets status() report a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
