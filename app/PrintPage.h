#pragma once
// The print page ("PrintPage"): the calibration offsets, the face choice,
// the paper and the preview of the sheet, and the commands that print.
#include <QObject>

class QWidget;
class QToolButton;
class TDocument;
class TLabelView;
class TMainForm;
class TPlusSpinEdit;

class TPrintPage {
public:
    // Builds the page's widgets inside page.
    TPrintPage(TMainForm& form, TDocument& document, QWidget* page);
    virtual ~TPrintPage();

    // The printer's paper as a Windows paper number (9 A4, 1 Letter).
    int GetPrinterPaperSize();
    void SetPrinterPaperSize(int paper);
    // Runs each time the page is switched to.
    void PreparePrintPage();

    QToolButton* PrintBackButton = nullptr;
    QToolButton* PrintHelpButton = nullptr;
    // Calibration offsets in millimetres.
    TPlusSpinEdit* HSpinEdit = nullptr;
    TPlusSpinEdit* VSpinEdit = nullptr;
    TLabelView* PrintLabelView = nullptr;

private:
    TMainForm& FForm;
    TDocument& FDocument;
    int FPaper = 9;
};
