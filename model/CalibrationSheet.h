#pragma once
// The printer calibration sheet: a cross of millimetre rulers around the
// centre of the device page, instructions with two fold diagrams, and a
// dash-dot cross at the offsets entered. Folding the printed sheet in half
// both ways shows the paper's centre; the rulers read there are the
// offsets that move printed faces back onto the paper's layout.
//
// Coordinates are device pixels of the printable area. The rulers use the
// printable area's pixels per whole millimetre on each axis.
#include "platform/text/AnsiString.h"
#include "platform/drawing/PrinterPort.h"
#include <QImage>

class TSheetSurface;

// The two fold diagrams printed beside the instructions, each pixel as large
// as a pixel of a 96-dpi screen: the sheet folded top over bottom and side
// over side.
struct TFoldDiagrams {
    QImage TopOverBottom;
    QImage SideOverSide;
};

// Where the sheet's cross sits and which way its horizontal ruler counts.
struct TCalibrationLayout {
    // +1: positive H to the right (the ruler reads -40 at its left end);
    // -1: positive H to the left (it reads 40 there).
    int HorizontalSign = 1;
    // The centre of the paper rather than of the device page (the printable
    // area's corner moved by the printer's physical offsets).
    bool CentreOnPaper = false;
};

class TCalibrationSheet {
public:
    // offsetH and offsetV in millimetres: positive H to the right, positive
    // V upwards.
    TCalibrationSheet(const TPrinterCaps& caps, double offsetH, double offsetV, TCalibrationLayout layout = {});

    // Whether the device reports sizes the sheet can be drawn with.
    bool IsDrawable() const;
    double ScaleX() const { return FScaleX; }
    double ScaleY() const { return FScaleY; }
    double CentreX() const { return FCentreX; }
    double CentreY() const { return FCentreY; }

    // Draws the sheet with the fold diagrams given. titleKey is the
    // program's title text; the title line is translated as one text with
    // its suffix. Nothing is drawn for a sheet that is not drawable.
    void Draw(TSheetSurface& surface, const AnsiString& titleKey, const TFoldDiagrams& folds) const;

private:
    void DrawTexts(TSheetSurface& surface, const AnsiString& titleKey, const TFoldDiagrams& folds) const;
    void DrawRulers(TSheetSurface& surface) const;
    void DrawLabels(TSheetSurface& surface) const;
    void DrawOffsetCross(TSheetSurface& surface) const;

    TPrinterCaps FCaps;
    double FOffsetH;
    double FOffsetV;
    TCalibrationLayout FLayout;
    double FScaleX = 0.0;
    double FScaleY = 0.0;
    double FCentreX = 0.0;
    double FCentreY = 0.0;
};
