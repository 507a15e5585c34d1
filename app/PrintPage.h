#pragma once
// The print page ("PrintPage"): three steps (calibrate, choose the faces,
// print) and, in the A4 edition, a paper step, each a panel controller in
// one scroll box; beside them a preview of the sheet with the chosen faces
// shifted by the calibration offsets. The page owns the printer: one
// long-lived printer port shared by the paper buttons, the print command
// and the calibration sheet.
#include "app/NotebookPages.h"
#include "model/SheetRenderer.h"
#include <functional>
#include <QObject>
#include <QString>
#include <array>
#include <memory>

class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;
class TAbortDialog;
class TBandPrinter;
class TCalibrationPrinter;
class TDocument;
class TImagePrinter;
class TLabelView;
struct TWindowProfile;
class QAction;
class TBitmap;
class TPanelController;
class TPlusSpinEdit;
class TPrinterPaper;
class TPrinterPort;

class TPrintPage {
public:
    // What the page works with beside the document and its own widgets.
    struct TParts {
        // The notebook: Back shows the designer page.
        TNotebookPages Pages;
        // The window's Help command, which the page's Help button runs.
        QAction* Help = nullptr;
        // The job's name, read when a job starts.
        std::function<QString()> Title;
        // The dialogs' parent.
        QWidget* Window = nullptr;
        // The edition's settings, title key and paper; the main program's
        // when none is given.
        const TWindowProfile* Profile = nullptr;
    };
    // Builds the page's widgets inside page.
    TPrintPage(TDocument& document, const TParts& parts, QWidget* page);
    virtual ~TPrintPage();

    // The preview's off-screen bitmap.
    TBitmap& PaintBitmap() { return *FPaintBitmap; }

    // Prints through port (and kit, when given) from now on instead of the
    // system's printer; the page does not own them.
    void UsePrinter(TPrinterPort& port, TImagePrinter* kit = nullptr);

    // The printer's paper as a Windows paper number (9 A4, 1 Letter).
    int GetPrinterPaperSize();
    void SetPrinterPaperSize(int paper);
    // "A4" or "Letter" for the printer's paper.
    QString GetPaperName();
    // Asks before printing on the paper the edition does not expect.
    bool ConfirmPaperType();
    // Runs each time the page is switched to.
    void PreparePrintPage();
    // The offset spin edits take the stored calibration offsets; the
    // offsets they show are stored. Without settings nothing is read or
    // written.
    void LoadCalibration();
    void SaveCalibration();

    // Handlers.
    void PrintPrintCD1ButtonClick();
    void PrintPrintCD2ButtonClick();
    void PrintPrintJewelFrontButtonClick();
    void PrintPrintTrayCardButtonClick();
    void PrintSetupA4ButtonClick();
    void PrintSetupLetterButtonClick();
    void SpinEditChange();
    void PrintPanelControllersChangeExpanded(QObject* sender);
    void PrintLabelViewPaint();
    void PrintPrintButtonClick();
    void PrintCalibrationSheetButtonClick();

    // The faces whose buttons are pressed, by face index.
    TFaceChoice ChosenFaces() const;
    // The face buttons by face index (CD 1, CD 1 spine, CD 1 case, CD 2,
    // CD 2 spine, CD 2 case, jewel front, tray card).
    std::array<QToolButton*, 8> FaceButtons() const;
    TBandPrinter& BandPrinter();

    // Named widgets.
    QToolButton* PrintBackButton = nullptr;
    QToolButton* PrintHelpButton = nullptr;
    QScrollArea* PrintPanelControllersScrollBox = nullptr;
    TPanelController* PrintCalibratePanelController = nullptr;
    TPanelController* PrintSelectPanelController = nullptr;
    TPanelController* PrintPrintPanelController = nullptr;
    TPanelController* PaperTypePanelController = nullptr;
    QWidget* PrintCalibrationPanel = nullptr;
    QWidget* PrintLabelSelectionPanel = nullptr;
    QWidget* PrintPrintLabelPanel = nullptr;
    QWidget* PrintSetupPanel = nullptr;
    QWidget* PrintCalibrationPaperTypePanel = nullptr;
    QPushButton* PrintCalibrationSheetButton = nullptr;
    // Calibration offsets in millimetres.
    TPlusSpinEdit* HSpinEdit = nullptr;
    TPlusSpinEdit* VSpinEdit = nullptr;
    QToolButton* PrintCalibrateA4Button = nullptr;
    QToolButton* PrintCalibrateLetterButton = nullptr;
    QToolButton* PrintSetupA4Button = nullptr;
    QToolButton* PrintSetupLetterButton = nullptr;
    QToolButton* PrintPrintCD1Button = nullptr;
    QToolButton* PrintPrintCD1SpineButton = nullptr;
    QToolButton* PrintPrintCD1CaseButton = nullptr;
    QToolButton* PrintPrintCD2Button = nullptr;
    QToolButton* PrintPrintCD2SpineButton = nullptr;
    QToolButton* PrintPrintCD2CaseButton = nullptr;
    QToolButton* PrintPrintJewelFrontButton = nullptr;
    QToolButton* PrintPrintTrayCardButton = nullptr;
    QPushButton* PrintPrintButton = nullptr;
    QToolButton* ToolbarButton9711 = nullptr;
    TLabelView* PrintLabelView = nullptr;
    QProgressBar* PrintProgressBar = nullptr;
    TAbortDialog* AbortDialog = nullptr;

private:
    const TWindowProfile& Profile() const;
    QWidget* BuildCalibrationPanel(QWidget* parent);
    QWidget* BuildSelectionPanel(QWidget* parent);
    QWidget* BuildPrintPanel(QWidget* parent);
    QWidget* BuildSetupPanel(QWidget* parent);
    TPanelController* AddStep(QWidget* content, const char* name, const QString& caption, QWidget* panel,
                              int panelHeight);
    QToolButton* MakeFaceButton(QWidget* parent, const char* name, const QString& caption, int width);
    void MakePaperPair(QWidget* parent, const char* a4Name, const char* letterName, QToolButton*& a4,
                       QToolButton*& letter);
    void PressPaperButtons(bool letter);
    void ReleaseCDButtons();
    void ReleaseJewelButtons();
    void Repaint();
    // Creates the system's printer on first use.
    void EnsurePrinter();
    void WirePrinter(TPrinterPort& port, TImagePrinter& kit);

    TDocument& FDocument;
    TParts FParts;
    // The preview's off-screen bitmap.
    std::unique_ptr<TBitmap> FPaintBitmap;
    std::unique_ptr<TPrinterPort> FOwnPort;
    std::unique_ptr<TImagePrinter> FOwnKit;
    std::unique_ptr<TPrinterPaper> FPaper;
    std::unique_ptr<TBandPrinter> FBandPrinter;
    std::unique_ptr<TCalibrationPrinter> FCalibrationPrinter;
};
