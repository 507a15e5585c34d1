#pragma once
// The program's 8-bit strings. Texts keep the bytes they were read or typed
// as, so design files round-trip byte for byte; conversion to and from
// Unicode happens only where text meets Qt, through the program's ANSI code
// page. That code page is Windows-1252 unless the user's language needs
// another (Windows-1250 for Polish, Windows-1253 for Greek), as on a Windows
// system set up for that language.
#include <QString>
#include <string>

using AnsiString = std::string;

// True for the code pages the program has tables for: 1252, 1250 and 1253.
bool IsSupportedCodePage(int codePage);

// The program's ANSI code page.
int AnsiCodePage();
// Makes codePage the ANSI code page (1252 for one without a table) and
// returns the one it replaced. Set once at start, before any text is shown.
int SetAnsiCodePage(int codePage);

// ANSI bytes to Unicode. Bytes the code page leaves undefined map to the C1
// control of the same value (or a private-use character), so they round-trip.
QString AnsiToQString(const AnsiString& text);

// Unicode to ANSI bytes. A character the code page lacks is transliterated
// (glibc iconv under a UTF-8 LC_CTYPE, whatever the user's locale: r with
// caron gives "r", z with dot above gives "z", "IJ" ligature "IJ"); one
// iconv cannot transliterate loses its accents through its compatibility
// decomposition, and only a character with neither (a CJK ideograph, an
// emoji) becomes '?'. Combining accents are composed first.
AnsiString QStringToAnsi(const QString& text);

// The same conversions with a given code page (1252 for one without a table).
QString CodePageToQString(const AnsiString& text, int codePage);
AnsiString QStringToCodePage(const QString& text, int codePage);

// One ANSI byte as a Unicode character.
char16_t AnsiCharToUnicode(unsigned char c);
