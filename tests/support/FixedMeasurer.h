#pragma once
// Text metrics that make layouts easy to check by hand: every character is
// Advance units wide, every string Height units high, with a fixed leading.
#include "model/TextMeasurer.h"

class TFixedMeasurer : public TTextMeasurer {
public:
    TFixedMeasurer(int advance, int height, int leading = 0) : FAdvance(advance), FHeight(height), FLeading(leading) {}
    TTextExtent TextExtent(const AnsiString& text) override
    {
        return TTextExtent{int(text.size()) * FAdvance, FHeight};
    }
    int Leading() override { return FLeading; }

private:
    int FAdvance, FHeight, FLeading;
};
