/*
 * Pins the serialized form of the current version component. The TVersion written by
 * WriteComponent must match a hand-built byte section, compress to a known file head, and read
 * back through ReadComponent. Further cases check IsCompatible against the current version, and
 * show that SetMinorVersion trims values both when set directly and when a stream is read.
 */
#include "model/FileBlock.h"
#include "model/Version.h"
#include "model/Zlib.h"
#include "platform/Exception.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include <gtest/gtest.h>

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Section1()
{
    // Byte 8 is the length of "TVersion", and every name and string below is likewise preceded by
    // its length: 12, 8 and 3. The section totals 5+8+2+12+3+8+2+3+2 = 45 bytes.
    Bytes b = {'T', 'P', 'F', '0', 8};
    auto str = [&](const std::string& s) { b.insert(b.end(), s.begin(), s.end()); };
    str("TVersion");
    b.insert(b.end(), {0, 12});
    str("MajorVersion");
    b.insert(b.end(), {2, 1, 8});
    str("StringID");
    b.insert(b.end(), {6, 3});
    str("tvd");
    b.insert(b.end(), {0, 0});
    return b;
}
}

TEST(Version, StandardEditionSectionByteForByte)
{
    TVersion* current = GetCurrentVersion();
    // GetCurrentVersion returns the same object on each call.
    ASSERT_EQ(current, GetCurrentVersion());
    EXPECT_EQ(current->GetStringID(), "tvd");
    TMemoryStream s;
    WriteComponent(s, *current);
    EXPECT_EQ(s.Bytes(), Section1());
    ASSERT_EQ(s.Size(), 45);

    // Compressed at level 1 it is 47 bytes, so a design file starts 2F 00 00 00 78 01.
    s.SetPosition(0);
    TMemoryStream packed;
    TZlib z;
    EXPECT_EQ(z.Compress(s, packed, 1), 0);
    ASSERT_EQ(packed.Size(), 47);
    uint8_t len[4];
    PutLittleEndianInt(len, int32_t(packed.Size()));
    const Bytes head = {len[0], len[1], len[2], len[3], packed.Bytes()[0], packed.Bytes()[1]};
    EXPECT_EQ(head, (Bytes{0x2F, 0, 0, 0, 0x78, 0x01}));

    TVersion read;
    TMemoryStream in(Section1());
    ReadComponent(in, &read);
    EXPECT_EQ(read.GetMajorVersion(), 1);
    EXPECT_EQ(read.GetMinorVersion(), 0);
    EXPECT_EQ(read.GetStringID(), "tvd");
    EXPECT_TRUE(current->IsCompatible(&read));
}

TEST(Version, CompatibilityIgnoresTheMinorVersionOnly)
{
    struct Case {
        int major, minor;
        const char* id;
        bool compatible;
    };
    // The major version and StringID must match exactly, case included, while a minor version of
    // 999 still passes.
    for (const Case& c : {Case{1, 0, "tvd", true}, Case{1, 999, "tvd", true}, Case{1, 5, "tvb", false},
                          Case{2, 0, "tvd", false}, Case{1, 0, "TVD", false}, Case{0, 0, "", false}}) {
        TVersion v;
        v.SetMajorVersion(c.major);
        v.SetMinorVersion(c.minor);
        v.SetStringID(c.id);
        EXPECT_EQ(GetCurrentVersion()->IsCompatible(&v), c.compatible) << c.major << c.id;
    }
    EXPECT_FALSE(GetCurrentVersion()->IsCompatible(nullptr));
}

TEST(Version, MinorVersionKeepsThreeDigitsWithItsSign)
{
    TVersion v;
    v.SetMinorVersion(1234);
    // Only the last three digits survive and the sign is kept, so 1234 gives 234 and -1234 gives
    // -234.
    EXPECT_EQ(v.GetMinorVersion(), 234);
    v.SetMinorVersion(-1234);
    EXPECT_EQ(v.GetMinorVersion(), -234);
    // The setter applies on reading too.
    TMemoryStream s;
    TVersion w;
    w.SetMajorVersion(3);
    w.SetStringID("tvb");
    WriteComponent(s, w);
    Bytes bytes = s.Bytes();
    // Patch in a MinorVersion of 1234 (Int16) before the closing Nulls.
    const std::string minor = "MinorVersion";
    // Each insert lands before the last two bytes, so the length, name and value stay in order
    // ahead of the closing Nulls; D2 04 is 1234 in little-endian order.
    bytes.insert(bytes.end() - 2, uint8_t(minor.size()));
    bytes.insert(bytes.end() - 2, minor.begin(), minor.end());
    bytes.insert(bytes.end() - 2, {3, 0xD2, 0x04});
    TVersion r;
    TMemoryStream in(bytes);
    ReadComponent(in, &r);
    EXPECT_EQ(r.GetMinorVersion(), 234);
    EXPECT_EQ(r.GetMajorVersion(), 3);
    EXPECT_EQ(r.GetStringID(), "tvb");
}
