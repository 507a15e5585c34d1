#pragma once
// The printer's paper as the print page sees it: reading and writing the
// paper number with one warning per unreachable printer, its name, and the
// question before printing on the paper the edition does not expect.
#include <QString>
#include <optional>

class TPrinterPort;

class TPrinterPaper {
public:
    // letterEdition: the edition that expects Letter paper (else A4).
    TPrinterPaper(TPrinterPort& port, bool letterEdition);

    // The printer's paper number, or the edition's when its settings are
    // out of reach.
    int GetPrinterPaperSize();
    void SetPrinterPaperSize(int code);
    // "A4" for 9, else "Letter".
    QString GetPaperName();
    // Asks before printing on the paper the edition does not expect; true
    // to go on.
    bool ConfirmPaperType();

private:
    void ReportUnreachable();

    TPrinterPort& FPort;
    bool FLetterEdition;
    // The printer last reported unreachable; none when nothing is
    // remembered, so an unnamed printer is reported too.
    std::optional<QString> FLastFailedPrinter;
};
