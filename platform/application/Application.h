#pragma once
// The program's application object. An exception that escapes an event
// handler does not cross Qt's event loop: it is caught here, its message is
// translated and shown in an error box, and the program goes on.
#include "platform/text/AnsiString.h"
#include <QApplication>
#include <exception>
#include <vector>

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Delivers the event through Qt's own dispatch of the running
    // application and shows any exception that escapes; false then.
    static bool DeliverGuarded(QObject* receiver, QEvent* event);
    // Shows an escaped exception: ExceptionText in an error box with an OK
    // button, captioned with the application's title.
    static void ShowException(const std::exception_ptr& error);
    // An exception as the user reads it: a file error worded in the
    // interface language (FileErrorText); any other message translated, with
    // a full stop where one is due (none after a name it ends in); running
    // out of memory as "Out of memory".
    static QString ExceptionText(const std::exception_ptr& error);
    // The application's title, which captions the error box; the
    // application name while it is empty. It is kept apart from Qt's display
    // name, which Qt would append to every window's title.
    static inline QString Title;
    // When set, the error box shows a message exactly as raised: not
    // translated and without a full stop (the single edition's box). File
    // errors are still worded from what failed, through the translation in
    // force (the single edition's fixed English texts).
    static inline bool RawExceptionMessages = false;

    // The command-line arguments after the program's name as the bytes the
    // program was given (a file name need not decode as text); empty when no
    // TApplication was made.
    static const std::vector<AnsiString>& RawArguments() { return FRawArguments; }

private:
    static inline std::vector<AnsiString> FRawArguments;
};

// The message as the error box shows it: a full stop is appended when the
// last character is a letter or a digit ("!", "?", "." and the like are
// left alone, as is an empty message).
AnsiString WithFullStop(const AnsiString& message);
