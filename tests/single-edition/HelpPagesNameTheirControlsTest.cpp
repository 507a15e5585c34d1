// The help pages each program opens name only what that program has: every
// control a page names by its caption (or, for a button that shows only a
// picture, by its hint) is one the program shows, read from the program's
// real window.
#include "app/HelpPages.h"
#include "components/ExtPageControl.h"
#include "components/PanelController.h"
#include "components/QVZoneControl.h"
#include "support/MainFormFixture.h"
#include "support/SingleMainFormFixture.h"
#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

namespace {

QString BinFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + "/../bin").absolutePath();
}

// A caption as the user reads it: accelerator marks gone ("&&" is an
// ampersand), blanks run together and trimmed.
QString Shown(QString text)
{
    text.replace(QStringLiteral("&&"), QChar(0x1));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text.simplified();
}

// Text of a page as the browser shows it.
QString Unescaped(QString html)
{
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return html.replace(QStringLiteral("&amp;"), QStringLiteral("&")).simplified();
}

struct TControl {
    QString Caption;  // empty for a button that shows a picture only
    QString Hint;
};

// A widget hidden for good: hidden on purpose, and not merely a page, tab
// sheet or step that waits behind another one of its kind.
bool HiddenForGood(const QWidget* w)
{
    const bool page = qobject_cast<const QStackedWidget*>(w->parentWidget()) || dynamic_cast<const TTabSheet*>(w) ||
                      dynamic_cast<const TQVZoneArea*>(w);
    return !page && w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
}

// The controls the window shows at one time or another, by object name
// (several nameless ones share ""), with the menus' commands.
std::multimap<QString, TControl> ShownControls(QWidget& window)
{
    std::multimap<QString, TControl> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        bool present = true;
        for (const QWidget* p = w; p && p != &window; p = p->parentWidget())
            present = present && !HiddenForGood(p);
        if (!present)
            continue;
        QString caption;
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            for (QAction* a : menu->actions())
                if (a->isVisible())
                    controls.emplace(a->objectName(), TControl{Shown(a->text()), a->toolTip()});
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            auto* tool = qobject_cast<QToolButton*>(w);
            // A tool button with a picture may show the picture alone.
            if (!tool || tool->toolButtonStyle() != Qt::ToolButtonIconOnly || tool->icon().isNull())
                caption = button->text();
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            caption = label->text();
        } else if (auto* sheet = dynamic_cast<TTabSheet*>(w)) {
            caption = sheet->Caption();
        } else if (auto* step = dynamic_cast<TPanelController*>(w)) {
            caption = step->Caption();
        } else if (auto* area = dynamic_cast<TQVZoneArea*>(w)) {
            caption = area->Caption();
        } else {
            continue;
        }
        controls.emplace(w->objectName(), TControl{Shown(caption), w->toolTip()});
    }
    return controls;
}

// Checks every control named by the pages of the help set against the
// window's controls; returns the captions the pages name.
QStringList CheckHelpSet(const QString& helpName, QWidget& window)
{
    const std::multimap<QString, TControl> controls = ShownControls(window);
    const QDir folder(BinFolder() + "/help/" + helpName);
    const QStringList pages = folder.entryList({"*.html"}, QDir::Files);
    EXPECT_GE(pages.size(), 6) << helpName.toStdString();
    // <span class="ui">Caption</span>: a caption the user reads on a
    // control; with data-control="Name", on that control. <span
    // class="icon" data-control="Name">hint</span>: a button showing a
    // picture, named by its hint.
    const QRegularExpression span(R"re(<span class="(ui|icon)"(?: data-control="([^"]+)")?>(.*?)</span>)re");
    QStringList named;
    for (const QString& page : pages) {
        QFile file(folder.filePath(page));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        for (auto it = span.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const bool icon = m.captured(1) == QLatin1String("icon");
            const QString name = m.captured(2);
            const QString text = Unescaped(m.captured(3));
            named << text;
            const std::string where = helpName.toStdString() + "/" + page.toStdString() + ": \"" + text.toStdString() +
                                      "\" " + name.toStdString();
            if (icon) {
                const auto found = controls.find(name);
                EXPECT_TRUE(found != controls.end()) << where << " is not shown";
                if (found != controls.end()) {
                    EXPECT_EQ(found->second.Hint, text) << where;
                }
                continue;
            }
            bool matched = false;
            for (const auto& [objectName, control] : controls)
                matched = matched || ((name.isEmpty() || objectName == name) && control.Caption == text);
            EXPECT_TRUE(matched) << where << " names no control of the program";
        }
    }
    return named;
}

}  // namespace

TEST(HelpPagesNameTheirControls, EachMainEditionsPagesNameItsOwnControls)
{
    for (bool letterEdition : {true, false}) {
        // The edition setting as a user sets it: absent, or 0 for the A4
        // edition.
        auto settings = std::make_shared<TMemorySettingsStore>();
        if (!letterEdition)
            settings->Values[{"Software\\Revedad\\DU Vadadivirav Ivaz\\Version", "Distribution"}] = 0;
        TMainFormFixture f({}, letterEdition, settings);
        const QString helpName = f.Form().HelpName();
        SCOPED_TRACE(helpName.toStdString());
        const QStringList named = CheckHelpSet(helpName, f.Form());
        for (const char* caption : {"Cut", "Paste", "Print Calibration Sheet", "New Text", "Finish & Print"})
            EXPECT_TRUE(named.contains(caption)) << caption;
        EXPECT_EQ(named.contains(QStringLiteral("Papertype:")), !letterEdition);
    }
}

TEST(HelpPagesNameTheirControls, TheSingleEditionsPagesNameItsOwnControls)
{
    TSingleMainFormFixture f;
    ASSERT_EQ(f.Form().HelpName(), QString::fromLatin1(SingleEditionHelpName));
    const QStringList named = CheckHelpSet(f.Form().HelpName(), f.Form());
    // Its own buttons are described, with their captions.
    for (const char* caption : {"Clear Text", "Delete All Texts", "Print Calibrationsheet", "Step 3: Print your Label"})
        EXPECT_TRUE(named.contains(caption)) << caption;
}
