#include "components/BrowseFolder.h"
#include "platform/DialogService.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>

TBrowseFolder::TBrowseFolder(TComponent* owner) : TComponent(owner) {}

bool TBrowseFolder::Execute()
{
    const QString current = QString::fromLocal8Bit(Directory.c_str());
    const QString start = !current.isEmpty() && QFileInfo(current).isDir() ? current : QString();
    QString chosen = Dialogs().GetExistingDirectory(QApplication::activeWindow(), AnsiToQString(Title), start);
    if (chosen.isEmpty())
        return false;
    while (chosen.size() > 1 && chosen.endsWith(QLatin1Char('/')))
        chosen.chop(1);
    Directory = chosen.toLocal8Bit().toStdString();
    return true;
}

int BreakApart(const QString& text, const QString& separator, QStringList& parts)
{
    parts = separator.isEmpty() ? QStringList{text} : text.split(separator);
    return int(parts.size());
}

QString CompressString(const QString& text, const QString& separator, const QString& replacement, int maximum)
{
    if (text.size() <= maximum)
        return text;
    QStringList parts;
    if (BreakApart(text, separator, parts) < 3)
        return text;
    parts[1] = replacement;
    QString result = parts.join(separator);
    while (result.size() > maximum && parts.size() > 3) {
        parts.removeAt(2);
        result = parts.join(separator);
    }
    return result;
}
