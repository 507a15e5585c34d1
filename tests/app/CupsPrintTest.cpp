// Printing through a real CUPS queue with its PDF printer: a label set and
// a calibration sheet go through the printer port and the print commands
// exactly as in the program; the PDF the queue writes is rendered with
// pdftoppm and the discs and crosses are found by their pixels. Needs a
// running CUPS scheduler with the cups-pdf back end and poppler's pdftoppm
// (scripts/test.sh installs and starts them); the test creates its own
// queue and removes it. First pages are kept under build/artefacts.
#include "app/BandPrinter.h"
#include "app/CalibrationPrinter.h"
#include "app/FoldDiagrams.h"
#include "app/ImagePrinter.h"
#include "app/PrintPage.h"
#include "app/PrinterPaper.h"
#include "model/CalibrationSheet.h"
#include "model/DataModule.h"
#include "model/DocumentClasses.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "platform/application/DialogService.h"
#include "platform/files/MemorySettingsStore.h"
#include "platform/drawing/QtPrinterPort.h"
#include "platform/drawing/TruncToInt.h"
#include "support/MainFormFixture.h"
#include "support/SheetFaces.h"
#include <QDialog>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include "support/CupsQueue.h"
#include "support/FoldDiagramCheck.h"
#include <gtest/gtest.h>

namespace {

constexpr int DeviceDpi = 300, RenderDpi = 150;
constexpr double Ratio = double(RenderDpi) / DeviceDpi;

// What the printers need outside a window: the document classes, the
// program's dictionary in English (for the sheet's texts and title) and
// scripted dialogs.
struct TEnglishPrintRig {
    // The classes are registered before the data module is made.
    const bool Registered = (RegisterDocumentClasses(), true);
    TDMod DMod{nullptr, std::make_shared<TMemorySettingsStore>(), LANG_ENGLISH};
    TScriptedDialogService Dialogs;
    TScopedDialogService Scoped{Dialogs};
};

}  // namespace

using CupsPrint = TCupsQueueTest;

TEST_F(CupsPrint, LabelSetAndCalibrationSheetLandWhereTheGeometryPutsThem)
{
    TEnglishPrintRig rig;
    TCupsQueue queue;
    ASSERT_TRUE(queue.Ok) << queue.Log.toStdString();
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue.Name));

    TQtPrinterPort port;
    queue.Select(port.Printer());
    ASSERT_EQ(port.Printer().outputFormat(), QPrinter::NativeFormat);
    port.Printer().setResolution(DeviceDpi);
    ASSERT_TRUE(port.SetPaperCode(9));
    EXPECT_EQ(port.DeviceName(), queue.Name);
    const TPrinterCaps caps = port.Caps();
    ASSERT_EQ(caps.LogPixelsX, DeviceDpi);

    // Two discs, printed through the bands and the image printer.
    TModelSet set;
    FillFace(*set.GetCD1(), qRgb(255, 0, 0));
    FillFace(*set.GetCD2(), qRgb(0, 0, 255));
    TFaceChoice faces{};
    faces[0] = faces[3] = true;
    TImagePrinter kit;
    TPrinterPaper paper(port, false);
    TBandPrinter printer(port, kit, paper);
    const double h = 2, v = -3;
    // The print dialog is answered OK; the command reads the printer's
    // paper (A4, so no question) and prints.
    const auto accept = [](QDialog&) { return int(QDialog::Accepted); };
    rig.Dialogs.dialogAnswers = {accept, accept};
    ASSERT_TRUE(printer.Run(set, faces, h, v, "Tavrune labels"));
    const QString labelsPdf = queue.WaitForPdf();
    ASSERT_FALSE(labelsPdf.isEmpty()) << "no PDF from the queue";
    const QImage labels = TCupsQueue::RenderFirstPage(labelsPdf, "cups-labels-page1", RenderDpi);
    QFile::remove(labelsPdf);
    ASSERT_FALSE(labels.isNull());
    EXPECT_NEAR(labels.width(), 210 / 25.4 * RenderDpi, 2);

    const TSheetRenderer geometry(set, faces, h, v, caps.PhysicalWidth, caps.PhysicalHeight);
    struct Disc {
        int face;
        QRgb color;
    };
    for (const Disc d : {Disc{0, qRgb(255, 0, 0)}, Disc{3, qRgb(0, 0, 255)}}) {
        const TFacePlacement p =
            PlaceLabelOnPage(*set.GetFace(d.face), geometry.Offset(), geometry.Scale(), geometry.Scale());
        // Device pixels from the printable corner, which sits at the
        // physical offset on the paper.
        const QPointF expected((caps.PhysicalOffsetX + p.X + p.Width / 2.0) * Ratio,
                               (caps.PhysicalOffsetY + p.Y + p.Height / 2.0) * Ratio);
        int n = 0;
        const QPointF found = ColourCentroid(labels, d.color, &n);
        EXPECT_GT(n, 10000) << d.face;
        EXPECT_NEAR(found.x(), expected.x(), 1.0) << d.face;
        EXPECT_NEAR(found.y(), expected.y(), 1.0) << d.face;
    }

    // The calibration sheet at other offsets.
    TCalibrationPrinter calibration(port, paper);
    const double ch = 3, cv = -4;
    ASSERT_TRUE(calibration.Run(set, ch, cv, rig.DMod.FTitleKey, "Tavrune calibration"));
    const QString sheetPdf = queue.WaitForPdf();
    ASSERT_FALSE(sheetPdf.isEmpty()) << "no PDF from the queue";
    const QImage sheet = TCupsQueue::RenderFirstPage(sheetPdf, "cups-calibration-page1", RenderDpi);
    QFile::remove(sheetPdf);
    ASSERT_FALSE(sheet.isNull());
    const TCalibrationSheet s(caps, ch, cv);
    auto paperX = [&](double device) { return (caps.PhysicalOffsetX + TruncToInt(device) + 0.5) * Ratio; };
    auto paperY = [&](double device) { return (caps.PhysicalOffsetY + TruncToInt(device) + 0.5) * Ratio; };
    const double cx = s.CentreX(), cy = s.CentreY(), sx = s.ScaleX(), sy = s.ScaleY();
    // The ruler axes, read on a row and a column away from ticks and labels.
    const int rowAbove = int(paperY(cy - 52.5 * sy)), colRight = int(paperX(cx + 52.5 * sx));
    EXPECT_NEAR(DarkRunCentre(sheet, rowAbove, paperX(cx), true), paperX(cx), 1.0);
    EXPECT_NEAR(DarkRunCentre(sheet, colRight, paperY(cy), false), paperY(cy), 1.0);
    // The dash-dot cross at the offsets: 3 mm right, 4 mm down. Across a
    // stretch of 40 mm, every dash found near the line lies within a pixel
    // of it, and dashes cover most of the stretch.
    for (bool vertical : {true, false}) {
        const double expected = vertical ? paperX(cx + ch * sx) : paperY(cy - cv * sy);
        const TDashedLineFit fit = FitDashedLine(sheet, vertical, expected, [&](double mm) {
            return vertical ? paperY(cy + mm * sy) : paperX(cx + mm * sx);
        });
        EXPECT_EQ(fit.Exact, fit.Near) << (vertical ? "vertical" : "horizontal");
        EXPECT_GT(fit.Near, fit.Samples / 2) << (vertical ? "vertical" : "horizontal");
    }
    // Two print dialogs and no message.
    ASSERT_EQ(rig.Dialogs.shown.size(), 2);
    EXPECT_EQ(rig.Dialogs.shown[0].kind, "dialog");
    EXPECT_EQ(rig.Dialogs.shown[1].kind, "dialog");
}

// The fold diagrams print at the size they have on a screen at the
// printer's own resolution, which the program leaves at Qt's high one (1200
// dpi on this queue): drawn at their pixel size there they were 4 mm wide.
TEST_F(CupsPrint, FoldDiagramsPrintLargeEnoughToRead)
{
    TEnglishPrintRig rig;
    TCupsQueue queue;
    ASSERT_TRUE(queue.Ok) << queue.Log.toStdString();
    TQtPrinterPort port;
    queue.Select(port.Printer());
    ASSERT_TRUE(port.SetPaperCode(TModelSet::PaperA4));
    const TPrinterCaps caps = port.Caps();
    EXPECT_EQ(caps.LogPixelsX, 1200);
    TPrinterPaper paper(port, false);
    TCalibrationPrinter calibration(port, paper);
    ASSERT_TRUE(calibration.PrintSheet(0, 0, rig.DMod.FTitleKey, "Tavrune calibration"));
    const QString pdf = queue.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
    const QImage sheet = TCupsQueue::RenderFirstPage(pdf, "cups-fold-diagrams", RenderDpi);
    QFile::remove(pdf);
    ASSERT_FALSE(sheet.isNull());
    const TCalibrationSheet geometry(caps, 0, 0);
    const double dx = caps.LogPixelsX / 25.4, dy = caps.LogPixelsY / 25.4;
    const double left = (caps.PhysicalOffsetX + TruncToInt(geometry.CentreX() - 80 * geometry.ScaleX())) / dx;
    ExpectFoldDiagramsAtScreenSize(
        sheet, RenderDpi, left,
        QPointF((caps.PhysicalOffsetX + geometry.CentreX()) / dx, (caps.PhysicalOffsetY + geometry.CentreY()) / dy));
}

namespace {

// Centre of CD 1 in millimetres from the paper's corner, by its red pixels.
QPointF RedCentreMm(const QImage& page, int dpi)
{
    int n = 0;
    const QPointF c = ColourCentroid(page, qRgb(255, 0, 0), &n);
    EXPECT_GT(n, 10000);
    return c * (25.4 / dpi);
}

// Where a picture lies in the page near column x, by its pixels: the
// place between rows from and to (and within two columns of x) where it
// matches best, and the share of its drawn (not white) pixels that match
// there (within 48 on each channel).
struct TFound {
    QPoint at;
    double share = 0;
};
TFound FindPicture(const QImage& page, const QImage& picture, int x, int from, int to)
{
    TFound best;
    for (int dx = -2; dx <= 2; ++dx)
        for (int y = std::max(0, from); y + picture.height() <= std::min(page.height(), to); ++y) {
            int same = 0, all = 0;
            for (int py = 0; py < picture.height(); py += 2)
                for (int px = 0; px < picture.width(); px += 2) {
                    const QRgb b = picture.pixel(px, py);
                    if (qGray(b) > 220 || x + dx + px < 0 || x + dx + px >= page.width())
                        continue;
                    ++all;
                    const QRgb a = page.pixel(x + dx + px, y + py);
                    same += std::abs(qRed(a) - qRed(b)) < 48 && std::abs(qGreen(a) - qGreen(b)) < 48 &&
                            std::abs(qBlue(a) - qBlue(b)) < 48;
                }
            if (all && double(same) / all > best.share)
                best = {QPoint(x + dx, y), double(same) / all};
        }
    return best;
}

}  // namespace

// Uncalibrated prints on a queue without margins land where the layout says;
// on a queue whose PPD gives 6.35 mm (18 pt) margins, the faces and the
// calibration sheet's axes both move by exactly that margin. The sheet
// carries the shipped fold diagrams at their place.
TEST_F(CupsPrint, FacesAndSheetStartAtTheDevicesPrintableCorner)
{
    TEnglishPrintRig rig;
    QTemporaryDir dir;
    const QString marginPpd = dir.filePath("margins.ppd");
    ASSERT_TRUE(TCupsQueue::WriteMarginPpd(marginPpd, 18));
    TCupsQueue plain;
    TCupsQueue margins(marginPpd);
    ASSERT_TRUE(plain.Ok) << plain.Log.toStdString();
    ASSERT_TRUE(margins.Ok) << margins.Log.toStdString();
    const TFoldDiagrams folds = ShippedFoldDiagrams();
    constexpr int Dpi = 300;
    constexpr double Margin = 18 / 72.0 * 25.4;

    for (int paperCode : {TModelSet::PaperA4, TModelSet::PaperLetter}) {
        QPointF disc[2], axes[2];
        for (int q = 0; q < 2; ++q) {
            TCupsQueue& queue = q ? margins : plain;
            const std::string what = (q ? "margins " : "plain ") + std::to_string(paperCode);
            TQtPrinterPort port;
            queue.Select(port.Printer());
            port.Printer().setResolution(Dpi);
            ASSERT_TRUE(port.SetPaperCode(paperCode));
            const TPrinterCaps caps = port.Caps();
            EXPECT_NEAR(caps.PhysicalOffsetX, q ? 75 : 0, 1) << what;
            EXPECT_NEAR(caps.PhysicalOffsetY, q ? 75 : 0, 1) << what;

            TModelSet set;
            set.SetPaper(paperCode);
            FillFace(*set.GetCD1(), qRgb(255, 0, 0));
            TFaceChoice faces{};
            faces[0] = true;
            TImagePrinter kit;
            TPrinterPaper paper(port, false);
            TBandPrinter printer(port, kit, paper);
            ASSERT_TRUE(printer.PrintBands(set, faces, 0, 0, "Tavrune labels")) << what;
            const QString labelsPdf = queue.WaitForPdf();
            ASSERT_FALSE(labelsPdf.isEmpty()) << what;
            const QImage labels =
                TCupsQueue::RenderFirstPage(labelsPdf, QString("cups-corner-labels-%1-%2").arg(q).arg(paperCode), 150);
            QFile::remove(labelsPdf);
            disc[q] = RedCentreMm(labels, 150);
            const double half = set.GetCD1()->GetTemplate()->GetWidth() / 2;
            const QPointF layout(set.GetCD1()->FPagePosition.X + half, set.GetCD1()->FPagePosition.Y + half);
            if (q == 0) {
                EXPECT_NEAR(disc[q].x(), layout.x(), 0.3) << what;
                EXPECT_NEAR(disc[q].y(), layout.y(), 0.3) << what;
            }

            TCalibrationPrinter calibration(port, paper);
            ASSERT_TRUE(calibration.PrintSheet(0, 0, rig.DMod.FTitleKey, "Tavrune calibration")) << what;
            const QString sheetPdf = queue.WaitForPdf();
            ASSERT_FALSE(sheetPdf.isEmpty()) << what;
            const QImage sheet =
                TCupsQueue::RenderFirstPage(sheetPdf, QString("cups-corner-sheet-%1-%2").arg(q).arg(paperCode), Dpi);
            QFile::remove(sheetPdf);
            ASSERT_FALSE(sheet.isNull());
            // The axes, read 52.5 mm from the centre of the device page,
            // away from ticks and labels.
            const double mm = Dpi / 25.4;
            const double cx = caps.PhysicalOffsetX + caps.PhysicalWidth / 2.0;
            const double cy = caps.PhysicalOffsetY + caps.PhysicalHeight / 2.0;
            axes[q] = QPointF(DarkRunCentre(sheet, int(cy - 52.5 * mm), cx, true),
                              DarkRunCentre(sheet, int(cx + 52.5 * mm), cy, false)) /
                      mm;
            if (q == 0) {
                EXPECT_NEAR(axes[q].x(), set.GetPageWidth() / 2, 0.3) << what;
                EXPECT_NEAR(axes[q].y(), set.GetPageHeight() / 2, 0.3) << what;
            }
            // The fold diagrams side by side in the text column, the first
            // at its left edge, below the first lines of text.
            // Each diagram pixel is a screen pixel (1/96 inch) on paper.
            const TCalibrationSheet geometry(caps, 0, 0);
            const int left = caps.PhysicalOffsetX + TruncToInt(geometry.CentreX() - 80 * geometry.ScaleX());
            const double px = 25.4 / 96 * geometry.ScaleX(), py = 25.4 / 96 * geometry.ScaleY();
            const auto atSize = [&](const QImage& picture) {
                return picture.scaled(TruncToInt(picture.width() * px), TruncToInt(picture.height() * py),
                                      Qt::IgnoreAspectRatio, Qt::FastTransformation);
            };
            const QImage firstPicture = atSize(folds.TopOverBottom), secondPicture = atSize(folds.SideOverSide);
            const TFound first = FindPicture(sheet, firstPicture, left, int(cy - 130 * mm), int(cy));
            EXPECT_NEAR(first.at.x(), left, 1) << what;
            // Its thin lines come out a little soft through the queue and
            // the rendering, so most but not all of its drawn pixels match;
            // turned upside down, the picture matches far fewer there.
            EXPECT_GT(first.share, 0.65) << what;
            const QImage flipped = firstPicture.mirrored(false, true);
            EXPECT_LT(
                FindPicture(sheet, flipped, first.at.x(), first.at.y(), first.at.y() + firstPicture.height()).share,
                first.share - 0.25)
                << what;
            // The second stands 40 screen pixels right of the first, or,
            // where it would come down to the vertical ruler's top (on
            // Letter), 12 mm right of the ruler, beyond its labels.
            const int besideFirst = left + TruncToInt((folds.TopOverBottom.width() + 40) * px);
            const int besideRuler = caps.PhysicalOffsetX + TruncToInt(geometry.CentreX() + 12 * geometry.ScaleX());
            const int secondLeft = paperCode == TModelSet::PaperLetter ? besideRuler : besideFirst;
            const TFound second = FindPicture(sheet, secondPicture, secondLeft, first.at.y() - 2,
                                              first.at.y() + 3 + secondPicture.height());
            // Enlarged, each picture's pixel blocks may round a row apart.
            EXPECT_NEAR(second.at.y(), first.at.y(), 1) << what;
            EXPECT_NEAR(second.at.x(), secondLeft, 1) << what;
            EXPECT_GT(second.share, 0.65) << what;
        }
        // Faces and axes move by the margin, together.
        for (const QPointF shift : {disc[1] - disc[0], axes[1] - axes[0]}) {
            EXPECT_NEAR(shift.x(), Margin, 0.2) << paperCode;
            EXPECT_NEAR(shift.y(), Margin, 0.2) << paperCode;
        }
    }
}

namespace {

// Qt's own print dialog, shown and accepted as it stands.
int AcceptRealDialog(QDialog& dialog)
{
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    return dialog.exec();
}

}  // namespace

// The print page's paper survives Qt's print dialog, which offers the
// queue's default (A4) and sets it when accepted: Letter chosen in the A4
// edition prints the Letter layout on Letter after the paper question; the
// Letter edition prints Letter without one.
TEST_F(CupsPrint, PaperChosenOnThePageStaysAfterTheRealPrintDialog)
{
    TCupsQueue queue;
    ASSERT_TRUE(queue.Ok) << queue.Log.toStdString();
    for (bool letterEdition : {false, true}) {
        TMainFormFixture f({}, letterEdition);
        TQtPrinterPort port;
        queue.Select(port.Printer());
        port.Printer().setResolution(300);
        TPrintPage& page = f.Form().PrintPage();
        page.UsePrinter(port);
        TModelSet& set = *f.Doc().LabelSet();
        FillFace(*set.GetCD1(), qRgb(255, 0, 0));
        if (letterEdition)
            page.SetPrinterPaperSize(TModelSet::PaperLetter);
        else
            page.PrintSetupLetterButtonClick();
        page.PreparePrintPage();
        ASSERT_TRUE(page.PrintPrintCD1Button->isChecked());
        f.Dialogs.dialogAnswers = {AcceptRealDialog};
        f.Dialogs.messageAnswers = {IDOK};
        f.Dialogs.shown.clear();
        page.PrintPrintButtonClick();
        // The A4 edition asks before printing on Letter; the Letter
        // edition has nothing to ask.
        QStringList messages;
        for (const auto& s : f.Dialogs.shown)
            if (s.kind != "dialog")
                messages << s.text;
        EXPECT_EQ(messages.size(), letterEdition ? 0 : 1) << messages.join(" | ").toStdString();
        if (!letterEdition && !messages.isEmpty()) {
            EXPECT_TRUE(messages[0].contains("'Letter'")) << messages[0].toStdString();
        }
        EXPECT_EQ(port.PaperCode(), TModelSet::PaperLetter);
        EXPECT_EQ(set.GetPaper(), TModelSet::PaperLetter);

        const QString pdf = queue.WaitForPdf();
        ASSERT_FALSE(pdf.isEmpty());
        // The queue's name for 8.5 x 11 in: Letter, or ANSI A, which its PPD
        // lists first.
        const QString media = queue.LastJobAttribute("media");
        EXPECT_TRUE(media.contains("letter", Qt::CaseInsensitive) || media == "AnsiA") << media.toStdString();
        EXPECT_EQ(TCupsQueue::PageSizePoints(pdf), QSizeF(612, 792));
        const QImage labels =
            TCupsQueue::RenderFirstPage(pdf, QString("cups-paper-stays-%1").arg(letterEdition ? "letter" : "a4"), 150);
        QFile::remove(pdf);
        // CD 1 where the Letter layout puts it.
        const QPointF found = RedCentreMm(labels, 150);
        const double half = set.GetCD1()->GetTemplate()->GetWidth() / 2;
        EXPECT_NEAR(found.x(), set.GetCD1()->FPagePosition.X + half, 0.3);
        EXPECT_NEAR(found.y(), set.GetCD1()->FPagePosition.Y + half, 0.3);
    }
}

namespace {

// Qt's print dialog accepted as it stands, after its queue was removed
// while it showed.
std::function<int(QDialog&)> AcceptAfterRemoving(TCupsQueue& queue)
{
    return [&queue](QDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&queue, &dialog] {
            queue.Remove();
            dialog.accept();
        });
        return dialog.exec();
    };
}

// The message boxes among what the dialog service was asked to show.
QList<TScriptedDialogService::Shown> MessagesShown(const TScriptedDialogService& dialogs)
{
    QList<TScriptedDialogService::Shown> messages;
    for (const auto& s : dialogs.shown)
        if (s.kind != "dialog")
            messages << s;
    return messages;
}

}  // namespace

// A queue that refuses jobs from the start, or stops taking them while the
// page is drawn, fails the band print and the calibration sheet with the
// reason in the print error box, and no job reaches the queue; once it takes
// jobs again the same printer prints.
TEST_F(CupsPrint, RefusedJobIsToldAndNotTakenForPrinted)
{
    TEnglishPrintRig rig;
    TCupsQueue queue;
    ASSERT_TRUE(queue.Ok) << queue.Log.toStdString();
    TQtPrinterPort port;
    queue.Select(port.Printer());
    port.Printer().setResolution(150);
    ASSERT_TRUE(port.SetPaperCode(TModelSet::PaperA4));
    TModelSet set;
    FillFace(*set.GetCD1(), qRgb(255, 0, 0));
    TFaceChoice faces{};
    faces[0] = true;
    TImagePrinter kit;
    TPrinterPaper paper(port, false);
    TBandPrinter printer(port, kit, paper);
    TCalibrationPrinter calibration(port, paper);
    const QString refuses = QString("The printer \"%1\" does not accept print jobs.").arg(queue.Name);

    ASSERT_TRUE(queue.SetAccepting(false));
    EXPECT_FALSE(printer.PrintBands(set, faces, 0, 0, "Tavrune labels"));
    EXPECT_FALSE(calibration.PrintSheet(0, 0, rig.DMod.FTitleKey, "Tavrune calibration"));
    ASSERT_EQ(rig.Dialogs.shown.size(), 2);
    EXPECT_EQ(rig.Dialogs.shown[0].text, "The print job could not be started.\n" + refuses);
    EXPECT_EQ(rig.Dialogs.shown[0].caption, "Tavrune labels");
    EXPECT_EQ(rig.Dialogs.shown[1].text, "The print job could not be started.\n" + refuses);
    EXPECT_EQ(rig.Dialogs.shown[1].caption, "Tavrune calibration");

    // Refused between the first band and the end: CUPS' answer to the
    // submission decides.
    ASSERT_TRUE(queue.SetAccepting(true));
    rig.Dialogs.shown.clear();
    bool rejected = false;
    printer.Hooks.Yield = [&] {
        if (!rejected)
            rejected = queue.SetAccepting(false);
    };
    EXPECT_FALSE(printer.PrintBands(set, faces, 0, 0, "Tavrune labels"));
    EXPECT_TRUE(rejected);
    ASSERT_EQ(rig.Dialogs.shown.size(), 1);
    EXPECT_EQ(rig.Dialogs.shown[0].text, "The printer did not accept the page.\n" + refuses);
    EXPECT_EQ(queue.JobCount(), 0);

    printer.Hooks.Yield = nullptr;
    ASSERT_TRUE(queue.SetAccepting(true));
    rig.Dialogs.shown.clear();
    ASSERT_TRUE(printer.PrintBands(set, faces, 0, 0, "Tavrune labels"));
    EXPECT_TRUE(rig.Dialogs.shown.empty());
    const QString pdf = queue.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
    const QImage page = TCupsQueue::RenderFirstPage(pdf, "cups-accepted-again", 50);
    QFile::remove(pdf);
    int red = 0;
    ColourCentroid(page, qRgb(255, 0, 0), &red);
    EXPECT_GT(red, 1000);
}

// The queue removed while Qt's print dialog shows: the print page's print
// command shows the print error box naming the cause, and the page is not
// counted as printed (the paper buttons and preview stay as they were).
TEST_F(CupsPrint, QueueRemovedDuringThePrintDialogIsTold)
{
    TCupsQueue queue;
    ASSERT_TRUE(queue.Ok) << queue.Log.toStdString();
    TMainFormFixture f({}, false);
    TQtPrinterPort port;
    queue.Select(port.Printer());
    port.Printer().setResolution(150);
    TPrintPage& page = f.Form().PrintPage();
    page.UsePrinter(port);
    page.SetPrinterPaperSize(TModelSet::PaperA4);
    FillFace(*f.Doc().LabelSet()->GetCD1(), qRgb(255, 0, 0));
    page.PreparePrintPage();
    int finished = 0;
    page.BandPrinter().Hooks.Finished = [&](int) { ++finished; };
    f.Dialogs.dialogAnswers = {AcceptAfterRemoving(queue)};
    f.Dialogs.shown.clear();
    page.PrintPrintButtonClick();
    const auto messages = MessagesShown(f.Dialogs);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text,
              QString("The print job could not be started.\nThe printer \"%1\" is not available.").arg(queue.Name));
    EXPECT_EQ(finished, 0);
}
