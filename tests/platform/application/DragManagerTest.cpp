// Dragging between controls with the class library's rules, driven by mouse
// events on real widgets in a headless window.
#include "platform/application/DragManager.h"
#include "support/EventWait.h"
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// A control that starts a drag when pressed and logs what reaches it.
class TDragBox : public QWidget, public TDragControl {
public:
    // The box holds a reference to the fixture's log and writes each line it is given there.
    TDragBox(QWidget* parent, std::vector<std::string>& log, const std::string& name)
        : QWidget(parent), FLog(log), FName(name)
    {}
    bool StartsDrag = false;

protected:
    // With StartsDrag set, a press calls BeginDrag(false). The source counts as dragging at once,
    // but the drag only becomes active after the pointer has moved 6 pixels.
    void mousePressEvent(QMouseEvent*) override
    {
        if (StartsDrag)
            BeginDrag(false);
    }
    // These lines show which mouse events the drag takes away from the source and which still
    // reach it.
    void mouseMoveEvent(QMouseEvent*) override { FLog.push_back(FName + " own move"); }
    void mouseReleaseEvent(QMouseEvent*) override { FLog.push_back(FName + " own release"); }

private:
    std::vector<std::string>& FLog;
    std::string FName;
};

// Any state other than enter and leave is logged as move.
const char* StateName(TDragState s)
{
    switch (s) {
    case TDragState::dsDragEnter:
        return "enter";
    case TDragState::dsDragLeave:
        return "leave";
    default:
        return "move";
    }
}

class DragManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 200);
        source = new TDragBox(&window, log, "source");
        source->setGeometry(0, 0, 100, 100);
        source->StartsDrag = true;
        target = new TDragBox(&window, log, "target");
        target->setGeometry(200, 0, 100, 100);
        window.show();
        // Every case depends on the target being what lies under window point 250,50, so the test
        // stops here if the window is not shown or the hit test finds something else.
        ASSERT_TRUE(ProcessEventsUntil([&] { return window.isVisible(); }, 2000));
        ASSERT_EQ(QApplication::widgetAt(window.mapToGlobal(QPoint(250, 50))), target);

        // Each handler adds " ?" to its line when the sender or source is not the expected
        // control, so a wrong object makes the log comparison fail.
        source->OnStartDrag = [&](QObject* s) { log.push_back(std::string("start") + (s == source ? "" : " ?")); };
        // OnEndDrag gets the target and the drop point, or none and 0,0 when the drag ends without
        // a drop.
        source->OnEndDrag = [&](QObject*, QObject* t, int x, int y) {
            log.push_back(std::string("end ") +
                          (!t            ? "none "
                           : t == target ? "target "
                                         : "? ") +
                          std::to_string(x) + "," + std::to_string(y));
        };
        // Positions in OnDragOver and OnDragDrop are in the target's own frame: window point
        // 210,20 becomes 10,20 on the target placed at 200,0.
        target->OnDragOver = [&](QObject* s, QObject* src, int x, int y, TDragState state, bool& accept) {
            log.push_back(std::string("over ") + StateName(state) + " " + std::to_string(x) + "," + std::to_string(y) +
                          (s == target && src == source ? "" : " ?"));
            // accept is the target's answer for the whole drag; a refusal means the target sees a
            // leave and gets no drop.
            accept = accepts;
        };
        target->OnDragDrop = [&](QObject* s, QObject* src, int x, int y) {
            log.push_back("drop " + std::to_string(x) + "," + std::to_string(y) +
                          (s == target && src == source ? "" : " ?"));
        };
    }
    // Every test has to leave the manager with no source, whether its drag ended, was cancelled or
    // lost one of its controls.
    void TearDown() override { EXPECT_EQ(TDragManager::Instance().Source(), nullptr); }

    // Mouse events as the platform delivers them: to the pressed widget
    // while the button is held, with the pointer's position.
    void Mouse(QEvent::Type type, QPoint windowPos, Qt::MouseButtons held)
    {
        // Every event goes to the source, with a position local to it and the true global
        // position, so the target can only be reached through where the pointer is.
        const QPoint local = source->mapFrom(&window, windowPos);
        QMouseEvent e(type, local, window.mapToGlobal(windowPos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(source, &e);
    }
    void Press(QPoint p) { Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton); }
    void Move(QPoint p) { Mouse(QEvent::MouseMove, p, Qt::LeftButton); }
    void Release(QPoint p) { Mouse(QEvent::MouseButtonRelease, p, Qt::NoButton); }

    QWidget window;
    TDragBox* source = nullptr;
    TDragBox* target = nullptr;
    std::vector<std::string> log;
    bool accepts = true;
};
}

TEST_F(DragManager, ClickWithoutMovingStartsAndEndsWithoutTarget)
{
    // The press alone logs start; a release before the pointer has moved 6 pixels ends the drag
    // with no target and without any OnDragOver.
    Press({50, 50});
    EXPECT_TRUE(source->Dragging());
    Move({55, 45});  // below the threshold of 6 pixels
    Release({55, 45});
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end none 0,0"}));
    EXPECT_FALSE(source->Dragging());

    // Without a drag the source gets its own mouse events again.
    log.clear();
    source->StartsDrag = false;
    Press({50, 50});
    Move({60, 50});
    Release({60, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"source own move", "source own release"}));
}

TEST_F(DragManager, DropOnAnAcceptingTarget)
{
    Press({50, 50});
    Move({56, 50});  // 6 pixels: the drag begins, over the source itself
    EXPECT_TRUE(TDragManager::Instance().Active());
    // Over the source, which has no OnDragOver, the cursor shows that the drop is refused; over
    // the accepting target it turns into the move cursor.
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    Move({210, 20});
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
    Move({230, 40});
    Release({230, 40});
    // The move to 230,40 is reported as 30,40 on the target, and both the drop and the end come at
    // the release point.
    const std::vector<std::string> expected = {"start", "over enter 10,20", "over move 30,40", "drop 30,40",
                                               "end target 30,40"};
    EXPECT_EQ(log, expected);
    // The drag's cursor is popped when the drag ends, leaving no override.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DragManager, RefusedOrLeftTargetsGetNoDrop)
{
    accepts = false;
    Press({50, 50});
    Move({210, 20});
    Release({210, 20});
    // A refused drop makes the target see a leave at the release point, and then the drag ends
    // with no target.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "over enter 10,20", "over leave 10,20", "end none 0,0"}));

    log.clear();
    accepts = true;
    Press({50, 50});
    Move({210, 20});
    Move({350, 20});  // off the target, onto the bare window
    Release({350, 20});
    // Leaving is reported at the pointer's place in the target's frame, here 150,20, which is past
    // the target's 100-pixel width.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "over enter 10,20", "over leave 150,20", "end none 0,0"}));
}

TEST_F(DragManager, EscapeOrEndDragCancels)
{
    Press({50, 50});
    Move({210, 20});
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape sent to the source cancels the drag: the target sees a leave, and the drag ends with
    // no target.
    QApplication::sendEvent(source, &esc);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "over enter 10,20", "over leave 10,20", "end none 0,0"}));
    Release({210, 20});
    // After the cancel, the source gets its own release again.
    EXPECT_EQ(log.back(), "source own release");

    log.clear();
    Press({50, 50});
    // EndDrag(false) ends the drag from code, before any move, with no target.
    source->EndDrag(false);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end none 0,0"}));
    Release({50, 50});
}

TEST_F(DragManager, ControlsFreedDuringADragAreForgotten)
{
    Press({50, 50});
    Move({210, 20});
    // The target is deleted in the middle of the drag; the next move and the release must not
    // reach it, and the drag ends with no target.
    delete target;
    target = nullptr;
    Move({220, 30});
    Release({220, 30});
    EXPECT_EQ(log.back(), "end none 0,0");

    log.clear();
    Press({50, 50});
    Move({70, 50});
    // The source itself is deleted in the middle of a drag, and the manager and cursor must still
    // be cleared. The new box only gives Release and TearDown a source to use.
    delete source;
    source = new TDragBox(&window, log, "source");
    source->setGeometry(0, 0, 100, 100);
    Release({70, 50});
    EXPECT_EQ(TDragManager::Instance().Source(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
