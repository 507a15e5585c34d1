/*
 * Builds the single edition's three-step print page (calibrate, choose faces, print) from zones in
 * a zone control beside a preview, and prints the chosen faces. The preview and the print both
 * read the face buttons through Choice and the offsets from the two spin edits, so they work from
 * the same input. The preview repaints after every offset change and every face click.
 * PreparePrintPage is meant to run each time the page is entered: it enables the faces that have
 * content, picks the disc or the case side, and opens step 2 only when a face can be printed and a
 * calibration was saved. Printing draws the page in bands and skips white ones, and StartJob sets
 * Letter paper before and after the print dialog.
 */
#include "single-edition/SinglePrintPage.h"
#include "app/BandPrinter.h"
#include "app/ButtonBar.h"
#include "app/Document.h"
#include "app/FoldDiagrams.h"
#include "components/LabelView.h"
#include "components/PlusSpinEdit.h"
#include "components/QVZoneControl.h"
#include "components/CalibrationSpinEdits.h"
#include "model/CalibrationOffsets.h"
#include "model/CalibrationSheet.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/RegistryObject.h"
#include "platform/drawing/Canvas.h"
#include "platform/application/CursorGuard.h"
#include "platform/application/DialogService.h"
#include "platform/drawing/PainterSurface.h"
#include "platform/drawing/PrinterPort.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A word-wrapped label for a step's instructions; Qt's parent ownership frees it with the zone.
QLabel* Text(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Whether the first rows of the band are all white.
bool IsPaperWhite(const QImage& band, int rows)
{
    // The alpha byte is masked off, so a pixel is white only when red, green and blue are all
    // 0xFF. Only the first rows are checked, so in the last band the rows past the page's end do
    // not count.
    for (int y = 0; y < rows; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        for (int x = 0; x < band.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF)
                return false;
    }
    return true;
}

}  // namespace

// Returns an empty string on success, or a message for the user. It never shows the message
// itself, and it leaves beginning, ending or aborting the job to the caller.
QString PrintSingleFaces(TPrinterPort& port, TModelSet& set, const TSingleFaceChoice& faces, double offsetH,
                         double offsetV)
{
    // A null painter means the port has no page to draw on. The message is returned rather than
    // shown, so the caller can abort the job.
    QPainter* painter = port.Painter();
    if (!painter)
        return QStringLiteral("The printer could not be started.");
    const TPrinterCaps caps = port.Caps();
    const int width = caps.HorzRes, height = caps.VertRes;
    // A printer that reports no page size gets a message built from the reported size, and nothing
    // is drawn.
    if (width <= 0 || height <= 0)
        return TBandPrinter::NoPageText(width, height);
    // The printable area is drawn in bands of rows at the device's
    // resolution, so the page never needs one huge bitmap; a band that
    // stays paper white is not sent.
    const std::unique_ptr<QImage> band = TBandPrinter::NewBand(width);
    if (!band)
        return TBandPrinter::NoBandText();
    const int rows = band->height();
    // The renderer takes the faces, the offsets and the device caps once, so every band is placed
    // from the same values.
    const TSingleSheetRenderer renderer(set, faces, offsetH, offsetV, caps);
    painter->save();
    // Turning smoothing off and asking for lossless image rendering keeps the band's pixels as
    // drawn when they are copied to the printer.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::LosslessImageRendering, true);
    TCanvas canvas(band.get());
    for (int top = 0; top < height; top += rows) {
        // Each band starts white, so a band that no face touches stays white and is skipped below.
        band->fill(Qt::white);
        renderer.DrawBand(canvas, top, rows);
        // Example: with a page 6600 rows high and bands 512 rows high, the tops run 0, 512, …
        // 6144, and the last band copies only 6600 - 6144 = 456 rows.
        const int bandRows = std::min(rows, height - top);
        if (IsPaperWhite(*band, bandRows))
            continue;
        // Only bandRows rows are copied, so nothing is drawn below the page's height.
        painter->drawImage(QPoint(0, top), *band, QRect(0, 0, width, bandRows));
    }
    // Matches the save above, giving the painter back the hints it had before.
    painter->restore();
    return QString();
}

// ---------------------------------------------------------------- page

TSinglePrintPage::TSinglePrintPage(TDocument& document, TPrinterPort& port, QWidget* page,
                                   std::function<TRegistryObject*()> settings)
    : QObject(page), FDocument(document), FPort(port), FSettings(std::move(settings))
{
    // A column with the toolbar and the step zones on the left, and the preview on the right,
    // which takes the extra width through its stretch of 1.
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* bar = new TButtonBar(page, QStringLiteral("PrintToolbar"));
    PrintBackButton = bar->AddButton(QStringLiteral("PrintBackButton"), QStringLiteral("To Designer"), QString());
    PrintHelpButton = bar->AddButton(QStringLiteral("PrintHelpButton"), QStringLiteral("Help"), QString());
    left->addWidget(bar);

    PrintZoneControl = new TQVZoneControl(page);
    PrintZoneControl->setObjectName(QStringLiteral("PrintZoneControl"));
    PrintZoneControl->SetTabHeight(30);
    PrintZoneControl->SetFrameWidth(1);
    PrintZoneControl->setToolTip(QStringLiteral("Calibrate your printer: adjust the position of the printed output"));
    QFont tabFont(QStringLiteral("MS Sans Serif"));
    tabFont.setPixelSize(11);
    PrintZoneControl->setFont(tabFont);
    PrintZoneControl->SetTabTextColor(Qt::red);
    PrintZoneControl->setMinimumSize(320, 440);
    left->addWidget(PrintZoneControl, 1);
    row->addLayout(left);

    struct Step {
        TQVZoneArea** Area;
        const char* Name;
        const char* Caption;
    };
    // Each step carries the address of its member pointer, so the loop below fills
    // PrintZoneAreaCalibrate, PrintZoneAreaSelectDesign and PrintZoneAreaPrint.
    const Step steps[3] = {
        {&PrintZoneAreaCalibrate, "PrintZoneAreaCalibrate", "Step 1: Calibrate your printer if necessary"},
        {&PrintZoneAreaSelectDesign, "PrintZoneAreaSelectDesign", "Step 2: Select the label(s) you want to print"},
        {&PrintZoneAreaPrint, "PrintZoneAreaPrint", "Step 3: Print your Label"},
    };
    // The palette's button colour is read once here, so the zones keep it even if the palette
    // changes later.
    const QColor btnFace = page->palette().color(QPalette::Button);
    for (const Step& s : steps) {
        auto* area = new TQVZoneArea(PrintZoneControl);
        area->setObjectName(QString::fromLatin1(s.Name));
        area->SetCaption(QString::fromLatin1(s.Caption));
        area->SetColor(btnFace);
        *s.Area = area;
    }

    // Step 1.
    auto* calibrate = new QVBoxLayout(PrintZoneAreaCalibrate);
    calibrate->addWidget(
        Text(PrintZoneAreaCalibrate,
             QStringLiteral("If you haven't done so before, or if the printer output is not positioned "
                            "correctly on your page, please calibrate your printer before printing.")));
    calibrate->addWidget(Text(PrintZoneAreaCalibrate, QStringLiteral("Step 1a: Print a Calibration sheet first.")));
    PrintCalibrationSheetButton = new QToolButton(PrintZoneAreaCalibrate);
    PrintCalibrationSheetButton->setObjectName(QStringLiteral("PrintCalibrationSheetButton"));
    PrintCalibrationSheetButton->setText(QStringLiteral("Print Calibrationsheet"));
    calibrate->addWidget(PrintCalibrationSheetButton);
    calibrate->addWidget(Text(PrintZoneAreaCalibrate,
                              QStringLiteral("Follow the instruction on the calibration sheet and enter the obtained "
                                             "values in the controls below and press OK.")));
    calibrate->addWidget(Text(PrintZoneAreaCalibrate, QStringLiteral("Step 1b: Enter the obtained values.")));
    calibrate->addWidget(Text(PrintZoneAreaCalibrate, QStringLiteral("Horizontal adjustment:")));
    HSpinEdit = new TPlusSpinEdit(PrintZoneAreaCalibrate);
    HSpinEdit->setObjectName(QStringLiteral("HSpinEdit"));
    HSpinEdit->setfDecimals(1);
    HSpinEdit->setfIncrement(1.0);
    HSpinEdit->setMinValue(-100);
    HSpinEdit->setMaxValue(100);
    HSpinEdit->setToolTip(
        QStringLiteral("Horizontal adjustment values in millimeters. Positive values move the ouput to the left."));
    HSpinEdit->setFixedSize(88, 17);
    calibrate->addWidget(HSpinEdit);
    calibrate->addWidget(Text(PrintZoneAreaCalibrate, QStringLiteral("Vertical adjustment:")));
    VSpinEdit = new TPlusSpinEdit(PrintZoneAreaCalibrate);
    VSpinEdit->setObjectName(QStringLiteral("VSpinEdit"));
    VSpinEdit->setfDecimals(1);
    VSpinEdit->setfIncrement(1.0);
    VSpinEdit->setToolTip(
        QStringLiteral("Vertical adjustment values in millimeters. Positive values move the ouput up."));
    VSpinEdit->setFixedSize(88, 17);
    calibrate->addWidget(VSpinEdit);
    calibrate->addWidget(
        Text(PrintZoneAreaCalibrate, QStringLiteral("Next go to 'Select the label(s) you want to print'")));
    calibrate->addStretch(1);

    // Step 2.
    auto* select = new QVBoxLayout(PrintZoneAreaSelectDesign);
    const char* const names[4] = {"PrintPrintCD1Button", "PrintPrintCD2Button", "PrintPrintJewelFrontButton",
                                  "PrintPrintTrayCardButton"};
    const char* const captions[4] = {"CD 1", "CD 2", "Jewel Front", "Tray Card"};
    // The arrays must follow face order, because PreparePrintPage and Choice read FaceButtons[i]
    // as face i.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(PrintZoneAreaSelectDesign);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setText(QString::fromLatin1(captions[i]));
        b->setCheckable(true);
        b->setMinimumWidth(120);
        select->addWidget(b);
        FaceButtons[size_t(i)] = b;
        // i is captured by value, so each button reports its own face. A disc button clears the
        // case buttons, and a case button clears the disc buttons.
        connect(b, &QToolButton::clicked, this, [this, i] {
            if (i == SingleCD1 || i == SingleCD2)
                PrintPrintCDButtonClick(i);
            else
                PrintPrintCaseButtonClick(i);
        });
    }
    select->addStretch(1);

    // Step 3.
    auto* print = new QVBoxLayout(PrintZoneAreaPrint);
    PrintPrintButton = new QToolButton(PrintZoneAreaPrint);
    PrintPrintButton->setObjectName(QStringLiteral("PrintPrintButton"));
    PrintPrintButton->setText(QStringLiteral("Print     "));
    PrintPrintButton->setToolTip(QStringLiteral("Print Document"));
    print->addWidget(PrintPrintButton);
    print->addStretch(1);

    // The page opens at the calibration step; PreparePrintPage may move it on to step 2.
    PrintZoneControl->SetActiveZone(PrintZoneAreaCalibrate);
    // Every zone change is passed through PrintZoneControlChanging, which can refuse it.
    PrintZoneControl->OnChanging = [this](QObject* sender, TQVZoneArea* target, bool& allow) {
        PrintZoneControlChanging(sender, target, allow);
    };

    PrintLabelView = new TLabelView(page);
    PrintLabelView->setObjectName(QStringLiteral("PrintLabelView"));
    PrintLabelView->setMinimumSize(220, 220);
    PrintLabelView->OnPaint = [this](QObject*) { PrintLabelViewPaint(); };
    row->addWidget(PrintLabelView, 1);

    // Each offset change only repaints the preview, which reads both spin edits itself when it
    // paints.
    HSpinEdit->OnChange = [this](QObject*) { PrintLabelView->update(); };
    VSpinEdit->OnChange = [this](QObject*) { PrintLabelView->update(); };
    connect(PrintPrintButton, &QToolButton::clicked, this, [this] { PrintPrintButtonClick(); });
    connect(PrintCalibrationSheetButton, &QToolButton::clicked, this, [this] { PrintCalibrationSheetButtonClick(); });
    connect(PrintBackButton, &QToolButton::clicked, this, [this] {
        if (OnBack)
            OnBack();
    });
    connect(PrintHelpButton, &QToolButton::clicked, this, [this] {
        if (OnHelp)
            OnHelp();
    });
}

TSinglePrintPage::~TSinglePrintPage() = default;

TSingleFaceChoice TSinglePrintPage::Choice() const
{
    // Starts all false; the loop then copies the four buttons' check states in face order.
    TSingleFaceChoice c{};
    for (size_t i = 0; i < 4; ++i)
        c[i] = FaceButtons[i]->isChecked();
    return c;
}

void TSinglePrintPage::PreparePrintPage(int currentFace)
{
    TModelSet& set = *FDocument.LabelSet();
    std::array<bool, 4> filled{};
    for (size_t i = 0; i < 4; ++i) {
        // A face counts as filled when its model is not empty. The button of an empty face is
        // disabled, so that face can't be chosen.
        filled[i] = !set.GetFace(int(i))->IsEmpty();
        FaceButtons[i]->setEnabled(filled[i]);
    }
    const bool cdSide = filled[SingleCD1] || filled[SingleCD2];
    const bool onDisc = currentFace == SingleCD1 || currentFace == SingleCD2;
    const bool caseEmpty = !filled[SingleJewelFront] && !filled[SingleTrayCard];
    // The disc side or the jewel case side, never both.
    const bool discs = cdSide && (onDisc || caseEmpty);
    for (int i : {SingleCD1, SingleCD2})
        FaceButtons[size_t(i)]->setChecked(discs && filled[size_t(i)]);
    for (int i : {SingleJewelFront, SingleTrayCard})
        FaceButtons[size_t(i)]->setChecked(!discs && filled[size_t(i)]);
    // Without any filled face, steps 2 and 3 are disabled, and the zone change check below keeps
    // them closed.
    const bool any = std::find(filled.begin(), filled.end(), true) != filled.end();
    PrintZoneAreaSelectDesign->setEnabled(any);
    PrintZoneAreaPrint->setEnabled(any);
    // An empty getter, or a getter that returns null, both count as not calibrated.
    const TRegistryObject* settings = FSettings ? FSettings() : nullptr;
    const bool calibrated = settings && TCalibrationOffsets::WasCalibrated(*settings);
    // Step 2 opens only when there is something to print and a calibration was saved; otherwise
    // the page shows step 1.
    PrintZoneControl->Changer(any && calibrated ? PrintZoneAreaSelectDesign : PrintZoneAreaCalibrate);
    PrintLabelView->update();
}

void TSinglePrintPage::LoadCalibration()
{
    // A null settings object is passed on to Load as it is, and SaveCalibration does the same with
    // Save.
    TCalibrationSpinEdits{HSpinEdit, VSpinEdit}.Load(FSettings ? FSettings() : nullptr);
}

void TSinglePrintPage::SaveCalibration()
{
    TCalibrationSpinEdits{HSpinEdit, VSpinEdit}.Save(FSettings ? FSettings() : nullptr);
}

void TSinglePrintPage::PrintZoneControlChanging(QObject*, TQVZoneArea* target, bool& allowChange)
{
    // A null or disabled target is refused, so the user cannot open a step that PreparePrintPage
    // disabled.
    allowChange = target && target->isEnabled();
}

void TSinglePrintPage::PrintPrintCDButtonClick(int)
{
    // Choosing a disc unchecks both case faces, which keeps one side per print, the same rule
    // PreparePrintPage applies.
    FaceButtons[SingleJewelFront]->setChecked(false);
    FaceButtons[SingleTrayCard]->setChecked(false);
    PrintLabelView->update();
}

void TSinglePrintPage::PrintPrintCaseButtonClick(int)
{
    FaceButtons[SingleCD1]->setChecked(false);
    FaceButtons[SingleCD2]->setChecked(false);
    PrintLabelView->update();
}

void TSinglePrintPage::PrintLabelViewPaint()
{
    // Uses the same choice and offsets as PrintPrintButtonClick, so the preview shows what would
    // be printed.
    DrawSinglePreview(*PrintLabelView->Canvas(), *FDocument.LabelSet(), Choice(), HSpinEdit->Value(),
                      VSpinEdit->Value(), PrintLabelView->width(), PrintLabelView->height());
}

// Returns true only with a started job. On false no job was begun, and any failure has already
// been shown.
bool TSinglePrintPage::StartJob()
{
    // The page is laid out for Letter only: Letter is set before the dialog
    // and again after it, even when another paper was picked there.
    FPort.SetPaperCode(TModelSet::PaperLetter);
    // A cancelled dialog returns false with no message.
    if (!FPort.ExecPrintDialog(PrintPrintButton->window()))
        return false;
    FPort.SetPaperCode(TModelSet::PaperLetter);
    // The message comes from the port's FailureText, which is given the default text shown here.
    if (!FPort.BeginJob()) {
        Dialogs().MessageBox(FPort.FailureText(QStringLiteral("The printer could not be started.")),
                             QStringLiteral("Print Error"), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// Returns false on any failure; every failure is reported to the user except a cancelled print
// dialog.
bool TSinglePrintPage::PrintPrintButtonClick()
{
    if (!StartJob())
        return false;
    // A page that cannot be drawn goes nowhere: the job is withdrawn, not
    // ended as a blank page, and the user is told why.
    const QString failure =
        PrintSingleFaces(FPort, *FDocument.LabelSet(), Choice(), HSpinEdit->Value(), VSpinEdit->Value());
    if (!failure.isEmpty()) {
        FPort.AbortJob();
        Dialogs().MessageBox(failure, QStringLiteral("Print Error"), MB_OK | MB_ICONERROR);
        return false;
    }
    // EndJob sends the page; a failure here is reported apart from drawing failures.
    if (!FPort.EndJob()) {
        Dialogs().MessageBox(FPort.FailureText(QStringLiteral("The page could not be printed.")),
                             QStringLiteral("Print Error"), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

bool TSinglePrintPage::PrintCalibrationSheetButtonClick()
{
    const TFoldDiagrams folds = ShippedFoldDiagrams();
    if (!StartJob())
        return false;
    bool ok = false;
    {
        // The busy cursor covers only drawing and ending the job; its scope closes before any
        // message box appears.
        TCursorGuard hourglass;
        // The sheet takes the spin edits' current values, saved or not, so its dotted lines show
        // the calibration as entered.
        const TCalibrationSheet sheet(FPort.Caps(), HSpinEdit->Value(), VSpinEdit->Value(),
                                      {.HorizontalSign = -1, .CentreOnPaper = true});
        TPainterSurface surface(*FPort.Painter());
        sheet.Draw(surface, "Tavrune", folds);
        ok = FPort.EndJob();
    }
    // A failure to end the job is reported with the port's failure text for this page.
    if (!ok)
        Dialogs().MessageBox(FPort.FailureText(QStringLiteral("The page could not be printed.")),
                             QStringLiteral("Print Error"), MB_OK | MB_ICONERROR);
    return ok;
}
