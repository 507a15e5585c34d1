#pragma once
// What both programs' main() do, once: the application with its style and
// its form fonts, the data module, the starter pictures of a new
// installation, the main window and the message loop, inside one boundary
// for what escapes them. Each program passes what it is made of.
#include <QString>
#include <functional>
#include <memory>

class QApplication;
class QWidget;
class TComponent;

struct TProgramProfile {
    // The application's name, and its title until Title gives another.
    QString Name{};
    // The application's title once the main window exists (it captions the
    // error boxes); empty: the name stays the title.
    std::function<QString()> Title{};
    // Error boxes show the message exactly as raised.
    bool RawExceptionMessages = false;
    // Hints appear after the designer's own pauses rather than the class
    // library's.
    bool DesignerHintPauses = true;
    // Makes the data module once the application exists; it lives until the
    // main window is gone.
    std::function<std::unique_ptr<TComponent>(QApplication& app)> DataModule{};
    // Makes the main window.
    std::function<std::unique_ptr<QWidget>()> Window{};
};

// Runs the program to its end. The exit status is the message loop's, or 1
// when an exception escaped the start-up or the loop (it is shown first).
int RunProgram(const TProgramProfile& profile, int argc, char** argv);

// For start-up timing: once the window is mapped and has painted itself,
// says "shown" on the standard output and quits the message loop.
void QuitWhenShown(QWidget& window);
