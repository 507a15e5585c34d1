// The embedded-file holder: its "FStream" property byte for byte through the
// component streams, loading from files, and refusing bad counts.
#include "components/StreamComponent.h"
#include "platform/Exception.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Writer.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "support/RawNames.h"
#include "support/TestFiles.h"
#include <cstdio>
#include <new>

namespace {
using Bytes = std::vector<uint8_t>;

// Lowest byte first: Le32(7) gives 07 00 00 00, and 2330 (0x091A) gives 1A 09 00 00.
Bytes Le32(uint32_t v)
{
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// One length byte, then the characters, with no terminator: Str("FStream") is 8 bytes, 7 then the
// letters. Str("") is the single byte 0. Only strings shorter than 256 keep their length, because
// the cast keeps the low 8 bits.
Bytes Str(const std::string& s)
{
    Bytes b(s.size() + 1);
    b[0] = uint8_t(s.size());
    std::copy(s.begin(), s.end(), b.begin() + 1);
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Byte i is (i * 7 + 1) mod 256, so Content(3) is 1, 8, 15. A shifted or dropped byte changes the
// comparison.
Bytes Content(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + 1);
    return b;
}

}

TEST(StreamComponent, StreamsItsBytesAsCountThenContent)
{
    // The sizes cover no content, a little, and 2330, whose count needs a second byte (1A 09 00
    // 00). This shows every byte of the count is written.
    for (size_t n : {size_t(0), size_t(3), size_t(2330)}) {
        TStreamComponent holder;
        const Bytes content = Content(n);
        holder.FStream.WriteBuffer(content.data(), int64_t(n));
        // The position is moved off the start, yet the expected stream holds all n bytes. Writing
        // streams the whole content, wherever the position stands.
        holder.SetPosition(1 < n ? 1 : 0);

        TMemoryStream out;
        WriteComponent(out, holder);
        // For n = 3 the property value is 0x0A, then length 7 (the 4 count bytes plus 3), then
        // count 3, then the content. The two zero bytes after the value close the stream.
        const Bytes expected = Cat({{'T', 'P', 'F', '0'},
                                    Str("TStreamComponent"),
                                    Str(""),
                                    Str("FStream"),
                                    {0x0A},
                                    Le32(uint32_t(4 + n)),
                                    Le32(uint32_t(n)),
                                    content,
                                    {0, 0}});
        EXPECT_EQ(out.Bytes(), expected) << n;

        TStreamComponent back;
        // The stale bytes must be gone after the read, so reading replaces the content rather than
        // appending to it.
        back.FStream.WriteBuffer("old", 3);
        out.SetPosition(0);
        ReadComponent(out, &back);
        EXPECT_EQ(back.FStream.Bytes(), content) << n;
        // The read leaves the position at the end of the new content, n, not at 0.
        EXPECT_EQ(back.GetPosition(), int64_t(n)) << "a reader rewinds first";
        EXPECT_EQ(back.GetFileName(), "");
    }
}

TEST(StreamComponent, FileNameReadFromAStreamIsOnlyStored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.tvd");
    WriteBytes(path, {1, 2, 3, 4, 5});
    TStreamComponent holder;
    // Setting the name reads the file's bytes into FStream right away.
    holder.SetFileName(path.toStdString());
    EXPECT_EQ(holder.FStream.Bytes(), (Bytes{1, 2, 3, 4, 5}));
    TMemoryStream out;
    WriteComponent(out, holder);

    // Gone from disk: the bytes travel with the stream.
    QFile::remove(path);
    TStreamComponent back;
    out.SetPosition(0);
    // The file no longer exists, so the read must not touch the disk. It stores the name as given
    // and takes the bytes from the stream.
    ASSERT_NO_THROW(ReadComponent(out, &back));
    EXPECT_EQ(back.GetFileName(), path.toStdString());
    EXPECT_EQ(back.FStream.Bytes(), (Bytes{1, 2, 3, 4, 5}));
    // The loading flag is cleared again once the read is done.
    EXPECT_FALSE(back.IsLoading());
}

TEST(StreamComponent, BadCountsAreRefusedAndTheContentStays)
{
    // Each case makes ReadData fail in a different way. The first has a count of 5 with only 3
    // bytes behind it. The second has 0xFFFFFFFF, read as a signed count of -1. The third has only
    // 2 bytes, fewer than the 4 a count needs.
    const struct {
        const char* label;
        Bytes data;
    } cases[] = {
        {"count beyond the data", Cat({Le32(5), {1, 2, 3}})},
        {"negative count", Cat({Le32(0xFFFFFFFFu), {1, 2, 3}})},
        {"no count", {1, 2}},
    };
    for (const auto& c : cases) {
        TStreamComponent holder;
        holder.FStream.WriteBuffer("keep", 4);
        TMemoryStream in(c.data);
        try {
            holder.ReadData(in);
            ADD_FAILURE() << c.label << ": no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Stream read error") << c.label;
        }
        // A refused read leaves the earlier content as it was.
        EXPECT_EQ(holder.FStream.Bytes(), (Bytes{'k', 'e', 'e', 'p'})) << c.label;

        // The same inside a component stream fails the read.
        const Bytes stream = Cat({{'T', 'P', 'F', '0'},
                                  Str("TStreamComponent"),
                                  Str(""),
                                  Str("FStream"),
                                  {0x0A},
                                  Le32(uint32_t(c.data.size())),
                                  c.data,
                                  {0, 0}});
        TMemoryStream whole(stream);
        TStreamComponent target;
        EXPECT_THROW(ReadComponent(whole, &target), Exception) << c.label;
        // The loading flag is cleared even when the read throws.
        EXPECT_FALSE(target.IsLoading()) << c.label;
    }
}

TEST(StreamComponent, FileNameLoadsEmptiesAndReportsUnreadableFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.bin");
    WriteBytes(path, {9, 8, 7});
    TStreamComponent holder;
    holder.SetFileName(path.toStdString());
    EXPECT_EQ(holder.GetSize(), 3);

    // The same name again reads the file again.
    WriteBytes(path, Bytes{6, 5});
    // The same name again still rereads the file, so a changed file shows its new bytes.
    holder.SetFileName(path.toStdString());
    EXPECT_EQ(holder.FStream.Bytes(), (Bytes{6, 5}));

    holder.SetFileName("");
    EXPECT_EQ(holder.GetSize(), 0);
    EXPECT_EQ(holder.GetFileName(), "");

    holder.SetFileName(path.toStdString());
    // The content is emptied before the failing read. The name keeps its earlier value because the
    // new name is stored only after a good read.
    EXPECT_THROW(holder.SetFileName(dir.filePath("missing.bin").toStdString()), Exception);
    EXPECT_EQ(holder.GetFileName(), path.toStdString()) << "the failed name is not stored";
    EXPECT_EQ(holder.GetSize(), 0) << "the content was emptied before the read";

    // While loading, a file name changes nothing.
    holder.FStream.WriteBuffer("xy", 2);
    holder.SetLoading(true);
    // While the component is loading, LoadFromFile neither reads nor throws, even for a missing
    // file, and the 2 bytes stay.
    holder.LoadFromFile(dir.filePath("missing.bin").toStdString());
    EXPECT_EQ(holder.GetSize(), 2);
}

TEST(StreamComponent, SaveToFileWritesEverythingWhateverThePosition)
{
    QTemporaryDir dir;
    TStreamComponent holder;
    const Bytes content = Content(100);
    holder.FStream.WriteBuffer(content.data(), 100);
    holder.SetPosition(40);
    // Position 40 does not limit the save: all 100 bytes reach the file.
    holder.SaveToFile(dir.filePath("out.bin").toStdString());
    EXPECT_EQ(ReadBytes(dir.filePath("out.bin")), content);
}

TEST(StreamComponent, SetFileNameOnAFolderIsAFileError)
{
    QTemporaryDir dir;
    TRemoveContentsOnExit cleanup(dir);
    TStreamComponent c;
    // The folder path in the file system's own byte encoding, the same form as the names passed to
    // SetFileName.
    const AnsiString folder = QFile::encodeName(dir.path()).toStdString();
    try {
        c.SetFileName(folder);
        ADD_FAILURE() << "a folder was taken as a file";
    } catch (const Exception& e) {
        // Only an Exception carrying this message passes. A std::bad_alloc, or a folder accepted
        // as a file, fails the check.
        EXPECT_EQ(e.Message, "Cannot open file " + folder);
    } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "std::bad_alloc";
    }
    EXPECT_EQ(c.GetFileName(), "");

    // A name that is not UTF-8 loads and saves under its own bytes.
    const AnsiString raw = folder + "/caf\xe9.bin";
    // C stdio passes the name's bytes to the file system unchanged.
    std::FILE* f = std::fopen(raw.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("bytes", f);
    std::fclose(f);
    c.SetFileName(raw);
    EXPECT_EQ(c.GetFileName(), raw);
    // "bytes" is 5 characters, and fputs writes no terminator.
    EXPECT_EQ(c.GetSize(), 5);
    c.SaveToFile(folder + "/\xff.bin");
    // Opening with fopen under the same raw bytes proves the save kept the name's bytes.
    std::FILE* back = std::fopen((folder + "/\xff.bin").c_str(), "rb");
    ASSERT_NE(back, nullptr);
    std::fclose(back);
}
