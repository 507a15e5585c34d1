/*
 * Checks how printer metrics are derived from a port's capabilities. Offsets and printable size
 * pass through as reported, the right and bottom margins are what the paper leaves past them, and
 * the uniform margin is the widest of the four. A zero paper dimension falls back to the printable
 * one. Without a record, nothing is read and the port is never called.
 */
#include "platform/drawing/PrinterMetrics.h"
#include "support/FakePrinterPort.h"
#include <gtest/gtest.h>

TEST(PrinterMetrics, UniformMarginIsTheWidestAndAMissingPaperSizeIsThePrintableOne)
{
    struct Case {
        const char* name;
        int physicalWidth, physicalHeight;
        // Expected: margins right and bottom, paper, uniform margin, area and origin.
        int right, bottom, width, height, m, uniformWidth, uniformHeight, originX, originY;
    };
    // Offsets (100, 120) and a printable 4760 x 6800 in every case.
    const Case cases[] = {
        {"paper reported", 4960, 7016, 100, 96, 4960, 7016, 120, 4720, 6776, 20, 0},
        {"no paper size", 0, 0, -100, -120, 4760, 6800, 120, 4520, 6560, 20, 0},
        {"no paper width", 0, 7016, -100, 96, 4760, 7016, 120, 4520, 6776, 20, 0},
    };
    // With paper 4960 x 7016, the right margin is 4960 - 4760 - 100 = 100 and the bottom 7016 -
    // 6800 - 120 = 96. The uniform margin is the widest, 120, leaving 4720 x 6776 with origin (20,
    // 0). With no paper size, the margins go negative (-100, -120), but the uniform margin stays
    // 120.
    for (const Case& c : cases) {
        TFakePrinterPort port;
        port.caps = TFakePrinterPort::A4At600();
        port.caps.PhysicalWidth = c.physicalWidth;
        port.caps.PhysicalHeight = c.physicalHeight;
        TPrinterMetrics m;
        ASSERT_EQ(GetPrinterMetrics(port, &m), 1) << c.name;
        const int32_t got[18] = {m.OffsetLeft,        m.OffsetTop,        m.MarginRight,        m.MarginBottom,
                                 m.PhysicalWidth,     m.PhysicalHeight,   m.PrintableWidth,     m.PrintableHeight,
                                 m.UniformMarginLeft, m.UniformMarginTop, m.UniformMarginRight, m.UniformMarginBottom,
                                 m.UniformWidth,      m.UniformHeight,    m.UniformOriginX,     m.UniformOriginY,
                                 m.ResolutionX,       m.ResolutionY};
        const int32_t want[18] = {100, 120, c.right, c.bottom,       c.width,         c.height,  4760,      6800, c.m,
                                  c.m, c.m, c.m,     c.uniformWidth, c.uniformHeight, c.originX, c.originY, 600,  600};
        for (int i = 0; i < 18; ++i)
            EXPECT_EQ(got[i], want[i]) << c.name << " field " << i + 1;
    }
}

TEST(PrinterMetrics, NoRecordReadsNothing)
{
    TFakePrinterPort port;
    port.caps = TFakePrinterPort::A4At600();
    EXPECT_EQ(GetPrinterMetrics(port, nullptr), 0);
    EXPECT_TRUE(port.calls.isEmpty());
}
