// The handler for exceptions that escape an event handler.
#include "platform/application/Application.h"
#include "platform/application/DialogService.h"
#include "platform/Exception.h"
#include "platform/text/Translator.h"
#include <QEvent>
#include <gtest/gtest.h>
#include <stdexcept>

// WithFullStop adds a full stop only when the message ends in a letter or digit, and here that
// includes the non-ASCII last byte of the Caf\xe9 case. Punctuation, a colon, whitespace, a
// newline, a closing bracket and the empty string are all left as they are.
TEST(ApplicationTest, FullStopFollowsLettersAndDigitsOnly)
{
    const std::pair<AnsiString, AnsiString> cases[] = {
        {"abc", "abc."}, {"x1", "x1."},           {"Done.", "Done."}, {"Why?", "Why?"},     {"Stop!", "Stop!"},
        {"", ""},        {"Caf\xe9", "Caf\xe9."}, {"file:", "file:"}, {"line\n", "line\n"}, {"(none)", "(none)"},
        {"a ", "a "},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(WithFullStop(message), shown) << message;
}

namespace {
// An object whose event handler counts its events and throws on demand.
class TThrowingObject : public QObject {
public:
    // Only QEvent::User is counted; other events go on to QObject, so the object still handles
    // Qt's own events. Throw picks what escapes: 1 the program's Exception, 2 a standard
    // exception, 3 an int, which is no exception class.
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++Handled;
        if (Throw == 1)
            throw Exception("Invalid file format");
        if (Throw == 2)
            throw std::runtime_error("Disk full!");
        if (Throw == 3)
            throw 42;
        return true;
    }
    int Throw = 0;
    int Handled = 0;
};
}

TEST(ApplicationTest, EscapedExceptionsAreTranslatedAndShownAndDeliveryGoesOn)
{
    TScriptedDialogService dialogs;
    TScopedDialogService useDialogs(dialogs);
    TScopedTranslator translate([](const AnsiString& text) {
        return text == "Invalid file format" ? AnsiString("Ung\xfcltiges Dateiformat") : text;
    });
    // The box takes the application's title; Qt's display name stays unset,
    // since Qt would append it to every window's title.
    TApplication::Title = QStringLiteral("Tavrune Lite");

    TThrowingObject target;
    QEvent event(QEvent::User);
    // A handled event makes DeliverGuarded return true and shows no box.
    EXPECT_TRUE(TApplication::DeliverGuarded(&target, &event));
    EXPECT_TRUE(dialogs.shown.isEmpty());

    for (int kind : {1, 2, 3}) {
        target.Throw = kind;
        // Each escaped exception makes DeliverGuarded return false and shows exactly one box.
        EXPECT_FALSE(TApplication::DeliverGuarded(&target, &event));
    }
    ASSERT_EQ(dialogs.shown.size(), 3);
    // The translated 8-bit text is shown converted to UTF-8 with a full stop added; "Disk full!"
    // already ends in punctuation and gets none.
    EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8("Ung\xc3\xbcltiges Dateiformat."));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Disk full!"));
    // The thrown int carries no message of its own, yet the box still shows some text.
    EXPECT_FALSE(dialogs.shown[2].text.isEmpty());
    for (const auto& shown : dialogs.shown) {
        EXPECT_EQ(shown.flags, MB_OK | MB_ICONERROR);
        EXPECT_EQ(shown.caption, QStringLiteral("Tavrune Lite"));
    }

    target.Throw = 0;
    EXPECT_TRUE(TApplication::DeliverGuarded(&target, &event));
    // Five deliveries reached the handler: the first, the three that threw, and this one, which
    // adds no box.
    EXPECT_EQ(target.Handled, 5);
    EXPECT_EQ(dialogs.shown.size(), 3);
    TApplication::Title.clear();
}

TEST(ApplicationTest, RawMessagesAreShownAsRaised)
{
    TScriptedDialogService dialogs;
    TScopedDialogService useDialogs(dialogs);
    TScopedTranslator translate([](const AnsiString& text) { return AnsiString("translated ") + text; });
    // With RawExceptionMessages set, the text skips both the translator and the added full stop.
    // The flag is turned off before the assertions, so a failing ASSERT cannot leave it on for
    // later tests.
    TApplication::RawExceptionMessages = true;
    TThrowingObject target;
    target.Throw = 1;
    QEvent event(QEvent::User);
    EXPECT_FALSE(TApplication::DeliverGuarded(&target, &event));
    TApplication::RawExceptionMessages = false;
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Invalid file format"));
}
