/*
 * Converts between Windows-1252 byte strings and Qt's UTF-16 strings one character at a time. Both
 * directions use the same 32-entry table, so changing an entry changes decoding and encoding
 * alike.
 */
#include "platform/AnsiString.h"

namespace {
// Unicode values of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}

char16_t AnsiCharToUnicode(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0)
        return kHigh[c - 0x80];
    return c;
}

QString AnsiToQString(const AnsiString& text)
{
    QString out;
    out.reserve(qsizetype(text.size()));
    for (unsigned char c : text)
        out.append(QChar(AnsiCharToUnicode(c)));
    return out;
}

AnsiString QStringToAnsi(const QString& text)
{
    AnsiString out;
    out.reserve(size_t(text.size()));
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        // These code points are the same byte in both encodings and pass straight through; for
        // example 'é' (0xE9) becomes byte 0xE9.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(char(u));
            continue;
        }
        // Any other character is looked for in the table. U+0081 is listed and maps back to byte
        // 0x81, while U+0080 is not listed and becomes '?'.
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHigh[i] == u) {
                mapped = char(0x80 + i);
                break;
            }
        }
        out.push_back(mapped);
    }
    return out;
}
