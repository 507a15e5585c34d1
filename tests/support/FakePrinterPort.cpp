/*
 * Stands in for a printer in tests: each call is appended to calls by name, answers come from the
 * public fields, and a job paints through a QPainter on an in-memory canvas. BeginJob makes the
 * canvas and the painter, SaveState and RestoreState need them, and EndJob or AbortJob drops them.
 * EndJob keeps the canvas as page when keepPage is set.
 */
#include "support/FakePrinterPort.h"

bool TFakePrinterPort::SetPaperCode(int code)
{
    calls << QString("SetPaperCode %1").arg(code);
    paper = code;
    return true;
}

bool TFakePrinterPort::ExecPrintDialog(QWidget*)
{
    calls << "ExecPrintDialog";
    return dialogAnswer;
}

TPrinterCaps TFakePrinterPort::Caps()
{
    calls << "Caps";
    return caps;
}

void TFakePrinterPort::SetJobTitle(const QString& title)
{
    calls << "SetJobTitle " + title;
}

bool TFakePrinterPort::BeginJob()
{
    calls << "BeginJob";
    // When beginAnswer is false no painter is made, so Painter returns null and SaveState or
    // RestoreState must not be called.
    if (!beginAnswer)
        return false;
    // A small canvas is enough when the page itself is not wanted.
    FCanvas = keepPage ? QImage(caps.HorzRes, caps.VertRes, QImage::Format_RGB32) : QImage(8, 8, QImage::Format_RGB32);
    FCanvas.fill(Qt::white);
    FPainter = std::make_unique<QPainter>(&FCanvas);
    return true;
}

QPainter* TFakePrinterPort::Painter()
{
    return FPainter ? FPainter.get() : nullptr;
}

void TFakePrinterPort::SaveState()
{
    calls << "SaveState";
    FPainter->save();
}

void TFakePrinterPort::RestoreState()
{
    calls << "RestoreState";
    FPainter->restore();
}

bool TFakePrinterPort::EndJob()
{
    calls << "EndJob";
    // The painter is ended before the canvas is copied, so page holds everything that was painted.
    FPainter.reset();
    page = keepPage ? FCanvas : QImage();
    FCanvas = QImage();
    return true;
}

bool TFakePrinterPort::AbortJob()
{
    calls << "AbortJob";
    FPainter.reset();
    FCanvas = QImage();
    return true;
}

TPrinterCaps TFakePrinterPort::A4At600()
{
    TPrinterCaps c;
    c.PhysicalWidth = 4960;
    c.PhysicalHeight = 7016;
    c.PhysicalOffsetX = 100;
    c.PhysicalOffsetY = 120;
    c.HorzRes = 4760;
    c.VertRes = 6800;
    c.HorzSizeMm = 202;
    c.VertSizeMm = 288;
    c.LogPixelsX = 600;
    c.LogPixelsY = 600;
    return c;
}

TPrinterCaps TFakePrinterPort::Page(int width, int height)
{
    TPrinterCaps c;
    c.PhysicalWidth = c.HorzRes = width;
    c.PhysicalHeight = c.VertRes = height;
    // Example: Page(2100, 2970) gives 210 x 297 mm at 254 dpi.
    c.HorzSizeMm = width / 10;
    c.VertSizeMm = height / 10;
    c.LogPixelsX = c.LogPixelsY = 254;
    return c;
}
