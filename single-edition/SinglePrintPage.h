#pragma once
// The single edition's print page: a step control with three steps
// (calibrate, choose the faces, print), the preview of the Letter page with
// the chosen faces, and direct printing of those faces and of the
// calibration sheet through the printer port. A positive horizontal offset
// moves the output to the left, a positive vertical one up, alike in the
// preview, the print and the sheet. Printed faces and the sheet's cross
// share one origin: the corner of the paper.
#include "model/MmPoint.h"
#include <QObject>
#include <array>
#include <functional>

class QLabel;
class QToolButton;
class QWidget;
class TCanvas;
class TDocument;
class TLabelView;
class TModel;
class TModelSet;
class TPlusSpinEdit;
class TPrinterPort;
class TQVZoneArea;
class TQVZoneControl;
class TRegistryObject;
struct TPrinterCaps;

// Which of the four faces (set order: CD 1, CD 2, jewel front, tray card)
// go on the page.
using TSingleFaceChoice = std::array<bool, 4>;

// Faces in the order a page draws them: the discs, then the tray card
// before the jewel front.
constexpr std::array<int, 4> SinglePageOrder = {0, 1, 3, 2};

// Where the preview of a W x H view puts the page and the faces.
struct TSinglePreviewLayout {
    double Scale = 0;   // pixels per millimetre
    TMmPoint Origin;    // the page's corner (the frame)
    TMmPoint Offset;    // added to Origin for the faces
};
TSinglePreviewLayout SinglePreviewLayout(const TModelSet& set, int viewWidth, int viewHeight, double offsetH,
                                         double offsetV);

// Where the faces' page go on a device: the origin of the paper in
// printable-area pixels, shifted by the offsets, and the pixels per
// millimetre from the device's resolution.
struct TSinglePrintLayout {
    double ScaleX = 0, ScaleY = 0;
    TMmPoint Origin;
};
TSinglePrintLayout SinglePrintLayout(const TPrinterCaps& caps, double offsetH, double offsetV);

// Draws one face in page mode (no guides, no selection) with its corner at
// origin + its page position x scale.
void DrawSingleLabelOnPage(TModel& face, TCanvas& canvas, const TMmPoint& origin, double sx, double sy);

// The preview: white, the chosen faces (both discs when all four faces are
// empty), the page frame.
void DrawSinglePreview(TCanvas& canvas, TModelSet& set, const TSingleFaceChoice& faces, double offsetH,
                       double offsetV, int viewWidth, int viewHeight);

// Prints the chosen faces as one page on the port's open job.
void PrintSingleFaces(TPrinterPort& port, TModelSet& set, const TSingleFaceChoice& faces, double offsetH,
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
