#pragma once
// The print command: after the print dialog and the paper question it
// renders the chosen faces of the label set at the printer's resolution,
// one horizontal band of about 1.5 million pixels at a time, and hands each
// band to the image printer, which sends it reduced by 2 x 2. The screen
// shows the hourglass and a progress value while the bands go out; user
// input is held back meanwhile, so nothing can change the set mid-print.
#include "model/SheetRenderer.h"
#include <QString>
#include <functional>
#include <memory>

class QImage;
class QWidget;
class TImagePrinter;
class TModelSet;
class TPrinterPaper;
class TPrinterPort;

// What the print page shows of a run.
struct TPrintHooks {
    // The printer's paper went into the set (the page presses Letter for 1).
    std::function<void(int code)> PaperChosen;
    // The page went out (the page presses A4 for 9 and repaints).
    std::function<void(int code)> Finished;
    // Progress 0..100 and the bar's visibility.
    std::function<void(int percent)> Progress;
    std::function<void(bool visible)> ProgressVisible;
    // Runs pending events between bands; by default everything but user
    // input.
    std::function<void()> Yield;
};

class TBandPrinter {
public:
    // The most pixels one band holds, in both programs' band printers.
    static constexpr int BandPixels = 1500000;

    TBandPrinter(TPrinterPort& port, TImagePrinter& kit, TPrinterPaper& paper);

    TPrintHooks Hooks;
    QWidget* DialogParent = nullptr;

    // The rows of one band for a page of that width: at least one.
    static int BandHeight(int pageWidth);
    // A band for a page of that width (BandHeight rows, 32-bit), or null
    // when its memory cannot be had.
    static std::unique_ptr<QImage> NewBand(int pageWidth);
    // What the user is told when a page cannot be drawn: a band whose
    // memory could not be had, a page without area.
    static QString NoBandText();
    static QString NoPageText(int width, int height);

    // The whole command: print dialog, paper question, the printer's paper
    // into the set, then the bands. False when cancelled, refused or failed.
    bool Run(TModelSet& set, const TFaceChoice& faces, double offsetH, double offsetV, const QString& title);
    // The bands alone, on the printer as it stands. A page without area,
    // or too wide for a band of one row, is refused with a message before
    // anything is created. A band that fails aborts the job (discarding
    // the output where the device allows) and shows the image printer's
    // text.
    bool PrintBands(TModelSet& set, const TFaceChoice& faces, double offsetH, double offsetV, const QString& title);

    // True while a run is under way; a second run is refused meanwhile.
    bool IsPrinting() const { return FPrinting; }

private:
    void SetProgress(int percent);
    void ShowProgress(bool visible);

    TPrinterPort& FPort;
    TImagePrinter& FKit;
    TPrinterPaper& FPaper;
    bool FPrinting = false;
};
