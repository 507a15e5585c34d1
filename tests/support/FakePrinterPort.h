#pragma once
// A printer port for tests: capabilities, name, reachability and paper set
// by the test, every call recorded by name, and a job that paints into a
// page image (sized to the printable area) when one is wanted.
#include "platform/drawing/PrinterPort.h"
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <memory>

class TFakePrinterPort : public TPrinterPort {
public:
    TPrinterCaps caps;
    QString name;
    bool reachable = true;
    int paper = 9;
    bool dialogAnswer = true;
    bool beginAnswer = true;
    // When set, a job paints into an image of the printable size.
    bool keepPage = false;
    QImage page;
    QStringList calls;

    QString DeviceName() override { return name; }
    bool SettingsReachable() override { return reachable; }
    int PaperCode() override { return paper; }
    bool SetPaperCode(int code) override;
    bool ExecPrintDialog(QWidget*) override;
    TPrinterCaps Caps() override;
    void SetJobTitle(const QString& title) override;
    bool BeginJob() override;
    QPainter* Painter() override;
    void SaveState() override;
    void RestoreState() override;
    bool EndJob() override;
    bool AbortJob() override;

    // A 600 dpi A4 device: paper 4960 x 7016, printable 4760 x 6800 at
    // (100, 120), 202 x 288 mm.
    static TPrinterCaps A4At600();
    // A 254 dpi device (a tenth of a millimetre a pixel) whose paper of
    // width x height pixels is printable to its edges.
    static TPrinterCaps Page(int width, int height);

private:
    QImage FCanvas;
    std::unique_ptr<QPainter> FPainter;
};
