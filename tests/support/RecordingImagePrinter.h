#pragma once
// An image printer that records what the print command hands it (sampling,
// headers, every band with its rectangles and a copy of its pixels) and can
// fail at a chosen band with a chosen result.
#include "app/ImagePrinter.h"
#include <QStringList>
#include <vector>

class TFakePrinterPort;

class TRecordingImagePrinter : public TImagePrinter {
public:
    struct Band {
        QRect dest, source, clip;
        QImage pixels;
    };

    // The port whose call list the band calls join, if any.
    TFakePrinterPort* port = nullptr;
    int failAt = -1;
    int failResult = 0;
    bool keepPixels = false;

    int headers = 0;
    int freed = 0;
    int samplingX = 0, samplingY = 0;
    bool samplingBeforeFirstBand = false;
    std::vector<Band> bands;

    void SetSampling(int horizontal, int vertical) override;
    TDibHeader MakeHeader(const QImage& band) override;
    int PrintBand(TPrinterPort& port, const QRect& dest, const QRect& source, const TDibHeader& header,
                  const QImage& band, const QRect& clip) override;
    void FreeHeader(TDibHeader& header) override;
};
