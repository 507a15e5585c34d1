/*
 * Each override records its call and then hands on to TImagePrinter, except for a band whose index
 * equals failAt.
 */
#include "support/RecordingImagePrinter.h"
#include "support/FakePrinterPort.h"

void TRecordingImagePrinter::SetSampling(int horizontal, int vertical)
{
    samplingX = horizontal;
    samplingY = vertical;
    samplingBeforeFirstBand = bands.empty();
    TImagePrinter::SetSampling(horizontal, vertical);
}

TDibHeader TRecordingImagePrinter::MakeHeader(const QImage& band)
{
    ++headers;
    return TImagePrinter::MakeHeader(band);
}

int TRecordingImagePrinter::PrintBand(TPrinterPort& target, const QRect& dest, const QRect& source,
                                      const TDibHeader& header, const QImage& band, const QRect& clip)
{
    // The index is the count before this band, so the first band is 0; it is recorded and listed
    // on the port even when it fails, returning failResult without reaching the base printer.
    const int index = int(bands.size());
    bands.push_back({dest, source, clip, keepPixels ? band.copy() : QImage()});
    if (port)
        port->calls << QString("PrintBand %1").arg(index);
    if (index == failAt)
        return failResult;
    return TImagePrinter::PrintBand(target, dest, source, header, band, clip);
}

void TRecordingImagePrinter::FreeHeader(TDibHeader& header)
{
    ++freed;
    TImagePrinter::FreeHeader(header);
}
