/*
 * Builds the print page and runs its buttons. The page is a scrolling column of four collapsible
 * steps (calibration, label choice, print, paper type) beside a preview of the sheet. The face
 * buttons choose which faces print: PreparePrintPage enables and presses them from the label set
 * and opens the steps that fit. Printing goes through a band printer and a calibration printer
 * that share one paper object. They are made on first use with a port of the page's own, or wired
 * to a given port by UsePrinter. Their hooks press the paper buttons, move the progress bar and
 * repaint the preview.
 */
#include "app/PrintPage.h"
#include "app/AbortDialog.h"
#include "app/BandPrinter.h"
#include "app/ButtonBar.h"
#include "app/CalibrationPrinter.h"
#include "app/Document.h"
#include "app/ImagePrinter.h"
#include "app/PrinterPaper.h"
#include "app/ToolbarIcons.h"
#include "app/WindowProfile.h"
#include "components/LabelView.h"
#include "components/PanelController.h"
#include "components/PlusSpinEdit.h"
#include "components/CalibrationSpinEdits.h"
#include "model/CalibrationOffsets.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/RegistryObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/QtPrinterPort.h"
#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The label wraps, so long texts break at the step column's fixed width; bold is used for the
// sub-step headings.
QLabel* Text(QWidget* parent, const QString& text, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QVBoxLayout* Column(QWidget* panel)
{
    // Margins and spacing shared by the calibration, selection and print panels.
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(4);
    return column;
}

bool LetterEdition(const TWindowProfile& profile)
{
    // True when the profile's edition expects Letter paper. Such an edition hides the paper choice
    // and tells the paper object so.
    return profile.EditionPaper() == TModelSet::PaperLetter;
}

}  // namespace

// The panels are built first, because the build functions set the button fields that the
// connections below use; connecting any earlier would use buttons not yet made.
TPrintPage::TPrintPage(TDocument& document, const TParts& parts, QWidget* page)
    : FDocument(document), FParts(parts), FPaintBitmap(std::make_unique<TBitmap>())
{
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 4, 4, 4);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    auto* bar = new TButtonBar(page, QStringLiteral("PrintToolbar"));
    PrintBackButton = bar->AddButton(QStringLiteral("PrintBackButton"), QStringLiteral("To Designer"),
                                     QStringLiteral("Back to the label design page without printing"));
    PrintHelpButton = bar->AddButton(QStringLiteral("PrintHelpButton"), QStringLiteral("Help"), QString());
    left->addWidget(bar);

    PrintPanelControllersScrollBox = new QScrollArea(page);
    PrintPanelControllersScrollBox->setObjectName(QStringLiteral("PrintPanelControllersScrollBox"));
    PrintPanelControllersScrollBox->setWidgetResizable(true);
    PrintPanelControllersScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fixed width, with no horizontal bar, keeps the step texts wrapping inside the column.
    PrintPanelControllersScrollBox->setFixedWidth(320);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("PrintPanelControllersContent"));
    auto* steps = new QVBoxLayout(content);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(0);
    // Each step's last argument is the height its panel takes when expanded.
    PrintCalibratePanelController =
        AddStep(content, "PrintCalibratePanelController", QStringLiteral("Step 1: Calibrate your printer if necessary"),
                BuildCalibrationPanel(content), 281);
    PrintSelectPanelController =
        AddStep(content, "PrintSelectPanelController", QStringLiteral("Step 2: Select the label(s) you want to print"),
                BuildSelectionPanel(content), 152);
    PrintPrintPanelController = AddStep(content, "PrintPrintPanelController",
                                        QStringLiteral("Step 3: Print your label"), BuildPrintPanel(content), 98);
    PaperTypePanelController = AddStep(content, "PaperTypePanelController", QStringLiteral("Setup Printer Papertype"),
                                       BuildSetupPanel(content), 28);
    // The stretch keeps the steps at the top when they are shorter than the scroll area.
    steps->addStretch(1);
    PrintPanelControllersScrollBox->setWidget(content);
    left->addWidget(PrintPanelControllersScrollBox, 1);
    row->addLayout(left);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    PrintLabelView = new TLabelView(page);
    PrintLabelView->setObjectName(QStringLiteral("PrintLabelView"));
    PrintLabelView->setMinimumSize(220, 220);
    // The view paints by calling back into the page, which draws the sheet preview.
    PrintLabelView->OnPaint = [this](QObject*) { PrintLabelViewPaint(); };
    right->addWidget(PrintLabelView, 1);
    PrintProgressBar = new QProgressBar(page);
    PrintProgressBar->setObjectName(QStringLiteral("PrintProgressBar"));
    PrintProgressBar->setRange(0, 100);
    PrintProgressBar->setValue(0);
    PrintProgressBar->setTextVisible(false);
    PrintProgressBar->setFixedHeight(10);
    // The bar stays hidden until the band printer's hook shows it during a print.
    PrintProgressBar->hide();
    right->addWidget(PrintProgressBar);
    row->addLayout(right, 1);

    AbortDialog = new TAbortDialog(parts.Window);
    QWidget* window = parts.Window;

    // Both To Designer buttons, the one on the top bar and the one in the print step, run this
    // lambda.
    auto back = [this] { FParts.Pages.Show(QStringLiteral("MainPage")); };
    QObject::connect(PrintBackButton, &QToolButton::clicked, window, back);
    QObject::connect(PrintHelpButton, &QToolButton::clicked, window, [this] {
        if (FParts.Help)
            FParts.Help->trigger();
    });
    QObject::connect(ToolbarButton9711, &QToolButton::clicked, window, back);
    QObject::connect(PrintPrintButton, &QPushButton::clicked, window, [this] { PrintPrintButtonClick(); });
    QObject::connect(PrintCalibrationSheetButton, &QPushButton::clicked, window,
                     [this] { PrintCalibrationSheetButtonClick(); });
    // All three buttons of a CD run the same handler, which releases the jewel buttons; the
    // clicked button's own state was already toggled by Qt.
    for (QToolButton* b : {PrintPrintCD1Button, PrintPrintCD1SpineButton, PrintPrintCD1CaseButton})
        QObject::connect(b, &QToolButton::clicked, window, [this] { PrintPrintCD1ButtonClick(); });
    for (QToolButton* b : {PrintPrintCD2Button, PrintPrintCD2SpineButton, PrintPrintCD2CaseButton})
        QObject::connect(b, &QToolButton::clicked, window, [this] { PrintPrintCD2ButtonClick(); });
    QObject::connect(PrintPrintJewelFrontButton, &QToolButton::clicked, window,
                     [this] { PrintPrintJewelFrontButtonClick(); });
    QObject::connect(PrintPrintTrayCardButton, &QToolButton::clicked, window,
                     [this] { PrintPrintTrayCardButtonClick(); });
    // The paper buttons of the calibration step and of the setup step set the same paper size.
    for (QToolButton* b : {PrintCalibrateA4Button, PrintSetupA4Button})
        QObject::connect(b, &QToolButton::clicked, window, [this] { PrintSetupA4ButtonClick(); });
    for (QToolButton* b : {PrintCalibrateLetterButton, PrintSetupLetterButton})
        QObject::connect(b, &QToolButton::clicked, window, [this] { PrintSetupLetterButtonClick(); });
    HSpinEdit->OnChange = [this](QObject*) { SpinEditChange(); };
    VSpinEdit->OnChange = [this](QObject*) { SpinEditChange(); };

    // The edition that expects Letter keeps the paper off the page.
    if (LetterEdition(Profile())) {
        PaperTypePanelController->hide();
        PrintCalibrationPaperTypePanel->hide();
    }
}

TPrintPage::~TPrintPage() = default;

// ---------------------------------------------------------------- widgets

TPanelController* TPrintPage::AddStep(QWidget* content, const char* name, const QString& caption, QWidget* panel,
                                      int panelHeight)
{
    // Each step is a collapsible controller around its panel, with a 28-pixel caption tab and its
    // own caption colours. A change to its expansion goes to PrintPanelControllersChangeExpanded.
    auto* step = new TPanelController(content);
    step->setObjectName(QString::fromLatin1(name));
    step->SetPanel(panel);
    step->SetTabHeight(28);
    step->SetMargin(10);
    step->SetButtonHMargin(0);
    step->SetButtonVMargin(2);
    step->SetPanelHeight(panelHeight);
    step->SetBevelShadowColor(clGray);
    step->SetDoubleBuffer(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    step->setFont(font);
    step->SetTextColor(TPanelController::tsNormal, clRed);
    step->SetTextColor(TPanelController::tsMouseOver, RGB(240, 133, 15));
    step->SetTextColor(TPanelController::tsMousePressed, RGB(254, 125, 112));
    step->SetTextColor(TPanelController::tsDisabled, clGrayText);
    step->SetTextColor(TPanelController::tsDownDisabled, clGrayText);
    step->SetCaption(caption);
    step->OnChangeExpanded = [this](QObject* sender) { PrintPanelControllersChangeExpanded(sender); };
    // The cast relies on the content's layout being the QVBoxLayout the constructor set before
    // adding any step.
    static_cast<QVBoxLayout*>(content->layout())->addWidget(step);
    return step;
}

void TPrintPage::MakePaperPair(QWidget* parent, const char* a4Name, const char* letterName, QToolButton*& a4,
                               QToolButton*& letter)
{
    // The exclusive group makes pressing one button of the pair release the other, which
    // PressPaperButtons relies on.
    auto* group = new QButtonGroup(parent);
    group->setExclusive(true);
    a4 = new QToolButton(parent);
    letter = new QToolButton(parent);
    a4->setObjectName(QString::fromLatin1(a4Name));
    letter->setObjectName(QString::fromLatin1(letterName));
    a4->setText(QStringLiteral("A4"));
    letter->setText(QStringLiteral("Letter"));
    a4->setToolTip(QStringLiteral("Set Paper to 'A4' size"));
    letter->setToolTip(QStringLiteral("Set Paper to 'Letter' size"));
    for (QToolButton* b : {a4, letter}) {
        b->setCheckable(true);
        b->setFixedSize(56, 22);
        group->addButton(b);
    }
    // A4 starts pressed until PreparePrintPage or a printer hook reads the actual paper.
    a4->setChecked(true);
}

QWidget* TPrintPage::BuildCalibrationPanel(QWidget* parent)
{
    PrintCalibrationPanel = new QWidget(parent);
    PrintCalibrationPanel->setObjectName(QStringLiteral("PrintCalibrationPanel"));
    QVBoxLayout* column = Column(PrintCalibrationPanel);
    column->addWidget(Text(PrintCalibrationPanel,
                           QStringLiteral("If you haven't done so before, or if the printer output is not positioned "
                                          "correctly on your page, please calibrate your printer before printing.")));
    column->addWidget(Text(PrintCalibrationPanel, QStringLiteral("Step 1a: Print a Calibration sheet first."), true));
    PrintCalibrationSheetButton = new QPushButton(QStringLiteral("Print Calibration Sheet"), PrintCalibrationPanel);
    PrintCalibrationSheetButton->setObjectName(QStringLiteral("PrintCalibrationSheetButton"));
    PrintCalibrationSheetButton->setToolTip(QStringLiteral("Print a CalibrationSheet"));
    column->addWidget(PrintCalibrationSheetButton, 0, Qt::AlignLeft);
    column->addWidget(Text(PrintCalibrationPanel,
                           QStringLiteral("Follow the instruction on the calibration sheet and enter the obtained "
                                          "values in the controls below.")));
    column->addWidget(Text(PrintCalibrationPanel, QStringLiteral("Step 1b: Enter the obtained values."), true));

    auto* offsets = new QGridLayout;
    offsets->setContentsMargins(0, 0, 0, 0);
    offsets->setVerticalSpacing(3);
    offsets->setHorizontalSpacing(12);
    HSpinEdit = new TPlusSpinEdit(PrintCalibrationPanel);
    HSpinEdit->setObjectName(QStringLiteral("HSpinEdit"));
    HSpinEdit->setfDecimals(1);
    // The horizontal offset runs from -100 to 100; the vertical one keeps the spin edit's own
    // limits.
    HSpinEdit->setMinValue(-100);
    HSpinEdit->setMaxValue(100);
    VSpinEdit = new TPlusSpinEdit(PrintCalibrationPanel);
    VSpinEdit->setObjectName(QStringLiteral("VSpinEdit"));
    VSpinEdit->setfDecimals(1);
    VSpinEdit->setToolTip(
        QStringLiteral("Vertical adjustment values in millimeters. Positive values move the ouput up."));
    // Both edits step by 1.0 and show one decimal, in millimetres, so 2.5 becomes 3.5 after one
    // step up.
    for (TPlusSpinEdit* edit : {HSpinEdit, VSpinEdit}) {
        edit->setfIncrement(1.0);
        edit->setAutoSize(false);
        edit->setFixedSize(88, 17);
        edit->SetColor(clBtnFace);
        edit->SetFontColor(clRed);
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPixelSize(11);
        edit->setFont(font);
    }
    offsets->addWidget(new QLabel(QStringLiteral("Horizontal adjustment:"), PrintCalibrationPanel), 0, 0);
    offsets->addWidget(new QLabel(QStringLiteral("Vertical adjustment:"), PrintCalibrationPanel), 1, 0);
    offsets->addWidget(HSpinEdit, 0, 1, Qt::AlignLeft);
    offsets->addWidget(VSpinEdit, 1, 1, Qt::AlignLeft);
    offsets->setColumnStretch(2, 1);
    column->addLayout(offsets);

    // The paper pair sits in a panel of its own, so that the Letter edition can hide it without
    // hiding the rest of the step.
    PrintCalibrationPaperTypePanel = new QWidget(PrintCalibrationPanel);
    PrintCalibrationPaperTypePanel->setObjectName(QStringLiteral("PrintCalibrationPaperTypePanel"));
    auto* paper = new QHBoxLayout(PrintCalibrationPaperTypePanel);
    paper->setContentsMargins(0, 0, 0, 0);
    paper->addWidget(new QLabel(QStringLiteral("Papertype:"), PrintCalibrationPaperTypePanel));
    MakePaperPair(PrintCalibrationPaperTypePanel, "PrintCalibrateA4Button", "PrintCalibrateLetterButton",
                  PrintCalibrateA4Button, PrintCalibrateLetterButton);
    paper->addWidget(PrintCalibrateA4Button);
    paper->addWidget(PrintCalibrateLetterButton);
    paper->addStretch(1);
    column->addWidget(PrintCalibrationPaperTypePanel);
    column->addWidget(
        Text(PrintCalibrationPanel, QStringLiteral("Next go to 'Select the label(s) you want to print'")));
    column->addStretch(1);
    return PrintCalibrationPanel;
}

QToolButton* TPrintPage::MakeFaceButton(QWidget* parent, const char* name, const QString& caption, int width)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setCheckable(true);
    // Every face button is a checkable toggle 48 pixels high; only its width differs.
    button->setFixedSize(width, 48);
    // A caption too wide for one line takes two (the translation breaks it).
    button->setProperty("captionWidth", width - 8);
    // The captions fit the 72-pixel buttons in a plain face.
    QFont font = button->font();
    font.setBold(false);
    button->setFont(font);
    return button;
}

QWidget* TPrintPage::BuildSelectionPanel(QWidget* parent)
{
    PrintLabelSelectionPanel = new QWidget(parent);
    PrintLabelSelectionPanel->setObjectName(QStringLiteral("PrintLabelSelectionPanel"));
    QVBoxLayout* column = Column(PrintLabelSelectionPanel);
    QWidget* p = PrintLabelSelectionPanel;
    auto* cds = new QHBoxLayout;
    cds->setSpacing(0);
    // The spine and case buttons show the designer's pictures of their
    // faces, and are as wide as a picture needs (20 pixels at least).
    auto pictured = [p, this](const char* name, TFacePicture kind) {
        // The button starts 20 pixels wide. If ShowFacePicture raised its minimum width to 34, the
        // button becomes 34 x 48; otherwise it stays 20 x 48.
        QToolButton* b = MakeFaceButton(p, name, QString(), 20);
        ShowFacePicture(b, kind);
        b->setFixedSize(std::max(20, b->minimumWidth()), 48);
        return b;
    };
    PrintPrintCD1Button = MakeFaceButton(p, "PrintPrintCD1Button", QStringLiteral("CD 1"), 72);
    PrintPrintCD1SpineButton = pictured("PrintPrintCD1SpineButton", TFacePicture::Spine);
    PrintPrintCD1CaseButton = pictured("PrintPrintCD1CaseButton", TFacePicture::CaseLabel);
    PrintPrintCD2Button = MakeFaceButton(p, "PrintPrintCD2Button", QStringLiteral("CD 2"), 72);
    PrintPrintCD2SpineButton = pictured("PrintPrintCD2SpineButton", TFacePicture::Spine);
    PrintPrintCD2CaseButton = pictured("PrintPrintCD2CaseButton", TFacePicture::CaseLabel);
    cds->addWidget(PrintPrintCD1Button);
    cds->addWidget(PrintPrintCD1SpineButton);
    cds->addWidget(PrintPrintCD1CaseButton);
    // A gap separates CD 1's three buttons from CD 2's.
    cds->addSpacing(8);
    cds->addWidget(PrintPrintCD2Button);
    cds->addWidget(PrintPrintCD2SpineButton);
    cds->addWidget(PrintPrintCD2CaseButton);
    cds->addStretch(1);
    column->addLayout(cds);
    auto* jewel = new QHBoxLayout;
    jewel->setSpacing(8);
    PrintPrintJewelFrontButton = MakeFaceButton(p, "PrintPrintJewelFrontButton", QStringLiteral("Jewel Front"), 72);
    PrintPrintTrayCardButton = MakeFaceButton(p, "PrintPrintTrayCardButton", QStringLiteral("Tray Card"), 72);
    jewel->addWidget(PrintPrintJewelFrontButton);
    jewel->addWidget(PrintPrintTrayCardButton);
    jewel->addStretch(1);
    column->addLayout(jewel);
    column->addWidget(Text(p, QStringLiteral("Next go to 'Print your label'")));
    column->addStretch(1);
    return PrintLabelSelectionPanel;
}

QWidget* TPrintPage::BuildPrintPanel(QWidget* parent)
{
    PrintPrintLabelPanel = new QWidget(parent);
    PrintPrintLabelPanel->setObjectName(QStringLiteral("PrintPrintLabelPanel"));
    QVBoxLayout* column = Column(PrintPrintLabelPanel);
    PrintPrintButton = new QPushButton(QStringLiteral("Print     "), PrintPrintLabelPanel);
    PrintPrintButton->setObjectName(QStringLiteral("PrintPrintButton"));
    PrintPrintButton->setToolTip(QStringLiteral("Print Labelset"));
    PrintPrintButton->setMinimumSize(120, 30);
    // The way back sits on a bar of its own, as on the page's top bar.
    auto* bar = new TButtonBar(PrintPrintLabelPanel, QStringLiteral("PrintPrintLabelToolbar"));
    ToolbarButton9711 = bar->AddButton(QStringLiteral("ToolbarButton9711"), QStringLiteral("To Designer"),
                                       QStringLiteral("Back to the label design page without printing"));
    column->addWidget(PrintPrintButton, 0, Qt::AlignLeft);
    column->addWidget(bar, 0, Qt::AlignLeft);
    column->addStretch(1);
    return PrintPrintLabelPanel;
}

QWidget* TPrintPage::BuildSetupPanel(QWidget* parent)
{
    PrintSetupPanel = new QWidget(parent);
    PrintSetupPanel->setObjectName(QStringLiteral("PrintSetupPanel"));
    auto* paper = new QHBoxLayout(PrintSetupPanel);
    paper->setContentsMargins(6, 2, 6, 2);
    paper->addWidget(new QLabel(QStringLiteral("Papertype:"), PrintSetupPanel));
    MakePaperPair(PrintSetupPanel, "PrintSetupA4Button", "PrintSetupLetterButton", PrintSetupA4Button,
                  PrintSetupLetterButton);
    paper->addWidget(PrintSetupA4Button);
    paper->addWidget(PrintSetupLetterButton);
    paper->addStretch(1);
    return PrintSetupPanel;
}

// The buttons in face order: CD 1's disc, spine and case, then CD 2's, then the jewel front and
// the tray card. ChosenFaces and PreparePrintPage use an index into this array as a face number.
std::array<QToolButton*, 8> TPrintPage::FaceButtons() const
{
    return {PrintPrintCD1Button,      PrintPrintCD1SpineButton, PrintPrintCD1CaseButton,    PrintPrintCD2Button,
            PrintPrintCD2SpineButton, PrintPrintCD2CaseButton,  PrintPrintJewelFrontButton, PrintPrintTrayCardButton};
}

TFaceChoice TPrintPage::ChosenFaces() const
{
    // faces[i] is true when the i-th face button is pressed, whether or not that button is
    // enabled.
    TFaceChoice faces{};
    const auto buttons = FaceButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
        faces[i] = buttons[i]->isChecked();
    return faces;
}

// ---------------------------------------------------------------- printer

const TWindowProfile& TPrintPage::Profile() const
{
    // Without a profile in the parts, the main window's profile is used.
    return FParts.Profile ? *FParts.Profile : MainWindowProfile();
}

void TPrintPage::WirePrinter(TPrinterPort& port, TImagePrinter& kit)
{
    // Both printers were made with the old paper object, so they are released before that object
    // is replaced.
    FCalibrationPrinter.reset();
    FBandPrinter.reset();
    FPaper = std::make_unique<TPrinterPaper>(port, LetterEdition(Profile()));
    FBandPrinter = std::make_unique<TBandPrinter>(port, kit, *FPaper);
    FCalibrationPrinter = std::make_unique<TCalibrationPrinter>(port, *FPaper);
    FBandPrinter->DialogParent = FParts.Window;
    FCalibrationPrinter->DialogParent = FParts.Window;

    // Letter is pressed as soon as the printer's paper is known, A4 only
    // once the page went out.
    const auto paperChosen = [this](int code) {
        if (code == TModelSet::PaperLetter)
            PressPaperButtons(true);
    };
    const auto finished = [this](int code) {
        if (code == TModelSet::PaperA4)
            PressPaperButtons(false);
        // Whatever the paper code, a finished run repaints the preview.
        Repaint();
    };
    FBandPrinter->Hooks.PaperChosen = paperChosen;
    FBandPrinter->Hooks.Finished = finished;
    // The percentage is clamped, so 120 shows as 100 and -5 as 0.
    FBandPrinter->Hooks.Progress = [this](int percent) { PrintProgressBar->setValue(std::clamp(percent, 0, 100)); };
    FBandPrinter->Hooks.ProgressVisible = [this](bool visible) { PrintProgressBar->setVisible(visible); };
    // The calibration printer shares the paper hooks but reports no progress.
    FCalibrationPrinter->PaperChosen = paperChosen;
    FCalibrationPrinter->Finished = finished;
}

void TPrintPage::EnsurePrinter()
{
    // A paper object means printers were already wired, here or by UsePrinter, so a port given
    // earlier is kept.
    if (FPaper)
        return;
    // The page's own port and kit live in these fields for as long as the printers made with them.
    FOwnPort = std::make_unique<TQtPrinterPort>();
    FOwnKit = std::make_unique<TImagePrinter>();
    WirePrinter(*FOwnPort, *FOwnKit);
}

void TPrintPage::UsePrinter(TPrinterPort& port, TImagePrinter* kit)
{
    // Without a kit, the page's own is made once and reused, while the port is always the
    // caller's.
    if (!kit) {
        if (!FOwnKit)
            FOwnKit = std::make_unique<TImagePrinter>();
        kit = FOwnKit.get();
    }
    WirePrinter(port, *kit);
}

TBandPrinter& TPrintPage::BandPrinter()
{
    // Each accessor makes sure a printer exists first, so the page works even when UsePrinter was
    // never called.
    EnsurePrinter();
    return *FBandPrinter;
}

int TPrintPage::GetPrinterPaperSize()
{
    EnsurePrinter();
    return FPaper->GetPrinterPaperSize();
}

void TPrintPage::SetPrinterPaperSize(int paper)
{
    EnsurePrinter();
    FPaper->SetPrinterPaperSize(paper);
}

QString TPrintPage::GetPaperName()
{
    EnsurePrinter();
    return FPaper->GetPaperName();
}

bool TPrintPage::ConfirmPaperType()
{
    EnsurePrinter();
    return FPaper->ConfirmPaperType();
}

// ---------------------------------------------------------------- page

void TPrintPage::PreparePrintPage()
{
    TModelSet* set = FDocument.LabelSet();
    const auto buttons = FaceButtons();
    // filled[i] says whether face i of the label set has content; with no label set, every face
    // counts as empty.
    std::array<bool, TModelSet::FaceCount> filled{};
    bool any = false;
    for (int i = 0; i < TModelSet::FaceCount; ++i) {
        filled[size_t(i)] = set && !set->GetFace(i)->IsEmpty();
        // An empty face's button is disabled so that it cannot be chosen.
        buttons[size_t(i)]->setEnabled(filled[size_t(i)]);
        any = any || filled[size_t(i)];
    }
    // The faces in role order: the six CD faces, then the jewel front and
    // the tray card.
    constexpr int JewelFront = int(TFaceRole::JewelFront), TrayCard = int(TFaceRole::TrayCard);
    // cdFilled: at least one of the CD faces has content.
    bool cdFilled = false;
    for (int i = 0; i < JewelFront; ++i)
        cdFilled = cdFilled || filled[size_t(i)];
    const int current = FDocument.CurrentLabel();
    const bool currentIsCD = current >= 0 && current < JewelFront;
    const bool jewelEmpty = !filled[JewelFront] && !filled[TrayCard];
    // The CD side is chosen when a CD face has content and either the face being edited is a CD
    // face or both jewel faces are empty. Example: editing the tray card with CD 1 and the tray
    // card filled gives the jewel side; editing CD 1 instead gives the CD side.
    const bool cdSide = cdFilled && (currentIsCD || jewelEmpty);
    // The pressed buttons come from one side only, and only the filled faces of that side are
    // pressed.
    for (int i = 0; i < JewelFront; ++i)
        buttons[size_t(i)]->setChecked(cdSide && filled[size_t(i)]);
    for (int i = JewelFront; i < TModelSet::FaceCount; ++i)
        buttons[size_t(i)]->setChecked(!cdSide && filled[size_t(i)]);

    const TRegistryObject* settings = Profile().Settings();
    const bool calibrated = settings && TCalibrationOffsets::WasCalibrated(*settings);
    // Ready needs a filled face and a calibration recorded in the settings. Until then the
    // calibration step is the one left open.
    const bool ready = any && calibrated;
    PrintCalibratePanelController->SetExpanded(!ready);
    PrintSelectPanelController->SetExpanded(ready);
    PrintPrintPanelController->SetExpanded(ready);
    // With no filled face, the selection and print steps are disabled as well as collapsed.
    PrintSelectPanelController->setEnabled(any);
    PrintPrintPanelController->setEnabled(any);

    // The paper buttons follow the printer's current paper name; any name but "Letter" presses A4.
    PressPaperButtons(GetPaperName() == QLatin1String("Letter"));
    Repaint();
}

void TPrintPage::PressPaperButtons(bool letter)
{
    // Pressing one button of an exclusive pair releases its partner.
    PrintCalibrateA4Button->setChecked(!letter);
    PrintSetupA4Button->setChecked(!letter);
    PrintCalibrateLetterButton->setChecked(letter);
    PrintSetupLetterButton->setChecked(letter);
}

void TPrintPage::ReleaseCDButtons()
{
    // Used when a jewel face is chosen, so that CD faces and jewel faces are not pressed together.
    for (QToolButton* b : {PrintPrintCD1Button, PrintPrintCD1SpineButton, PrintPrintCD1CaseButton, PrintPrintCD2Button,
                           PrintPrintCD2SpineButton, PrintPrintCD2CaseButton})
        b->setChecked(false);
}

void TPrintPage::ReleaseJewelButtons()
{
    PrintPrintJewelFrontButton->setChecked(false);
    PrintPrintTrayCardButton->setChecked(false);
}

void TPrintPage::Repaint()
{
    PrintLabelView->update();
}

void TPrintPage::PrintPrintCD1ButtonClick()
{
    // Choosing a CD face releases the jewel faces, and the preview shows the new choice.
    ReleaseJewelButtons();
    Repaint();
}

void TPrintPage::PrintPrintCD2ButtonClick()
{
    ReleaseJewelButtons();
    Repaint();
}

void TPrintPage::PrintPrintJewelFrontButtonClick()
{
    ReleaseCDButtons();
    Repaint();
}

void TPrintPage::PrintPrintTrayCardButtonClick()
{
    ReleaseCDButtons();
    Repaint();
}

void TPrintPage::PrintSetupA4ButtonClick()
{
    // The printer's paper is set first; the label set then takes the size read back from the
    // printer rather than the requested code.
    SetPrinterPaperSize(TModelSet::PaperA4);
    PressPaperButtons(false);
    if (TModelSet* set = FDocument.LabelSet())
        set->SetPaper(GetPrinterPaperSize());
    Repaint();
}

void TPrintPage::PrintSetupLetterButtonClick()
{
    SetPrinterPaperSize(TModelSet::PaperLetter);
    PressPaperButtons(true);
    if (TModelSet* set = FDocument.LabelSet())
        set->SetPaper(GetPrinterPaperSize());
    Repaint();
}

void TPrintPage::LoadCalibration()
{
    // Load fills both spin edits from the profile's settings, and SaveCalibration writes them back
    // the same way.
    TCalibrationSpinEdits{HSpinEdit, VSpinEdit}.Load(Profile().Settings());
}

void TPrintPage::SaveCalibration()
{
    TCalibrationSpinEdits{HSpinEdit, VSpinEdit}.Save(Profile().Settings());
}

void TPrintPage::SpinEditChange()
{
    // A new offset only moves the preview, so a repaint is all it needs.
    Repaint();
}

void TPrintPage::PrintPanelControllersChangeExpanded(QObject* sender)
{
    auto* step = dynamic_cast<TPanelController*>(sender);
    // Only a step that has just opened matters; a collapse does nothing here.
    if (!step || !step->Expanded())
        return;
    for (TPanelController* s : {PrintCalibratePanelController, PrintSelectPanelController, PrintPrintPanelController,
                                PaperTypePanelController})
        if (s == step) {
            // The content grows with the step only once its layout has run.
            if (QWidget* content = PrintPanelControllersScrollBox->widget())
                content->adjustSize();
            // The opened step is scrolled into view with no extra margin.
            PrintPanelControllersScrollBox->ensureWidgetVisible(step, 0, 0);
        }
}

void TPrintPage::PrintLabelViewPaint()
{
    // The bitmap is kept between paints and resized only when the view's size changed; it is drawn
    // onto the view in one piece at the end.
    TBitmap& bitmap = *FPaintBitmap;
    const int w = PrintLabelView->width();
    const int h = PrintLabelView->height();
    if (bitmap.Width() != w)
        bitmap.SetWidth(w);
    if (bitmap.Height() != h)
        bitmap.SetHeight(h);
    TCanvas& canvas = *bitmap.Canvas();
    if (TModelSet* set = FDocument.LabelSet()) {
        // The preview shows the pressed faces, moved by the current horizontal and vertical
        // offsets.
        DrawSheetPreview(canvas, *set, ChosenFaces(), HSpinEdit->Value(), VSpinEdit->Value(), w, h);
    } else {
        // Without a label set the preview is plain white.
        canvas.Brush.Color = clWhite;
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(TRect{0, 0, w, h});
    }
    PrintLabelView->Canvas()->Draw(0, 0, bitmap);
}

void TPrintPage::PrintPrintButtonClick()
{
    TModelSet* set = FDocument.LabelSet();
    if (!set)
        return;
    // BandPrinter makes the printer on first use; the title is empty when the parts give no title
    // function.
    BandPrinter().Run(*set, ChosenFaces(), HSpinEdit->Value(), VSpinEdit->Value(),
                      (FParts.Title ? FParts.Title() : QString()));
}

void TPrintPage::PrintCalibrationSheetButtonClick()
{
    TModelSet* set = FDocument.LabelSet();
    if (!set)
        return;
    // The calibration printer has no accessor that makes it, so EnsurePrinter is called here
    // before it is used.
    EnsurePrinter();
    FCalibrationPrinter->Run(*set, HSpinEdit->Value(), VSpinEdit->Value(), Profile().TitleKey(),
                             FParts.Title ? FParts.Title() : QString());
}
