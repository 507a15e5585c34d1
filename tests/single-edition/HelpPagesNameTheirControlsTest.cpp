// The help pages each program opens name only what that program has: every
// control a page names by its caption (or, for a button that shows only a
// picture, by its hint) is one the program shows, read from the program's
// real window.
#include "app/HelpPages.h"
#include "components/ExtPageControl.h"
#include "components/PanelController.h"
#include "components/PlusSpinEdit.h"
#include "components/QVZoneControl.h"
#include "support/MainFormFixture.h"
#include "single-edition/SingleWindowProfile.h"
#include "support/SingleMainFormFixture.h"
#include "support/WidgetInput.h"
#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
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

// The captions a help page names, as the user reads them.
QStringList NamedOnPage(const QString& helpName, const QString& page)
{
    QFile file(BinFolder() + "/help/" + helpName + "/" + page);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << helpName.toStdString() << "/" << page.toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    QStringList named;
    const QRegularExpression span(R"re(<span class="(?:ui|icon)"(?: data-control="[^"]+")?>(.*?)</span>)re");
    for (auto it = span.globalMatch(html); it.hasNext();)
        named << Unescaped(it.next().captured(1));
    return named;
}

// Every button the wizard shows is described on the wizard's help page.
void ExpectEveryWizardButtonDescribed(QWidget& window, const QString& helpName)
{
    auto* notebook = window.findChild<QWidget*>(QStringLiteral("WizardNotebook"));
    ASSERT_NE(notebook, nullptr);
    QWidget* wizard = notebook->parentWidget();
    const QStringList named = NamedOnPage(helpName, QStringLiteral("wizard.html"));
    int buttons = 0;
    for (QAbstractButton* b : wizard->findChildren<QAbstractButton*>()) {
        bool present = true;
        for (const QWidget* p = b; p && p != wizard; p = p->parentWidget())
            present = present && !HiddenForGood(p);
        // Only the wizard's own buttons: the designer's browsers and text box
        // it borrows are described on their own pages.
        const bool own = b->objectName().startsWith(QLatin1String("Wizard"));
        if (!present || !own)
            continue;
        ++buttons;
        EXPECT_TRUE(named.contains(Shown(b->text())))
            << b->objectName().toStdString() << " \"" << Shown(b->text()).toStdString() << "\" is not described";
    }
    EXPECT_GE(buttons, 20);
}

// Where the field draws its units digit (the digit before the point).
QPoint UnitsDigit(TPlusSpinEdit& field)
{
    const int picked = field.IncExponent();
    field.setfIncExponent(0);
    const QPoint at = field.CaretRect().center();
    field.setfIncExponent(picked);
    return at;
}

void ClickField(TPlusSpinEdit& field, QPoint at)
{
    MouseClick(&field, Qt::LeftButton, at);
}

void TypeInField(TPlusSpinEdit& field, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    KeyClick(&field, key, mods, text);
}

// The printing page's example, followed on a calibration field with real
// clicks and keys, gives the values it promises.
void FollowThePrintingExample(QWidget& window, const QString& fieldName)
{
    SCOPED_TRACE(fieldName.toStdString());
    auto* field = window.findChild<TPlusSpinEdit*>(fieldName);
    ASSERT_NE(field, nullptr);
    // The number stands at the field's right: its left end is free.
    const QPoint leftOfNumber(3, field->height() / 2);
    // 1.5: click left of the number and press Ctrl+0; click the 0 before
    // the point, type 1 and 5.
    field->SetValue(12.3);
    ClickField(*field, leftOfNumber);
    TypeInField(*field, Qt::Key_0, QStringLiteral("0"), Qt::ControlModifier);
    EXPECT_EQ(field->Value(), 0.0);
    ClickField(*field, UnitsDigit(*field));
    TypeInField(*field, Qt::Key_1, QStringLiteral("1"));
    TypeInField(*field, Qt::Key_5, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(field->Value(), 1.5);
    // Clicking left of 0.0 and typing 1.5 gives 15.0.
    field->SetValue(0.0);
    ClickField(*field, leftOfNumber);
    TypeInField(*field, Qt::Key_1, QStringLiteral("1"));
    TypeInField(*field, Qt::Key_Period, QStringLiteral("."));
    TypeInField(*field, Qt::Key_5, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(field->Value(), 15.0);
    // -2.5 from 0.0: click the 0 before the point, Down twice, Right, 5.
    field->SetValue(0.0);
    ClickField(*field, UnitsDigit(*field));
    TypeInField(*field, Qt::Key_Down);
    TypeInField(*field, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(field->Value(), -2.0);
    TypeInField(*field, Qt::Key_Right);
    TypeInField(*field, Qt::Key_5, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(field->Value(), -2.5);
}

void ExpectThePrintingExample(QWidget& window, const QString& helpName)
{
    QFile file(BinFolder() + "/help/" + helpName + "/printing.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = Unescaped(QString::fromUtf8(file.readAll()));
    EXPECT_TRUE(page.contains(QStringLiteral(
        "to enter 1.5: click left of the number and press Ctrl+0 (the number becomes 0.0), click the 0 before the "
        "point, then type 1 and 5. (Clicking left of 0.0 and typing 1.5 would give 15.0.) To enter -2.5 from 0.0: "
        "click the 0 before the point, press Down twice (the field shows -2.0), press Right and type 5.")));
    window.show();
    QCoreApplication::processEvents();
    FollowThePrintingExample(window, QStringLiteral("HSpinEdit"));
    FollowThePrintingExample(window, QStringLiteral("VSpinEdit"));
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

TEST(HelpPagesNameTheirControls, TheWizardPageDescribesEveryWizardButtonInBothPrograms)
{
    {
        TMainFormFixture f;
        ExpectEveryWizardButtonDescribed(f.Form(), f.Form().HelpName());
    }
    TSingleMainFormFixture f;
    ExpectEveryWizardButtonDescribed(f.Form(), f.Form().HelpName());
}

TEST(HelpPagesNameTheirControls, ThePrintingPagesExampleEntersWhatItPromisesInBothPrograms)
{
    {
        TMainFormFixture f;
        ExpectThePrintingExample(f.Form(), f.Form().HelpName());
    }
    TSingleMainFormFixture f;
    ExpectThePrintingExample(f.Form(), f.Form().HelpName());
}

// The single edition's pages name the program as its window does.
TEST(HelpPagesNameTheirControls, TheSingleEditionsPagesNameTheProgramAsItsWindowDoes)
{
    TSingleMainFormFixture f;
    const QString title = SingleWindowProfile().Title();
    ASSERT_FALSE(title.isEmpty());
    const QDir folder(BinFolder() + "/help/" + f.Form().HelpName());
    for (const QString& page : folder.entryList({"*.html"}, QDir::Files)) {
        QFile file(folder.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        const QRegularExpression heading("<title>(.*)</title>");
        const QString pageTitle = heading.match(html).captured(1);
        EXPECT_TRUE(pageTitle.endsWith(title + " Help")) << page.toStdString() << ": " << pageTitle.toStdString();
        EXPECT_FALSE(html.contains("Coverwright")) << page.toStdString();
    }
}
