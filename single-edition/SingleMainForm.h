#pragma once
// The single edition's main window: the shared frame under the single
// edition's window profile, with the step-control print page in place of
// the main program's and the printer offsets kept in its settings.
#include "app/MainForm.h"
#include <memory>

class QToolButton;
class TPrinterPort;
class TSimpleImageBrowser;
class TSinglePrintPage;

class TSingleMainForm : public TMainForm {
    Q_OBJECT
public:
    // port: the printer the print page prints on (a Qt printer when null).
    explicit TSingleMainForm(TMainFormServices services = {}, std::shared_ptr<TPrinterPort> port = nullptr,
                             QWidget* parent = nullptr);
    ~TSingleMainForm() override;

    void FormShow() override;
    void PreparePrintPage() override;

    TSinglePrintPage& SinglePrintPage() { return *FSinglePrintPage; }
    TPrinterPort& PrinterPort() { return *FPort; }
    // The picture browsers of the Background and Clipart tabs.
    TSimpleImageBrowser& SimpleBackgrounds();
    TSimpleImageBrowser& SimpleCliparts();

    // The Text tab's "Clear Text" and "Delete All Texts".
    QToolButton* TextClearTextButton = nullptr;
    QToolButton* TextClearAllTextsButton = nullptr;

private:
    std::shared_ptr<TPrinterPort> FPort;
    TSinglePrintPage* FSinglePrintPage = nullptr;
};
