#include "app/HelpPages.h"
#include "platform/text/AnsiString.h"
#include "platform/Exception.h"
#include "platform/files/FileNames.h"
#include "platform/files/FolderNames.h"
#include "platform/text/Translator.h"
#include <QDesktopServices>
#include <QDir>

const char* const SingleEditionHelpName = "DU Vadadivirav Ivaz Single Edition Help";

namespace {
bool OpenInBrowser(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

THelpLauncher& Launcher()
{
    static THelpLauncher launcher = OpenInBrowser;
    return launcher;
}

// Both messages end in the page's path, which the user may copy: the error
// box adds no full stop to it.
Exception CannotOpen(const AnsiString& path)
{
    Exception error(Translate("Can not open file:") + " " + QStringToAnsi(FileNameToDisplay(path)));
    error.EndsInName = true;
    return error;
}

// The page is there but nothing on this desktop can show it: say so, and
// name the page so that the user can open it by other means.
Exception NoViewer(const QString& path)
{
    Exception error(Translate("No program to show the help pages was found. The help page is:") + "\n" +
                    QStringToAnsi(QDir::toNativeSeparators(path)));
    error.EndsInName = true;
    return error;
}
}

QUrl HelpContentsUrl(const QString& helpName, const AnsiString& programFolder)
{
    const AnsiString page =
        ExpandFileName(AddTrailingSeparator(programFolder) + "help/" + PathToAnsi(helpName) + "/index.html");
    if (helpName.isEmpty() || helpName.contains('/') || !FileExists(page))
        throw CannotOpen(page);
    return FileUrl(page);
}

THelpLauncher SetHelpLauncher(THelpLauncher launcher)
{
    THelpLauncher previous = std::move(Launcher());
    Launcher() = launcher ? std::move(launcher) : THelpLauncher(OpenInBrowser);
    return previous;
}

void OpenHelpContents(const QString& helpName, const AnsiString& programFolder)
{
    const QUrl url = HelpContentsUrl(helpName, programFolder);
    if (!Launcher()(url))
        throw NoViewer(url.toLocalFile());
}
