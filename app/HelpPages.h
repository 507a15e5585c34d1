#pragma once
// The program's help: sets of HTML pages in the folder "help" beside the
// executable, one folder per edition, named after the edition's help name
// (TDMod::FHelpName, or SingleEditionHelpName), each opening at index.html.
// Help opens that contents page in the user's browser.
#include "app/ProgramFolder.h"
#include "platform/text/AnsiString.h"
#include <QString>
#include <QUrl>
#include <functional>

// The help name of the single-edition program.
extern const char* const SingleEditionHelpName;  // "DU Vadadivirav Ivaz Single Edition Help"

// The file URL of the contents page of the help named helpName below
// programFolder ("<programFolder>/help/<helpName>/index.html"; the folder
// as the file system's bytes, which the URL keeps). Throws Exception "Can
// not open file:" with the path when the page is missing.
QUrl HelpContentsUrl(const QString& helpName, const AnsiString& programFolder = ExecutableFolder());

// What shows a URL to the user; by default the desktop's browser. Returns
// false when nothing could be opened.
using THelpLauncher = std::function<bool(const QUrl&)>;
// Replaces the launcher (tests record the URL); an empty one restores the
// default. Returns the one it replaced.
THelpLauncher SetHelpLauncher(THelpLauncher launcher);

// Opens the contents page of the help named helpName below programFolder:
// what the Help buttons do. Throws Exception "Can not open file:" when the
// page is missing, and one that says no program to show the help was found,
// naming the page, when the launcher cannot show it.
void OpenHelpContents(const QString& helpName, const AnsiString& programFolder = ExecutableFolder());
