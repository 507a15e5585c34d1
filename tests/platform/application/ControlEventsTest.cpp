// Control events with the class library's click rules, the hourglass guard
// and the scripted dialog service.
#include "platform/application/CursorGuard.h"
#include "platform/application/DialogService.h"
#include "platform/application/Events.h"
#include "platform/Exception.h"
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// A widget that hands its raw Qt mouse and key events to TControlEvents, which turns them into
// calls of OnClick, OnMouseDown and the other handlers.
class TEventBox : public QWidget, public TControlEvents {
protected:
    void mousePressEvent(QMouseEvent* e) override { DispatchMousePress(this, e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { DispatchMouseDoubleClick(this, e); }
    // The release is given the widget's rect, which decides whether it counts as a click: release
    // point 60,6 lies outside the 50 by 50 box, so no click follows.
    void mouseReleaseEvent(QMouseEvent* e) override { DispatchMouseRelease(this, e, rect()); }
    void keyPressEvent(QKeyEvent* e) override { DispatchKeyPress(this, e); }
};

// Points every handler of the box at one log, so that each case can compare the order of the
// calls.
struct Recorder {
    explicit Recorder(TEventBox& box)
    {
        box.resize(50, 50);
        box.OnClick = [this](QObject*) { log.push_back("click"); };
        box.OnDblClick = [this](QObject*) { log.push_back("dblclick"); };
        box.OnMouseDown = [this](QObject*, TMouseButton b, TShiftState s, int, int) {
            log.push_back("down" + std::string(b == TMouseButton::mbRight ? " right" : "") +
                          ((s & ssDouble) ? " double" : ""));
        };
        box.OnMouseUp = [this](QObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
        box.OnKeyDown = [this](QObject*, unsigned short& key, TShiftState) {
            log.push_back("key " + std::to_string(key));
            // Setting key to 0 in OnKeyDown consumes Delete, so no OnKeyPress follows for it.
            if (key == VK_DELETE)
                key = 0;
        };
        // OnKeyPress gets a single 8-bit char, so a character outside ASCII has to arrive as one
        // byte.
        box.OnKeyPress = [this](QObject*, char& c) { log.push_back(std::string("char ") + c); };
    }
    std::vector<std::string> log;
};

void Mouse(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    // The held buttons follow Qt's rule: a release reports none, and every other event reports the
    // button itself.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, p, w.mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}
}

TEST(ControlEvents, ClicksDoubleClicksAndKeysFollowTheClassLibrary)
{
    TEventBox box;
    Recorder r(box);
    // Each case is a list of Qt events and the log it must produce. In the double click, Qt's
    // double-click event takes the place of the second press and yields dblclick, then a down with
    // ssDouble, and the second release gives no second click. A right-button press and release
    // gives no click at all.
    const struct {
        const char* label;
        std::vector<std::pair<QEvent::Type, QPoint>> events;
        Qt::MouseButton button;
        std::vector<std::string> expected;
    } cases[] = {
        {"click",
         {{QEvent::MouseButtonPress, {5, 5}}, {QEvent::MouseButtonRelease, {6, 6}}},
         Qt::LeftButton,
         {"down", "click", "up"}},
        {"released outside",
         {{QEvent::MouseButtonPress, {5, 5}}, {QEvent::MouseButtonRelease, {60, 6}}},
         Qt::LeftButton,
         {"down", "up"}},
        {"double click",
         {{QEvent::MouseButtonPress, {5, 5}},
          {QEvent::MouseButtonRelease, {5, 5}},
          {QEvent::MouseButtonDblClick, {5, 5}},
          {QEvent::MouseButtonRelease, {5, 5}}},
         Qt::LeftButton,
         {"down", "click", "up", "dblclick", "down double", "up"}},
        {"right button",
         {{QEvent::MouseButtonPress, {5, 5}}, {QEvent::MouseButtonRelease, {5, 5}}},
         Qt::RightButton,
         {"down right", "up"}},
    };
    for (const auto& c : cases) {
        r.log.clear();
        for (const auto& [type, pos] : c.events)
            Mouse(box, type, pos, c.button);
        EXPECT_EQ(r.log, c.expected) << c.label;
    }

    r.log.clear();
    // The log shows virtual-key numbers: A is 65, Delete is 46 and Shift is 16.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&box, &a);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, "\x7f");
    QApplication::sendEvent(&box, &del);
    // Shift alone carries no text, so only OnKeyDown fires for it.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(&box, &shift);
    // The euro sign has no Qt key code, so no OnKeyDown is logged for it; its character reaches
    // OnKeyPress converted to the single byte \x80.
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)));
    QApplication::sendEvent(&box, &euro);
    EXPECT_EQ(r.log, (std::vector<std::string>{"key 65", "char a", "key 46", "key 16", "char \x80"}));
}

// Each TCursorGuard pushes an override cursor, the hourglass unless another shape is given, and
// pops it when it goes out of scope. Nested guards stack, and leaving the scope through an
// exception pops the cursor as well.
TEST(CursorGuard, ShowsTheHourglassAndRestoresAlsoOnExceptions)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        TCursorGuard busy;
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            TCursorGuard inner(Qt::ArrowCursor);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    try {
        TCursorGuard busy;
        throw Exception("failed while busy");
    } catch (const Exception&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(DialogService, ScriptedAnswersInOrderThenDefaults)
{
    TScriptedDialogService scripted;
    {
        // While the scope lives, Dialogs() returns the scripted service; after it ends, Dialogs()
        // returns another service.
        TScopedDialogService scope(scripted);
        scripted.messageAnswers = {IDYES, IDNO};
        scripted.pathAnswers = {"/tmp/a.tvd"};
        // A dialog answer is a function that is given the dialog itself and returns its result
        // code, so it can check the dialog before answering.
        scripted.dialogAnswers = {[](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Save Changes?");
            return int(QDialog::Accepted);
        }};
        // Answers are taken from the queues in order. Once a queue is spent, the service falls
        // back: the third box gets IDOK, the save prompt gets an empty path, and the second Exec
        // gets Rejected.
        EXPECT_EQ(Dialogs().MessageBox("Discard changes?", "Confirm", MB_YESNO | MB_ICONQUESTION), IDYES);
        EXPECT_EQ(Dialogs().MessageBox("Again?", "Confirm", MB_YESNO), IDNO);
        EXPECT_EQ(Dialogs().MessageBox("Out of Memory?", "File Error", MB_OK | MB_ICONERROR), IDOK);
        EXPECT_EQ(Dialogs().GetOpenFileName(nullptr, "Open", "/tmp", "*.tvd"), "/tmp/a.tvd");
        EXPECT_EQ(Dialogs().GetSaveFileName(nullptr, "Save", "/tmp", "*.tvd"), "");
        QDialog dialog;
        dialog.setWindowTitle("Save Changes?");
        EXPECT_EQ(Dialogs().Exec(dialog), QDialog::Accepted);
        EXPECT_EQ(Dialogs().Exec(dialog), QDialog::Rejected);
        EXPECT_EQ(&Dialogs(), &scripted);
    }
    EXPECT_NE(&Dialogs(), &scripted);
    // shown records every request, scripted or not: three boxes, the open and save prompts and two
    // dialogs make seven, in the order they were called.
    ASSERT_EQ(scripted.shown.size(), 7);
    EXPECT_EQ(scripted.shown[0].kind, "message");
    EXPECT_EQ(scripted.shown[0].text, "Discard changes?");
    EXPECT_EQ(scripted.shown[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(scripted.shown[3].kind, "open");
    EXPECT_EQ(scripted.shown[5].kind, "dialog");
}
