#pragma once
// The program's 8-bit strings. Texts keep the Windows-1252 bytes they were
// read or typed as, so design files round-trip byte for byte; conversion to
// and from Unicode happens only where text meets Qt.
#include <QString>
#include <string>

using AnsiString = std::string;

// Windows-1252 bytes to Unicode. Bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
QString AnsiToQString(const AnsiString& text);

// Unicode to Windows-1252; characters the code page lacks become '?'.
AnsiString QStringToAnsi(const QString& text);

// One Windows-1252 byte as a Unicode character.
char16_t AnsiCharToUnicode(unsigned char c);
