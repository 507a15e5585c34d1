#pragma once
// The printer as the print commands use it: the current device's name and
// paper, the print dialog, the device capabilities, and one print job at a
// time drawn through a QPainter whose origin is the corner of the printable
// area, in device pixels. One long-lived instance serves the print page,
// the print dialog, the print command and the calibration sheet, so a paper
// chosen in one place is what the others see.
#include <QString>

class QPainter;
class QWidget;

// Device capabilities in device pixels unless noted.
struct TPrinterCaps {
    int PhysicalWidth = 0, PhysicalHeight = 0;     // the paper
    int PhysicalOffsetX = 0, PhysicalOffsetY = 0;  // printable corner on the paper
    int HorzRes = 0, VertRes = 0;                  // the printable area
    int HorzSizeMm = 0, VertSizeMm = 0;            // the printable area, whole millimetres
    int LogPixelsX = 0, LogPixelsY = 0;            // resolution, pixels per inch
};

class TPrinterPort {
public:
    virtual ~TPrinterPort() = default;

    // The current printer's name ("" for a file or an unnamed device).
    virtual QString DeviceName() = 0;
    // Whether the device's settings can be read and written at all.
    virtual bool SettingsReachable() = 0;
    // The paper as a Windows paper number (9 A4, 1 Letter, 5 Legal ...),
    // 0 when the paper has none.
    virtual int PaperCode() = 0;
    // Sets the paper for the next job; false for an unknown number.
    virtual bool SetPaperCode(int code) = 0;
    // The print dialog; false when the user cancelled. The printer chosen
    // goes into this port, and so does a paper the user picked in the
    // dialog; otherwise the paper set before the dialog stays.
    [[nodiscard]] virtual bool ExecPrintDialog(QWidget* parent) = 0;
    virtual TPrinterCaps Caps() = 0;

    virtual void SetJobTitle(const QString& title) = 0;
    // Starts the job; false when the device cannot be opened or is known
    // to refuse the job.
    [[nodiscard]] virtual bool BeginJob() = 0;
    // The job's painter, null outside a job.
    virtual QPainter* Painter() = 0;
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
    // Ends the job and sends the page; false when the device failed or the
    // print system did not take the job.
    [[nodiscard]] virtual bool EndJob() = 0;
    // Ends the job without sending where the device allows; true when the
    // output was discarded.
    virtual bool AbortJob() = 0;
    // Why the last BeginJob or EndJob failed, in the user's words; "" when
    // the device gave no reason.
    virtual QString FailureReason() { return QString(); }

    // text, followed on a line of its own by the reason the last job
    // failed when there is one: what the print error boxes show.
    QString FailureText(const QString& text)
    {
        const QString reason = FailureReason();
        return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
    }
};
