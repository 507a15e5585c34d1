#include "platform/text/AnsiString.h"
#include <gtest/gtest.h>
#include <clocale>
#include <string>

TEST(AnsiString, RoundTripsEveryByte)
{
    AnsiString all;
    for (int i = 0; i < 256; ++i)
        all.push_back(char(i));
    EXPECT_EQ(QStringToAnsi(AnsiToQString(all)), all);
}

TEST(AnsiString, MapsTheWindowsRange)
{
    EXPECT_EQ(AnsiToQString("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(AnsiToQString("\xE9"), QString(QChar(0xE9)));
    EXPECT_EQ(QStringToAnsi(QString(QChar(0x2122))), "\x99");
    EXPECT_EQ(QStringToAnsi(QString(QChar(0x4E2D))), "?");
}

TEST(AnsiString, ConvertsWithTheCodePageInForce)
{
    const QString polish = QString::fromUtf8("Zażółć gęślą jaźń ŁŚŹ");
    const QString greek = QString::fromUtf8("Εκτύπωση ΆΏ");
    struct Case {
        int codePage;
        QString text;
        AnsiString bytes;
    };
    const Case cases[] = {
        {1250, polish, "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1 \xa3\x8c\x8f"},
        {1253, greek, "\xc5\xea\xf4\xfd\xf0\xf9\xf3\xe7 \xa2\xbf"},
        {1252, QString::fromUtf8("Café €"), "Caf\xe9 \x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QStringToCodePage(c.text, c.codePage), c.bytes) << c.codePage;
        EXPECT_EQ(CodePageToQString(c.bytes, c.codePage), c.text) << c.codePage;
        const int previous = SetAnsiCodePage(c.codePage);
        EXPECT_EQ(AnsiCodePage(), c.codePage);
        EXPECT_EQ(QStringToAnsi(c.text), c.bytes);
        EXPECT_EQ(AnsiToQString(c.bytes), c.text);
        // Every byte still round-trips in this code page.
        AnsiString all;
        for (int i = 0; i < 256; ++i)
            all.push_back(char(i));
        EXPECT_EQ(QStringToAnsi(AnsiToQString(all)), all) << c.codePage;
        SetAnsiCodePage(previous);
    }
    // Letters a code page lacks are transliterated; an unknown code page is 1252.
    EXPECT_EQ(QStringToCodePage(polish, 1252).substr(0, 6), "Zaz\xf3lc");
    EXPECT_EQ(QStringToCodePage(QString::fromUtf8("é"), 437), "\xe9");
    const int previous = SetAnsiCodePage(866);
    EXPECT_EQ(AnsiCodePage(), 1252);
    SetAnsiCodePage(previous);
}

// Characters outside the code page: transliterated the same way whatever
// the process's locale, never '?' for a letter, accents composed first.
TEST(AnsiString, TransliteratesWhatTheCodePageLacks)
{
    struct Case {
        int codePage;
        const char* utf8;
        AnsiString bytes;
    };
    const Case cases[] = {
        {1252, "Dvořák żółw", "Dvor\xe1k z\xf3lw"},
        {1252, "Łódź Ŋ Ĳ ǅ",
         "L\xf3"
         "dz N IJ D\x9e"},
        // e + combining acute is the page's e-acute; a lone combining mark goes.
        {1252, "Cafe\u0301 a\u030A x\u0328", "Caf\xe9 \xe5 x"},
        // Outside the 16-bit range: converted as one character.
        {1252, "\U0001D400x", "Ax"},
        // Nothing to transliterate to: the only '?' left.
        {1252, "中😀", "??"},
        {1250, "Dvořák ŋ", "Dvo\xf8\xe1k n"},
        {1253, "Dvořák", "Dvorak"},
    };
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale))
            continue;
        for (const Case& c : cases)
            EXPECT_EQ(QStringToCodePage(QString::fromUtf8(c.utf8), c.codePage), c.bytes)
                << locale << " " << c.codePage << " " << c.utf8;
    }
    std::setlocale(LC_ALL, before.c_str());
}
