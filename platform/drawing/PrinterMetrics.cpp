/*
 * Derives every page metric from one capabilities reading. The margins on the right and bottom are
 * what the paper leaves after the offset and the printable size. The widest of the four margins
 * becomes a uniform margin on all sides.
 */
#include "platform/drawing/PrinterMetrics.h"
#include "platform/drawing/PrinterPort.h"
#include <algorithm>

int GetPrinterMetrics(TPrinterPort& device, TPrinterMetrics* metrics)
{
    if (!metrics)
        return 0;
    const TPrinterCaps caps = device.Caps();
    TPrinterMetrics& m = *metrics;
    m.OffsetLeft = caps.PhysicalOffsetX;
    m.OffsetTop = caps.PhysicalOffsetY;
    m.PrintableWidth = caps.HorzRes;
    m.PrintableHeight = caps.VertRes;
    // A zero paper size falls back to the printable size, which makes the right and bottom margins
    // come out as 0 when there is no offset.
    m.PhysicalWidth = caps.PhysicalWidth != 0 ? caps.PhysicalWidth : caps.HorzRes;
    m.PhysicalHeight = caps.PhysicalHeight != 0 ? caps.PhysicalHeight : caps.VertRes;
    // Device coordinates here are not limited to 16 bits, so no printable
    // size needs to be cut down to fit them.
    m.MarginRight = m.PhysicalWidth - m.PrintableWidth - m.OffsetLeft;
    m.MarginBottom = m.PhysicalHeight - m.PrintableHeight - m.OffsetTop;
    // For example, offsets of 100 and 120 with right and bottom margins of 150 and 90 give a
    // margin of 150. UniformOriginX is then 150 - 100 = 50, measured from the printable corner.
    const int32_t margin = std::max({m.OffsetLeft, m.MarginRight, m.OffsetTop, m.MarginBottom});
    m.UniformMarginLeft = m.UniformMarginTop = m.UniformMarginRight = m.UniformMarginBottom = margin;
    m.UniformWidth = m.PhysicalWidth - 2 * margin;
    m.UniformHeight = m.PhysicalHeight - 2 * margin;
    m.UniformOriginX = margin - m.OffsetLeft;
    m.UniformOriginY = margin - m.OffsetTop;
    m.ResolutionX = caps.LogPixelsX;
    m.ResolutionY = caps.LogPixelsY;
    return 1;
}
