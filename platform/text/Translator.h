#pragma once
// The program-wide translation of texts shown to the user. The data module
// installs its dictionary here; until one is installed, and after it is
// removed, every text comes back unchanged.
#include "platform/text/AnsiString.h"
#include <functional>

using TTranslateFunction = std::function<AnsiString(const AnsiString&)>;

// The translation of text in the current language, or text itself when the
// installed translation has none.
AnsiString Translate(const AnsiString& text);

// The translation of text in the current language, as shown on screen.
QString Tr(const AnsiString& text);

// Installs the translation in force; an empty function restores the
// identity. Returns the one it replaced.
TTranslateFunction SetTranslator(TTranslateFunction translate);

// Installs a translation for the life of the object and then restores the
// previous one.
class TScopedTranslator {
public:
    explicit TScopedTranslator(TTranslateFunction translate) : FPrevious(SetTranslator(std::move(translate))) {}
    ~TScopedTranslator() { SetTranslator(std::move(FPrevious)); }
    TScopedTranslator(const TScopedTranslator&) = delete;
    TScopedTranslator& operator=(const TScopedTranslator&) = delete;

private:
    TTranslateFunction FPrevious;
};
