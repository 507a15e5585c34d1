/*
 * Sends every event through Qt's dispatch inside a try block, so an exception that escapes a
 * handler becomes an error box and does not end the program. ExceptionText turns the caught
 * exception into the user's text: file errors keep their own wording, and other messages are
 * translated and given a full stop unless raw messages are asked for. The constructor keeps the
 * arguments Qt left in argv.
 */
#include "platform/application/Application.h"
#include "platform/application/DialogService.h"
#include "platform/Exception.h"
#include "platform/files/FileError.h"
#include "platform/text/Translator.h"
#include <new>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt's own options are gone from argv by now.
    FRawArguments.clear();
    // Index 0 is the program's name and is skipped.
    for (int i = 1; i < argc; ++i)
        FRawArguments.emplace_back(argv[i]);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded(receiver, event);
}

bool TApplication::DeliverGuarded(QObject* receiver, QEvent* event)
{
    // Static, so it works through whatever application instance is running; with none, or one that
    // is not a QApplication, the event is not delivered.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return false;
    try {
        // Calls the base class's notify directly, so this override is not entered again.
        return app->QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

void TApplication::ShowException(const std::exception_ptr& error)
{
    try {
        const QString text = ExceptionText(error);
        Dialogs().MessageBox(text, Title.isEmpty() ? QCoreApplication::applicationName() : Title, MB_OK | MB_ICONERROR);
    } catch (...) {
        // Nothing more can be reported when showing the error fails itself.
    }
}

QString TApplication::ExceptionText(const std::exception_ptr& error)
{
    AnsiString message;
    bool endsInName = false;
    try {
        // Rethrowing lets the catch clauses sort the exception by type; the first clause that
        // matches decides the text.
        std::rethrow_exception(error);
    } catch (const EFileError& e) {
        return FileErrorText(e);
    } catch (const Exception& e) {
        message = e.Message;
        endsInName = e.EndsInName;
    } catch (const std::bad_alloc&) {
        message = "Out of memory";
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    if (RawExceptionMessages)
        return AnsiToQString(message);
    message = Translate(message);
    return AnsiToQString(endsInName ? message : WithFullStop(message));
}

AnsiString WithFullStop(const AnsiString& message)
{
    if (message.empty())
        return message;
    // The last byte is read as a character, so a letter outside ASCII also earns the stop: "Saved"
    // gives "Saved.", while "Done!" stays as it is.
    const QChar last(AnsiCharToUnicode(static_cast<unsigned char>(message.back())));
    if (last.isLetter() || last.isDigit())
        return message + '.';
    return message;
}
