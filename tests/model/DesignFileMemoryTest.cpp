// Memory bounds of one design load: the inflated sections and the decoded
// pictures. ctest runs every test in a process of its own, so the peak
// resident size it reads belongs to that test alone.
#include "model/ClipartObject.h"
#include "model/DesignFile.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/PictureBudget.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/Stream.h"
#include "support/DocumentObjects.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

namespace {
using Bytes = std::vector<uint8_t>;

int64_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return int64_t(usage.ru_maxrss) * 1024;
}

// zlib data of count zero bytes, made in small steps so that making it
// costs no memory: some 1 KB per MB.
Bytes ZeroBomb(int64_t count)
{
    z_stream zs{};
    EXPECT_EQ(deflateInit(&zs, 9), Z_OK);
    std::vector<uint8_t> zeros(1 << 20, 0);
    Bytes out;
    uint8_t buffer[1 << 16];
    for (int64_t left = count;;) {
        const int64_t step = std::min<int64_t>(left, int64_t(zeros.size()));
        zs.next_in = zeros.data();
        zs.avail_in = uInt(step);
        left -= step;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result;
        do {
            zs.next_out = buffer;
            zs.avail_out = sizeof buffer;
            result = deflate(&zs, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - zs.avail_out));
        } while (zs.avail_out == 0);
        if (flush == Z_FINISH) {
            EXPECT_EQ(result, Z_STREAM_END);
            break;
        }
    }
    deflateEnd(&zs);
    return out;
}

void PutLength(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// A real design file whose label-set section is replaced by packed.
Bytes DesignWithThirdSection(const Bytes& packed)
{
    TModelSet set;
    TMemoryStream file;
    set.WriteToStream(file);
    file.SetPosition(0);
    TDesignFile::SkipSection(file);
    TDesignFile::SkipSection(file);
    Bytes bytes(file.Bytes().begin(), file.Bytes().begin() + file.Position() + 4);
    PutLength(bytes, bytes.size() - 4, uint32_t(packed.size()));
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    return bytes;
}

AnsiString Save(const QTemporaryDir& dir, const char* name, const Bytes& bytes)
{
    const AnsiString path = dir.filePath(name).toStdString();
    TMemoryStream(bytes).SaveToFile(path);
    return path;
}

TEST(DesignFileMemory, AZlibBombIsRefusedAsDamagedWithoutGrowingPastTheSectionLimit)
{
    RegisterDocumentClasses();
    const Bytes bomb = ZeroBomb(int64_t(320) << 20);
    ASSERT_LT(bomb.size(), size_t(400) << 10);
    QTemporaryDir dir;
    const AnsiString path = Save(dir, "bomb.tvd", DesignWithThirdSection(bomb));
    const int64_t before = PeakResidentBytes();
    TModelSet set;
    EXPECT_EQ(set.LoadFromFile(path), loDamaged);
    EXPECT_LT(PeakResidentBytes() - before, int64_t(64) << 20);
}

TEST(DesignFileMemory, PicturesPastTheDesignsBudgetAreRefusedAsDamaged)
{
    RegisterDocumentClasses();
    // Six 512 x 512 cliparts decode to 1 MB each.
    TModelSet saved;
    for (int i = 0; i < 6; ++i) {
        auto* clip = new TClipartObject(nullptr);
        clip->SetBitmap(FilledBitmap(512, 512, qRgb(10 * i, 20, 30)).get());
        saved.GetCD1()->AddClipart(clip);
    }
    QTemporaryDir dir;
    const AnsiString path = dir.filePath("many.tvd").toStdString();
    saved.SaveToFile(path);

    {
        TPictureBudget roomy(int64_t(8) << 20);
        TModelSet set;
        EXPECT_EQ(set.LoadFromFile(path), loComplete);
        EXPECT_EQ(set.GetCD1()->GetClipartCount(), 6);
        EXPECT_EQ(roomy.Used(), int64_t(6) << 20);
    }
    {
        TPictureBudget tight(int64_t(4) << 20);
        TModelSet set;
        EXPECT_EQ(set.LoadFromFile(path), loDamaged);
        EXPECT_LE(tight.Used(), int64_t(5) << 20);
    }
}

}  // namespace
