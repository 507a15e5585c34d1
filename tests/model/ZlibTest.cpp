/*
 * Tests TZlib through Apply, which runs one compress at level 1 or one decompress between memory
 * streams under an output limit. It records the result code, the output and every OnProgress and
 * OnStatus call. Cases cover round trips, zlib error codes on damaged or cut input, progress
 * percentages, user abort and the output cap.
 */
#include "model/Zlib.h"
#include "platform/streams/Stream.h"
#include <gtest/gtest.h>
#include <random>

namespace {
using Bytes = std::vector<uint8_t>;

struct ZRun {
    int result;
    Bytes out;
    std::vector<int> progress;
    std::vector<std::pair<AnsiString, int>> status;
};

ZRun Apply(bool compress, const Bytes& in, int64_t limit = TZlib::DefaultOutputLimit)
{
    TZlib z;
    z.SetOutputLimit(limit);
    ZRun r;
    z.OnProgress = [&](TZlib*, int p) { r.progress.push_back(p); };
    z.OnStatus = [&](TZlib*, const AnsiString& m, int c) { r.status.emplace_back(m, c); };
    TMemoryStream src(in), dst;
    r.result = compress ? z.Compress(src, dst, 1) : z.Decompress(src, dst);
    r.out = dst.Bytes();
    return r;
}

Bytes Random(size_t n)
{
    // The fixed seed gives the same data for each size on every run, and random bytes barely
    // compress.
    std::mt19937 rng(7);
    Bytes b(n);
    for (auto& x : b)
        x = uint8_t(rng());
    return b;
}

TEST(Zlib, RoundTripsWholeStreamsAndReportsSuccess)
{
    for (size_t n : {size_t(0), size_t(10000), size_t(100000)}) {
        const Bytes data = Random(n);
        const ZRun c = Apply(true, data);
        EXPECT_EQ(c.result, 0) << n;
        ASSERT_GE(c.out.size(), 2u);
        EXPECT_EQ(c.out[0], 0x78);
        EXPECT_EQ(c.out[1], 0x01);
        ASSERT_FALSE(c.progress.empty());
        EXPECT_EQ(c.progress.back(), 100);
        EXPECT_EQ(c.status, (std::vector<std::pair<AnsiString, int>>{{"Success", 0}}));
        const ZRun d = Apply(false, c.out);
        EXPECT_EQ(d.result, 0) << n;
        EXPECT_EQ(d.out, data) << n;
        EXPECT_EQ(d.status.back().first, "Success");
    }
    // An empty source still gives a complete stream: header and empty final block.
    EXPECT_EQ(Apply(true, {}).out, (Bytes{0x78, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
}

TEST(Zlib, DamagedAndCutStreamsGiveZlibErrorCodes)
{
    const Bytes packed = Apply(true, Random(20000)).out;
    Bytes damaged = packed;
    // 0x79 breaks the header checksum, so inflate reports Z_DATA_ERROR (-3).
    damaged[0] = 0x79;
    const ZRun d = Apply(false, damaged);
    EXPECT_EQ(d.result, -3);
    EXPECT_EQ(d.status, (std::vector<std::pair<AnsiString, int>>{{"Zlib Error", -3}}));

    // Half a stream runs out of input before its end marker, giving Z_BUF_ERROR (-5) with only
    // part of the data written.
    const ZRun cut = Apply(false, Bytes(packed.begin(), packed.begin() + long(packed.size() / 2)));
    EXPECT_EQ(cut.result, -5);
    EXPECT_EQ(cut.status.back().first, "Zlib Error");
    EXPECT_LT(cut.out.size(), 20000u);
}

TEST(Zlib, ProgressFollowsTheInputConsumed)
{
    // A compressible source: every step consumes a whole 4096-byte buffer.
    const ZRun small = Apply(true, Bytes(10000, 'a'));
    // 4096 of 10000 is 40% and 8192 is 81% after truncation, then 100 when all input is consumed
    // and again at the finish.
    EXPECT_EQ(small.progress, (std::vector<int>{40, 81, 100, 100}));

    EXPECT_EQ(TZlib::ProgressPercent(10000000, 20000000), 50);
    // An empty source counts as done rather than dividing by zero.
    EXPECT_EQ(TZlib::ProgressPercent(0, 0), 100);
    EXPECT_EQ(TZlib::ProgressPercent(9999, 10000), 99);
    // consumed * 100 would overflow 32 bits here; the large-source form does not.
    EXPECT_EQ(TZlib::ProgressPercent(int64_t(3) << 30, int64_t(4) << 30), 75);
}

TEST(Zlib, AbortingAndTheOutputLimitStopTheOperation)
{
    TZlib z;
    std::vector<std::pair<AnsiString, int>> status;
    // The first progress call aborts, so Compress stops with AbortResult after one step.
    z.OnProgress = [&](TZlib* sender, int) { sender->SetAborted(true); };
    z.OnStatus = [&](TZlib*, const AnsiString& m, int c) { status.emplace_back(m, c); };
    TMemoryStream src(Bytes(100000, 1)), dst;
    EXPECT_EQ(z.Compress(src, dst, 1), TZlib::AbortResult);
    EXPECT_EQ(status, (std::vector<std::pair<AnsiString, int>>{{"User Abort", -7}}));
    // The next operation starts unaborted.
    z.OnProgress = nullptr;
    TMemoryStream src2(Bytes(10, 1)), dst2;
    EXPECT_EQ(z.Compress(src2, dst2, 1), 0);

    // A section that inflates beyond the limit stops at the limit with a memory error.
    const Bytes bomb = Apply(true, Bytes(1000000, 0)).out;
    // A million zeros compress to a small section. With a 100000-byte limit, decompression writes
    // exactly that many bytes and returns Z_MEM_ERROR (-4), while a limit equal to the full size
    // succeeds.
    const ZRun capped = Apply(false, bomb, 100000);
    EXPECT_EQ(capped.result, -4);
    EXPECT_EQ(capped.out.size(), 100000u);
    EXPECT_EQ(Apply(false, bomb, 1000000).result, 0);
}
}
