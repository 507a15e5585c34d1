// The form's key preview: every key of the window once, before the focused
// control, which never gets a consumed key.
#include "platform/application/KeyPreview.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {
void Press(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &e);
}
}

TEST(KeyPreview, SeesEachKeyOnceAndCanConsumeIt)
{
    QWidget form;
    auto* panel = new QWidget(&form);  // ignores keys: Qt passes them on to the form
    auto* edit = new QLineEdit(panel);
    // The preview is tied to form and calls OnKeyDown with the form as sender before the control
    // that has the key handles it.
    TKeyPreview preview(&form);
    int calls = 0;
    TShiftState lastShift = 0;
    preview.OnKeyDown = [&](QObject* sender, unsigned short& key, TShiftState shift) {
        EXPECT_EQ(sender, &form);
        ++calls;
        lastShift = shift;
        // Setting key to 0 consumes the key, so the line edit never sees Z.
        if (key == 'Z')
            key = 0;
    };

    // The panel ignores Delete and the event goes up to the form, so it reaches two widgets, yet
    // OnKeyDown must run for it only once.
    Press(panel, Qt::Key_Delete, {});
    EXPECT_EQ(calls, 1) << "a key passed on to the parents is previewed once";
    Press(panel, Qt::Key_Delete, {});
    EXPECT_EQ(calls, 2) << "the next key at the same place is a new one";

    Press(edit, Qt::Key_X, "x");
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(edit->text(), "x") << "a key left alone reaches the control";
    Press(edit, Qt::Key_Z, "z");
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(edit->text(), "x") << "a consumed key never reaches the control";
    // The modifiers arrive as TShiftState flags, so Shift and Control together give ssShift |
    // ssCtrl.
    Press(edit, Qt::Key_Y, "Y", Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(lastShift, ssShift | ssCtrl);
}

TEST(KeyPreview, OnlyItsOwnWindowAndOnlyWhileItLives)
{
    QWidget form;
    QWidget other;
    auto* edit = new QLineEdit(&form);
    int calls = 0;
    auto preview = std::make_unique<TKeyPreview>(&form);
    preview->OnKeyDown = [&](QObject*, unsigned short&, TShiftState) { ++calls; };
    int upCalls = 0;
    preview->OnKeyUp = [&](QObject*, unsigned short& key, TShiftState) {
        ++upCalls;
        EXPECT_EQ(key, VK_RETURN);
    };

    // A key sent to another top-level window is not previewed.
    Press(&other, Qt::Key_A, "a");
    EXPECT_EQ(calls, 0);
    // OnKeyUp previews releases in the same way, and gives Return as VK_RETURN.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &up);
    EXPECT_EQ(upCalls, 1);

    preview.reset();
    // Once the preview is destroyed it sees no keys, and the edit gets each one unchanged.
    Press(edit, Qt::Key_A, "a");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(edit->text(), "a");
}
