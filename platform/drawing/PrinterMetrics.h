#pragma once
// The page metrics of a printer in device pixels: where the printable area
// lies on the paper, the four unprintable margins, and a uniform margin (the
// widest of the four) with the page area it leaves.
#include <cstdint>

class TPrinterPort;

struct TPrinterMetrics {
    int32_t OffsetLeft = 0;     // the printable corner's distance from the paper's left edge
    int32_t OffsetTop = 0;      // ... and from its top edge
    int32_t MarginRight = 0;    // physical width - printable width - offset left
    int32_t MarginBottom = 0;   // physical height - printable height - offset top
    int32_t PhysicalWidth = 0;  // the paper
    int32_t PhysicalHeight = 0;
    int32_t PrintableWidth = 0;  // the printable area
    int32_t PrintableHeight = 0;
    int32_t UniformMarginLeft = 0;  // the widest margin, on every side
    int32_t UniformMarginTop = 0;
    int32_t UniformMarginRight = 0;
    int32_t UniformMarginBottom = 0;
    int32_t UniformWidth = 0;    // physical width - 2 x uniform margin
    int32_t UniformHeight = 0;   // physical height - 2 x uniform margin
    int32_t UniformOriginX = 0;  // the uniform area's corner from the printable corner
    int32_t UniformOriginY = 0;
    int32_t ResolutionX = 0;  // pixels per inch
    int32_t ResolutionY = 0;
};

// Fills metrics from the device's capabilities and returns 1; returns 0 and
// reads nothing when metrics is null. A device that reports no paper size
// counts its printable size as the paper's.
int GetPrinterMetrics(TPrinterPort& device, TPrinterMetrics* metrics);
