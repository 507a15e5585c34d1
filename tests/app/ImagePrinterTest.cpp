/*
 * Tests TImagePrinter, which turns an image band into a header and sends it through a printer
 * port, here a fake one. PrintBand returns result codes for a missing job, bad input and a
 * destination off the page. With sampling it averages nothing but takes one pixel per cell,
 * stretches it back over the cell and cuts the result to the clip. A sampling of one sends the
 * band unchanged, and BeginJob must come before any band can print.
 */
#include "app/ImagePrinter.h"
#include "support/FakePrinterPort.h"
#include "support/PixelImages.h"
#include <gtest/gtest.h>

// Each bad argument is checked on its own: an invalid header, an empty image, an empty source
// rectangle and one lying outside the band each give BadParameter.
TEST(ImagePrinter, ResultCodesForBadInputMissesAndNoJob)
{
    TFakePrinterPort port;
    port.caps = TFakePrinterPort::Page(40, 40);
    TImagePrinter kit;
    kit.SetSampling(2, 2);
    const QImage band = NoiseImage(40, 10);
    const TDibHeader header = kit.MakeHeader(band);
    EXPECT_TRUE(header.Valid);
    EXPECT_EQ(header.Width, 40);
    EXPECT_EQ(header.Height, 10);
    EXPECT_FALSE(kit.MakeHeader(QImage()).Valid);

    const QRect clip(0, 0, 40, 40), all(0, 0, 40, 10), dest(0, 0, 40, 10);
    // No job yet.
    EXPECT_EQ(kit.PrintBand(port, dest, all, header, band, clip), TImagePrinter::UserAbortOrOtherError);
    ASSERT_TRUE(port.BeginJob());
    EXPECT_EQ(kit.PrintBand(port, dest, all, TDibHeader(), band, clip), TImagePrinter::BadParameter);
    EXPECT_EQ(kit.PrintBand(port, dest, all, header, QImage(), clip), TImagePrinter::BadParameter);
    EXPECT_EQ(kit.PrintBand(port, dest, QRect(), header, band, clip), TImagePrinter::BadParameter);
    EXPECT_EQ(kit.PrintBand(port, dest, QRect(50, 50, 4, 4), header, band, clip), TImagePrinter::BadParameter);
    // This destination starts at row 40 of a 40-row page, so nothing of it lands on the page.
    EXPECT_EQ(kit.PrintBand(port, QRect(0, 40, 40, 10), all, header, band, clip), TImagePrinter::Missed);
    EXPECT_EQ(kit.PrintBand(port, dest, all, header, band, clip), TImagePrinter::Printed);

    // Only the listed negative codes have texts; -6 and positive codes give an empty string.
    EXPECT_EQ(TImagePrinter::ResultText(-2), "MEMORY_ALLOC_FAILED");
    EXPECT_EQ(TImagePrinter::ResultText(-5), "USER_ABORT_OR_OTHER_ERROR!");
    EXPECT_EQ(TImagePrinter::ResultText(-6), "");
    EXPECT_EQ(TImagePrinter::ResultText(1), "");
}

TEST(ImagePrinter, BandIsReducedStretchedBackAndCutToTheClip)
{
    TFakePrinterPort port;
    port.caps = TFakePrinterPort::Page(60, 40);
    port.keepPage = true;
    TImagePrinter kit;
    kit.SetSampling(2, 2);
    // Odd sizes: the last column and row of cells are taken whole.
    const QImage band = NoiseImage(61, 11);
    const TDibHeader header = kit.MakeHeader(band);
    ASSERT_TRUE(port.BeginJob());
    // The band goes to rows 7.. and the clip keeps rows 7..14 only.
    const QRect dest(0, 7, 62, 12), clip(0, 0, 60, 15);
    ASSERT_EQ(kit.PrintBand(port, dest, QRect(0, 0, 61, 11), header, band, clip), TImagePrinter::Printed);
    port.EndJob();
    const QImage& page = port.page;
    int wrong = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            // With sampling 2, page pixel (5, 10) takes band pixel (4, 2): 5/2*2 is 4 and
            // (10-7)/2*2 is 2; rows outside 7..14 stay white.
            const QRgb expected = y >= 7 && y < 15 ? band.pixel(x / 2 * 2, (y - 7) / 2 * 2) : 0xFFFFFFFFu;
            wrong += page.pixel(x, y) != expected;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(ImagePrinter, SamplingOfOneSendsTheBandAsItIs)
{
    TFakePrinterPort port;
    port.caps = TFakePrinterPort::Page(30, 20);
    port.keepPage = true;
    TImagePrinter kit;
    // Samplings below one are raised to one, as the next two checks show.
    kit.SetSampling(0, -3);
    EXPECT_EQ(kit.SamplingX(), 1);
    EXPECT_EQ(kit.SamplingY(), 1);
    const QImage band = NoiseImage(30, 20);
    const TDibHeader header = kit.MakeHeader(band);
    ASSERT_TRUE(port.BeginJob());
    ASSERT_EQ(kit.PrintBand(port, band.rect(), band.rect(), header, band, band.rect()), TImagePrinter::Printed);
    port.EndJob();
    EXPECT_TRUE(ChangedPixels(port.page, band).empty());
}
