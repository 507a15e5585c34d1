/*
 * Checks how TPrinterPaper reads and writes the printer's paper code through a fake port. An
 * unreachable printer reads as the edition's code (9 for A4, 1 for Letter) and is reported once
 * per printer name, and a successful read lets the next failure be reported again.
 * ConfirmPaperType asks only when the code disagrees with the edition. TScopedDialogService
 * installs the scripted service for its scope, so the tests count the messages shown and choose
 * the answers.
 */
#include "app/PrinterPaper.h"
#include "platform/application/DialogService.h"
#include "support/FakePrinterPort.h"
#include <gtest/gtest.h>

TEST(PrinterPaper, UnreachablePrinterIsReportedOncePerNameAndAgainAfterSuccess)
{
    TFakePrinterPort port;
    TScriptedDialogService dialogs;
    TScopedDialogService scoped(dialogs);
    // The A4 edition: failed reads return 9.
    TPrinterPaper paper(port, false);
    port.paper = 1;
    // name, reachable -> messages shown so far, code read
    struct Step {
        const char* name;
        bool reachable;
        int messages, code;
    };
    // Trace: the first P1 failure warns and the repeat does not; a reachable read returns the
    // port's 1, so P1 failing again warns; the new name P2 warns once.
    const Step steps[] = {{"P1", false, 1, 9}, {"P1", false, 1, 9}, {"P1", true, 1, 1},
                          {"P1", false, 2, 9}, {"P2", false, 3, 9}, {"P2", false, 3, 9}};
    for (const Step& s : steps) {
        port.name = s.name;
        port.reachable = s.reachable;
        EXPECT_EQ(paper.GetPrinterPaperSize(), s.code);
        EXPECT_EQ(dialogs.shown.size(), s.messages) << s.name << s.reachable;
    }
    EXPECT_EQ(dialogs.shown[0].text, "Connection to printer failed");
    EXPECT_EQ(dialogs.shown[0].caption, "Warning: no connection");

    // Writing follows the same rule and leaves the paper alone.
    port.reachable = false;
    port.name = "P3";
    // The failed write is the fourth warning, for the new name P3, and the port keeps 1.
    paper.SetPrinterPaperSize(1);
    EXPECT_EQ(dialogs.shown.size(), 4);
    EXPECT_EQ(port.paper, 1);
}

TEST(PrinterPaper, UnnamedPrinterIsReportedTheFirstTimeToo)
{
    TFakePrinterPort port;
    TScriptedDialogService dialogs;
    TScopedDialogService scoped(dialogs);
    port.reachable = false;
    port.name = "";
    TPrinterPaper letter(port, true);
    EXPECT_EQ(letter.GetPrinterPaperSize(), 1);
    EXPECT_EQ(dialogs.shown.size(), 1);
    letter.SetPrinterPaperSize(9);
    // The same empty name again adds no warning, and after the failed write the name stays the
    // edition's Letter.
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(letter.GetPaperName(), "Letter");
}

TEST(PrinterPaper, ConfirmAsksOnlyForThePaperTheEditionDoesNotExpect)
{
    struct Case {
        bool letterEdition;
        int code;
        const char* question;  // nullptr: no question
    };
    const Case cases[] = {{true, 9, "Are you sure you want to print on 'A4' paper?"},
                          {false, 1, "Are you sure you want to print on 'Letter' paper?"},
                          {false, 9, nullptr},
                          {true, 1, nullptr},
                          {false, 5, nullptr}};
    for (const Case& c : cases)
        for (int answer : {IDOK, IDCANCEL}) {
            TFakePrinterPort port;
            TScriptedDialogService dialogs;
            TScopedDialogService scoped(dialogs);
            dialogs.messageAnswers = {answer};
            port.paper = c.code;
            TPrinterPaper paper(port, c.letterEdition);
            // True when no question is due or it is answered IDOK; code 5 on the A4 edition draws
            // no question.
            EXPECT_EQ(paper.ConfirmPaperType(), !c.question || answer == IDOK);
            if (c.question) {
                ASSERT_EQ(dialogs.shown.size(), 1);
                EXPECT_EQ(dialogs.shown[0].text, c.question);
                EXPECT_EQ(dialogs.shown[0].caption, "Warning: confirm papertype");
                EXPECT_EQ(dialogs.shown[0].flags, MB_OKCANCEL);
            } else {
                EXPECT_TRUE(dialogs.shown.isEmpty());
            }
        }
}

TEST(PrinterPaper, PaperNameAndWrite)
{
    TFakePrinterPort port;
    TPrinterPaper paper(port, false);
    for (auto [code, name] : {std::pair{9, "A4"}, {1, "Letter"}, {5, "Letter"}}) {
        paper.SetPrinterPaperSize(code);
        EXPECT_EQ(port.paper, code);
        EXPECT_EQ(paper.GetPaperName(), name);
    }
}
