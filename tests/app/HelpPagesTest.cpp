// The help page sets beside the program and how Help opens them.
#include "app/HelpPages.h"
#include "platform/application/Application.h"
#include "platform/application/DialogService.h"
#include "platform/Exception.h"
#include "support/RawNames.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// The build's bin folder, where the programs and their help live.
QString BinFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + "/../bin").absolutePath();
}

const char* const MainHelpNames[] = {"Tavrune Lite Help", "DU Vadadivirav Ivaz Help"};
}

TEST(HelpPages, EveryEditionHasAContentsPageWhoseLinksAllResolve)
{
    QStringList names{MainHelpNames[0], MainHelpNames[1], SingleEditionHelpName};
    for (const QString& name : names) {
        const QUrl url = HelpContentsUrl(name, PathToAnsi(BinFolder()));
        ASSERT_TRUE(url.isLocalFile()) << name.toStdString();
        EXPECT_EQ(url.toLocalFile(), BinFolder() + "/help/" + name + "/index.html");
        const QDir folder = QFileInfo(url.toLocalFile()).dir();
        // Every page of the set links only to pages and style sheets of the set.
        const QStringList pages = folder.entryList({"*.html"}, QDir::Files);
        EXPECT_GE(pages.size(), 6) << name.toStdString();
        for (const QString& page : pages) {
            QFile file(folder.filePath(page));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            EXPECT_FALSE(html.contains('@')) << "unfilled placeholder in " << page.toStdString();
            EXPECT_TRUE(html.contains("<title>")) << page.toStdString();
            QRegularExpression link(R"((?:href|src)="([^"#:]+))");
            for (auto it = link.globalMatch(html); it.hasNext();) {
                const QString target = it.next().captured(1);
                EXPECT_TRUE(QFileInfo::exists(folder.filePath(target)))
                    << name.toStdString() << "/" << page.toStdString() << " -> " << target.toStdString();
            }
        }
    }
    // The single-edition set has no clipboard commands to describe.
    QFile designer(BinFolder() + "/help/" + SingleEditionHelpName + "/designer.html");
    ASSERT_TRUE(designer.open(QIODevice::ReadOnly));
    EXPECT_FALSE(designer.readAll().contains("Paste"));
}

TEST(HelpPages, MissingHelpIsAClearError)
{
    QTemporaryDir empty;
    for (const QString& name : {QString("Tavrune Lite Help"), QString(), QString("../help/x")}) {
        try {
            HelpContentsUrl(name, PathToAnsi(empty.path()));
            FAIL() << name.toStdString();
        } catch (const Exception& e) {
            EXPECT_NE(e.Message.find("Can not open file:"), std::string::npos);
            EXPECT_NE(e.Message.find("index.html"), std::string::npos) << e.Message;
        }
    }
}

TEST(HelpPages, OpenHelpContentsHandsTheContentsUrlToTheLauncher)
{
    std::vector<QUrl> opened;
    bool answer = true;
    THelpLauncher previous = SetHelpLauncher([&](const QUrl& url) {
        opened.push_back(url);
        return answer;
    });
    for (const char* name : MainHelpNames)
        OpenHelpContents(name, PathToAnsi(BinFolder()));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(BinFolder() + "/help/Tavrune Lite Help/index.html"));
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(BinFolder() + "/help/DU Vadadivirav Ivaz Help/index.html"));

    // A launcher that cannot show the page is reported; a missing page never
    // reaches the launcher.
    answer = false;
    try {
        OpenHelpContents(MainHelpNames[0], PathToAnsi(BinFolder()));
        ADD_FAILURE() << "a launcher that cannot show the page went unreported";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message.find("Can not open file:"), std::string::npos) << e.Message;
        EXPECT_NE(e.Message.find("No program to show the help pages was found."), std::string::npos) << e.Message;
        EXPECT_NE(e.Message.find("Tavrune Lite Help/index.html"), std::string::npos) << e.Message;
    }
    EXPECT_THROW(OpenHelpContents("No Such Help", PathToAnsi(BinFolder())), Exception);
    EXPECT_EQ(opened.size(), 3u);
    SetHelpLauncher(std::move(previous));
}

TEST(HelpPages, EachEditionsPrintingPageNamesItsOwnPaperQuestion)
{
    auto page = [](const QString& name) {
        QFile file(BinFolder() + "/help/" + name + "/printing.html");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromUtf8(file.readAll());
    };
    // The A4 edition asks before Letter and has the paper buttons in step 1
    // and on the paper step; the Letter edition asks before A4 and has no
    // paper buttons.
    const QString a4 = page(MainHelpNames[0]);
    EXPECT_TRUE(a4.contains("print on Letter paper")) << a4.toStdString();
    EXPECT_FALSE(a4.contains("print on A4 paper"));
    EXPECT_TRUE(a4.contains("Setup Printer Papertype"));
    EXPECT_TRUE(a4.contains("step 1"));
    const QString letter = page(MainHelpNames[1]);
    EXPECT_TRUE(letter.contains("print on A4 paper")) << letter.toStdString();
    EXPECT_FALSE(letter.contains("print on Letter paper"));
    EXPECT_FALSE(letter.contains("Papertype"));
    const QString single = page(SingleEditionHelpName);
    EXPECT_FALSE(single.contains("are you sure"));
    EXPECT_FALSE(single.contains("Papertype"));
}

// The help's messages end in the page's path: the error box shows it as it
// is, so that it can be copied, while a sentence still gets its full stop.
TEST(HelpPages, TheErrorBoxLeavesThePagesPathAsItIs)
{
    TScriptedDialogService dialogs;
    TScopedDialogService useDialogs(dialogs);
    THelpLauncher previous = SetHelpLauncher([](const QUrl&) { return false; });
    QTemporaryDir empty;
    auto show = [](auto&& open) {
        try {
            open();
            ADD_FAILURE() << "no error";
        } catch (...) {
            TApplication::ShowException(std::current_exception());
        }
    };
    show([] { OpenHelpContents(MainHelpNames[0], PathToAnsi(BinFolder())); });
    show([&] { OpenHelpContents(MainHelpNames[0], PathToAnsi(empty.path())); });
    show([] { throw Exception("Invalid file format"); });
    SetHelpLauncher(std::move(previous));
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("No program to show the help pages was found. The help page is:\n") + BinFolder() +
                  QStringLiteral("/help/Tavrune Lite Help/index.html"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Can not open file: ") + empty.path() +
                                         QStringLiteral("/help/Tavrune Lite Help/index.html"));
    EXPECT_EQ(dialogs.shown[2].text, QStringLiteral("Invalid file format."));
}

TEST(HelpPages, AProgramFolderNamedByBytesGivesTheUrlOfThoseBytes)
{
    // The browser is another program: the URL carries the folder's bytes,
    // percent-encoded, not the text they would decode to.
    QTemporaryDir dir;
    TRemoveContentsOnExit cleanup(dir);
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/bin\xe9";
    const std::string page = folder + "/help/Tavrune Lite Help/index.html";
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/plain/help/Tavrune Lite Help"));
    ASSERT_TRUE(QFile(dir.path() + "/plain/help/Tavrune Lite Help/index.html").open(QIODevice::WriteOnly));
    ASSERT_EQ(std::rename((QFile::encodeName(dir.path()).toStdString() + "/plain").c_str(), folder.c_str()), 0);
    const QUrl url = HelpContentsUrl("Tavrune Lite Help", folder);
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString(), page);
}
