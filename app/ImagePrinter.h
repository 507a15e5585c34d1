#pragma once
// Sends band bitmaps to a printer: each band is reduced by the sampling
// factors (every n-th pixel of every m-th row, no smoothing) and stretched
// back onto its destination rectangle of the printer's page, cut to a clip
// rectangle, without lossy compression on the way.
#include <QImage>
#include <QRect>

class TPrinterPort;

// The description of a band bitmap, made once per job.
struct TDibHeader {
    int Width = 0;
    int Height = 0;
    bool Valid = false;
};

class TImagePrinter {
public:
    // Results of PrintBand.
    static constexpr int Printed = 1, Missed = 0, BadParameter = -1, MemoryAllocFailed = -2, MemoryReadFailed = -3,
                         MemoryWriteFailed = -4, UserAbortOrOtherError = -5;

    virtual ~TImagePrinter() = default;

    // Factors below 1 count as 1.
    virtual void SetSampling(int horizontal, int vertical);
    // The header of bands like this one; invalid for a null image. The
    // reduced buffer is allocated here, once.
    virtual TDibHeader MakeHeader(const QImage& band);
    // Prints the source rectangle of the band into dest, cut to clip.
    virtual int PrintBand(TPrinterPort& port, const QRect& dest, const QRect& source, const TDibHeader& header,
                          const QImage& band, const QRect& clip);
    virtual void FreeHeader(TDibHeader& header);

    // The text shown for a failed band, "" for results that show nothing.
    static QString ResultText(int result);

    int SamplingX() const { return FSampleX; }
    int SamplingY() const { return FSampleY; }

private:
    int FSampleX = 1;
    int FSampleY = 1;
    QImage FReduced;
};
