#include "components/BrowseFolder.h"
#include "platform/application/DialogService.h"
#include "platform/files/FileNames.h"
#include "platform/files/FolderNames.h"
#include <QApplication>

TBrowseFolder::TBrowseFolder(TComponent* owner) : TComponent(owner) {}

bool TBrowseFolder::Execute()
{
    // Directory holds the folder's bytes; the chooser starts at a name Qt
    // resolves to that folder, and shows and returns text, as the file
    // system's encoding decodes the names.
    const QString start = DirectoryExists(Directory) ? FolderNameForQt(Directory) : QString();
    QString chosen = Dialogs().GetExistingDirectory(QApplication::activeWindow(), AnsiToQString(Title), start);
    if (chosen.isEmpty())
        return false;
    while (chosen.size() > 1 && chosen.endsWith(QLatin1Char('/')))
        chosen.chop(1);
    // The folder preselected and picked again is the one Directory names;
    // any other is found by the names its path shows.
    Directory = !start.isEmpty() && chosen == start ? Directory : FileNameFromDisplay(chosen);
    while (Directory.size() > 1 && Directory.back() == '/')
        Directory.pop_back();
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
