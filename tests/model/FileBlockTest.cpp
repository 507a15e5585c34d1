/*
 * Checks ReadFileBlock, which reads up to a given count of bytes from a file offset into a buffer
 * and reports how many it got, and the 4-byte little-endian integer helpers. Any part of the
 * buffer that a read does not fill is expected to be zero, and no dialog may appear.
 */
#include "model/FileBlock.h"
#include "platform/application/DialogService.h"
#include "platform/streams/Stream.h"
#include <algorithm>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileBlock, ReportsReadsByResultAndByteCount)
{
    TScriptedDialogService dialogs;
    TScopedDialogService scoped(dialogs);
    QTemporaryDir dir;
    const AnsiString missing = dir.filePath("none.tvd").toStdString();
    const AnsiString two = dir.filePath("two.tvd").toStdString();
    TMemoryStream(std::vector<uint8_t>{0x11, 0x22}).SaveToFile(two);

    uint8_t buf[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    int64_t n = -1;
    // A request for zero bytes succeeds even when the file does not exist.
    EXPECT_TRUE(ReadFileBlock(missing, buf, 0, 0, &n));
    EXPECT_FALSE(ReadFileBlock(missing, buf, 4, 0, &n));
    EXPECT_EQ(n, 0);
    // Nothing of what the buffer held before is left to be taken for data.
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), (std::vector<uint8_t>{0, 0, 0, 0}));

    // A short read counts as success; the bytes not read are zero.
    std::fill(buf, buf + 4, 0xAA);
    EXPECT_TRUE(ReadFileBlock(two, buf, 4, 0, &n));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), (std::vector<uint8_t>{0x11, 0x22, 0, 0}));
    // From offset 1 only the second byte is left, so n is 1.
    EXPECT_TRUE(ReadFileBlock(two, buf, 4, 1, &n));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(buf[0], 0x22);
    // Offset 2 equals the file size, so nothing can be read and the call fails.
    EXPECT_FALSE(ReadFileBlock(two, buf, 4, 2));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST(FileBlock, LittleEndianLengths)
{
    uint8_t b[4];
    PutLittleEndianInt(b, 47);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{0x2F, 0, 0, 0}));
    const uint8_t ff[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // Four 0xFF bytes read back as the signed value -1.
    EXPECT_EQ(GetLittleEndianInt(ff), -1);
    for (int32_t v : {0, 1, 0x12345678, INT32_MIN, INT32_MAX, -2}) {
        PutLittleEndianInt(b, v);
        EXPECT_EQ(GetLittleEndianInt(b), v);
    }
}
