// The memory budget of picture reads that must not wait: a share is taken
// or grown only when it fits (or is alone), watchers hear of every give
// back, and a picture read takes its file's bytes before it reads them and
// gives up holding nothing when the budget is short.
#include "platform/pictures/DecodeBudget.h"
#include "platform/pictures/PixelGraphic.h"
#include "support/PixelImages.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads the file into the graphic, whose budget should refuse it: the bytes
// the refusal names (a read that goes through fails the test).
int64_t BudgetRefusal(TPixelGraphic& graphic, const QString& path)
{
    try {
        graphic.LoadFromFile(EncodedName(path));
        ADD_FAILURE() << "read without its memory";
    } catch (const TDecodeBudget::TBusy& busy) {
        return busy.Bytes();
    }
    return -1;
}

}  // namespace

TEST(DecodeBudget, SharesAreTakenAndGrownOnlyWhenTheyFit)
{
    TDecodeBudget budget(100);
    int freed = 0;
    const int watch = budget.Watch([&freed] { ++freed; });
    TDecodeBudget::TShare a, b;
    // Alone, a share may be larger than the whole budget.
    ASSERT_TRUE(budget.TryTake(150, a));
    EXPECT_FALSE(budget.TryTake(1, b));
    EXPECT_FALSE(b.Holds());
    ASSERT_TRUE(budget.TryResize(a, 60));
    EXPECT_EQ(budget.Held(), 60);
    EXPECT_EQ(freed, 1);
    ASSERT_TRUE(budget.TryTake(40, b));
    EXPECT_FALSE(budget.Fits(1));
    // Beside another, a share grows only within the budget, and stays as
    // it was when it cannot.
    EXPECT_FALSE(budget.TryResize(a, 61));
    EXPECT_EQ(a.Bytes(), 60);
    b = TDecodeBudget::TShare();
    EXPECT_EQ(freed, 2);
    EXPECT_TRUE(budget.TryResize(a, 300));
    budget.Unwatch(watch);
    a = TDecodeBudget::TShare();
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(budget.Held(), 0);
}

TEST(DecodeBudget, APictureReadTakesItsFileBeforeReadingAndGivesUpHoldingNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("noise.bmp");
    WriteBytes(path, EncodedImage(NoiseImage(100, 80), "bmp"));
    const int64_t fileBytes = 100 * 80 * 3 + 54;
    const int64_t pixels = 100 * 80 * 4;
    TDecodeBudget budget(int64_t(1) << 20);

    // Room for less than the file: refused before the file is read.
    {
        TDecodeBudget::TShare other = budget.Take(budget.Limit() - fileBytes + 1);
        TPixelGraphic graphic;
        graphic.SetBudget(&budget);
        EXPECT_EQ(BudgetRefusal(graphic, path), fileBytes);
        EXPECT_TRUE(graphic.Empty());
        EXPECT_EQ(budget.Held(), other.Bytes());
    }
    // Room for the file but not its pixels: refused once the header is
    // known, with what the whole read needs.
    int64_t needed = 0;
    {
        TDecodeBudget::TShare other = budget.Take(budget.Limit() - fileBytes - 100);
        TPixelGraphic graphic;
        graphic.SetBudget(&budget);
        needed = BudgetRefusal(graphic, path);
        EXPECT_GE(needed, fileBytes + pixels);
        EXPECT_EQ(budget.Held(), other.Bytes());
    }
    // Given that much from the start, the read holds what it needs for as
    // long as it keeps the picture.
    {
        TPixelGraphic graphic;
        graphic.SetBudget(&budget, needed);
        graphic.LoadFromFile(EncodedName(path));
        EXPECT_EQ(graphic.Image().pixel(7, 5), NoiseImage(100, 80).pixel(7, 5));
        EXPECT_EQ(budget.Held(), needed);
    }
    EXPECT_EQ(budget.Held(), 0);
}
