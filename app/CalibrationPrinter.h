#pragma once
// The calibration sheet command: after the print dialog and the paper
// question it draws the sheet straight onto the printer's page, at the
// offsets entered, with the same origin as the printed faces (the corner
// of the printable area).
#include "platform/text/AnsiString.h"
#include <QString>
#include <functional>

class QWidget;
class TModelSet;
class TPrinterPaper;
class TPrinterPort;

class TCalibrationPrinter {
public:
    TCalibrationPrinter(TPrinterPort& port, TPrinterPaper& paper);

    QWidget* DialogParent = nullptr;
    // The printer's paper went into the set (the page presses Letter for 1).
    std::function<void(int code)> PaperChosen;
    // The sheet went out (the page presses A4 for 9 and repaints).
    std::function<void(int code)> Finished;

    // The whole command. titleKey is the program's title text. False when
    // cancelled, refused or failed.
    bool Run(TModelSet& set, double offsetH, double offsetV, const AnsiString& titleKey, const QString& jobTitle);
    // The sheet alone, on the printer as it stands.
    bool PrintSheet(double offsetH, double offsetV, const AnsiString& titleKey, const QString& jobTitle);

private:
    TPrinterPort& FPort;
    TPrinterPaper& FPaper;
};
