/*
 * Checks the conversion between AnsiString and QString: all 256 bytes survive a round trip, bytes
 * above 0x7F follow the Windows code page, and unmappable characters become '?'.
 */
#include "platform/AnsiString.h"
#include <gtest/gtest.h>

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
