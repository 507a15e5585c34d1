/*
 * Holds the one installed translation in a function-local static and passes every text through it.
 */
#include "platform/text/Translator.h"

namespace {
TTranslateFunction& Current()
{
    static TTranslateFunction current;
    return current;
}
}

AnsiString Translate(const AnsiString& text)
{
    const TTranslateFunction& translate = Current();
    return translate ? translate(text) : text;
}

QString Tr(const AnsiString& text)
{
    return AnsiToQString(Translate(text));
}

TTranslateFunction SetTranslator(TTranslateFunction translate)
{
    // The old function is moved out before the new one is moved in, so the caller can put it back
    // later.
    TTranslateFunction previous = std::move(Current());
    Current() = std::move(translate);
    return previous;
}
