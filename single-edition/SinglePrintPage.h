#pragma once
// The single edition's print page: a step control with three steps
// (calibrate, choose the faces, print), the preview of the Letter page with
// the chosen faces, and direct printing of those faces and of the
// calibration sheet through the printer port. A positive horizontal offset
// moves the output to the left, a positive vertical one up, alike in the
// preview, the print and the sheet. Printed faces and the sheet's cross
// share one origin: the corner of the paper.
#include "single-edition/SingleSheetRenderer.h"
#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QLabel;
class QToolButton;
class QWidget;
class TDocument;
class TLabelView;
class TModelSet;
class TPlusSpinEdit;
class TPrinterPort;
class TQVZoneArea;
class TQVZoneControl;
class TRegistryObject;

// Prints the chosen faces as one page on the port's open job. Returns ""
// when the page was drawn, otherwise what kept it from being drawn (no
// painter, a page without area, a band whose memory could not be had); the
// job is then the caller's to withdraw.
QString PrintSingleFaces(TPrinterPort& port, TModelSet& set, const TSingleFaceChoice& faces, double offsetH,
                         double offsetV);

class TSinglePrintPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's widgets in page. settings: the program's settings
    // (they tell whether the printer was calibrated).
    TSinglePrintPage(TDocument& document, TPrinterPort& port, QWidget* page,
                     std::function<TRegistryObject*()> settings);
    ~TSinglePrintPage() override;

    // Entering the page: buttons, default choice, enabled steps, open step.
    // currentFace: the face being edited.
    void PreparePrintPage(int currentFace);
    TSingleFaceChoice Choice() const;
    // The offset spin edits take the stored calibration offsets; the
    // offsets they show are stored. Without settings nothing is read or
    // written.
    void LoadCalibration();
    void SaveCalibration();

    void PrintZoneControlChanging(QObject* sender, TQVZoneArea* target, bool& allowChange);
    void PrintPrintCDButtonClick(int face);
    void PrintPrintCaseButtonClick(int face);
    void PrintLabelViewPaint();
    // False when cancelled or the device failed (a message says which).
    bool PrintPrintButtonClick();
    bool PrintCalibrationSheetButtonClick();

    TQVZoneControl* PrintZoneControl;
    TQVZoneArea* PrintZoneAreaCalibrate;
    TQVZoneArea* PrintZoneAreaSelectDesign;
    TQVZoneArea* PrintZoneAreaPrint;
    QToolButton* PrintCalibrationSheetButton;
    TPlusSpinEdit* HSpinEdit;
    TPlusSpinEdit* VSpinEdit;
    // CD 1, CD 2, jewel front, tray card.
    std::array<QToolButton*, 4> FaceButtons{};
    QToolButton* PrintPrintButton;
    QToolButton* PrintBackButton;
    QToolButton* PrintHelpButton;
    TLabelView* PrintLabelView;

    std::function<void()> OnBack;
    std::function<void()> OnHelp;

private:
    bool StartJob();
    TDocument& FDocument;
    TPrinterPort& FPort;
    std::function<TRegistryObject*()> FSettings;
};
