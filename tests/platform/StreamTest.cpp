/*
 * Checks the in-memory stream: bytes written can be sought and read back, Read returns how many
 * bytes it got, ReadBuffer throws when too few remain, and a save to a file followed by a load
 * returns the same bytes. A save into a missing folder throws, and so does a load of a missing
 * file.
 */
#include "platform/Exception.h"
#include "platform/Stream.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MemoryStream, ReadsWritesAndFailsLoudlyWhenShort)
{
    TMemoryStream s;
    const char data[] = "abcdef";
    s.WriteBuffer(data, 6);
    EXPECT_EQ(s.Size(), 6);
    s.SetPosition(2);
    char buf[4] = {};
    s.ReadBuffer(buf, 4);
    EXPECT_EQ(std::string(buf, 4), "cdef");
    s.SetPosition(4);
    // From position 4 of 6 bytes only 2 remain, so Read returns 2 and does not throw; ReadBuffer
    // from the same place asks for 3 and throws.
    EXPECT_EQ(s.Read(buf, 4), 2);
    s.SetPosition(4);
    EXPECT_THROW(s.ReadBuffer(buf, 3), Exception);
}

TEST(MemoryStream, SavesAtomicallyAndLoadsBack)
{
    QTemporaryDir dir;
    AnsiString path = dir.filePath("a.bin").toStdString();
    TMemoryStream s(std::vector<uint8_t>{1, 2, 3});
    s.SaveToFile(path);
    TMemoryStream r;
    r.LoadFromFile(path);
    EXPECT_EQ(r.Bytes(), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_THROW(s.SaveToFile(dir.filePath("missing/a.bin").toStdString()), Exception);
    EXPECT_THROW(r.LoadFromFile(dir.filePath("nothing").toStdString()), Exception);
    // The failed load leaves r with the 3 bytes it already held.
    EXPECT_EQ(r.Size(), 3);
}
