#pragma once
// Runs an action with Qt's own message boxes, while every other dialog
// still comes from the service in force (scripted answers for the file
// dialogs, say): what a box read as it opened (caption, text, button texts)
// is recorded and the box is answered with its OK button, as a user would.
#include <QString>
#include <QStringList>
#include <functional>

struct TRealBox {
    bool Seen = false;
    QString Caption;
    QString Text;
    // The buttons' texts without their accelerator marks, left to right.
    QStringList Buttons;
    bool Critical = false;

    // The record as one text and back, for a box shown in a child process.
    QString ToText() const;
    static TRealBox FromText(const QString& text);
};

// The first message box the action showed (Seen false when none).
TRealBox RunWithRealMessageBox(const std::function<void()>& action);

// Checks that the box was the program's file error box (caption "File
// Error", a critical box with OK and Cancel) with the text given.
void ExpectFileErrorBox(const TRealBox& box, const QString& text);
